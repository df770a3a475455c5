#pragma once
// The system's audio devices through ALSA (libasound2). Devices are the PCMs ALSA's name hints list, by
// name; the default device is the `default` PCM when it can be opened. Each stream runs one thread that
// moves one period per callback and never runs more than one buffer ahead of CLOCK_MONOTONIC, so PCMs
// without a clock of their own (the `null` PCM takes every write at once) still play at real time.
// ALSA's own diagnostics are silenced: failures come back as results and stream errors instead.

#include "platform/audio/audio_host.h"

namespace veltrane {

class AlsaHost final : public AudioHost {
public:
    // Frames per period of a stream built without a fixed buffer size (the device may round it).
    static constexpr uint32_t DEFAULT_PERIOD_FRAMES = 1024;

    AlsaHost();

    Result<std::vector<AudioDevice>, AudioHostError> output_devices() override;
    Result<std::vector<AudioDevice>, AudioHostError> input_devices() override;
    std::optional<AudioDevice> default_output_device() override;
    std::optional<AudioDevice> default_input_device() override;
    Result<std::string, AudioHostError> device_name(const AudioDevice& device) override;
    Result<StreamFormat, AudioHostError> default_output_format(const AudioDevice& device) override;
    Result<std::vector<SupportedFormat>, AudioHostError> supported_output_formats(const AudioDevice& device) override;
    Result<std::vector<SupportedFormat>, AudioHostError> supported_input_formats(const AudioDevice& device) override;
    Result<std::unique_ptr<AudioStream>, AudioHostError> build_output_stream(
        const AudioDevice& device, const StreamConfig& config, OutputCallback data, StreamErrorCallback error) override;
    Result<std::unique_ptr<AudioStream>, AudioHostError> build_input_stream(
        const AudioDevice& device, const StreamConfig& config, InputCallback data, StreamErrorCallback error) override;
};

}  // namespace veltrane
