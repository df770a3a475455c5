#pragma once
// The audio-device layer: lists devices, tells what they support, and runs streams whose callbacks move
// interleaved samples of one sample format. AlsaHost talks to the system's devices; NullHost stands in for
// them in tests.
//
// Real-time contract of every host: a stream's callbacks run on one thread of the stream (or, for a pumped
// NullHost stream, on the thread that pumps it), one at a time. The host itself allocates, locks and waits
// nothing between two callbacks. The callbacks (and everything they own) are destroyed by whoever drops
// the stream, after the callback thread has ended — never on the callback thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "platform/audio/sample_format.h"

namespace veltrane {

struct AudioHostError {
    std::string message;
};

// A device as the host addresses it; `id` is the host's own key (an ALSA PCM name, a NullHost index).
struct AudioDevice {
    std::string id;

    bool operator==(const AudioDevice&) const = default;
};

struct BufferSizeRange {
    uint32_t min = 0;
    uint32_t max = 0;

    bool operator==(const BufferSizeRange&) const = default;
};

// One way a device can run: a channel count and sample format over a range of rates, with the range of
// buffer sizes it accepts when the host knows it.
struct SupportedFormat {
    uint16_t channels = 2;
    uint32_t min_rate = 0;
    uint32_t max_rate = 0;
    SampleFormat format = SampleFormat::F32;
    std::optional<BufferSizeRange> buffer_frames;

    bool operator==(const SupportedFormat&) const = default;
};

// A format fixed at one rate.
struct StreamFormat {
    uint16_t channels = 2;
    uint32_t sample_rate = 48'000;
    SampleFormat format = SampleFormat::F32;
    std::optional<BufferSizeRange> buffer_frames;

    bool operator==(const StreamFormat&) const = default;
};

// What a stream is built with. The sample format comes from the data callback's type.
struct StreamConfig {
    uint16_t channels = 2;
    uint32_t sample_rate = 48'000;
    std::optional<uint32_t> buffer_frames;  // frames per callback; none = the host's default size
};

enum class StreamErrorKind : uint8_t {
    DeviceLost,        // the device went away; the stream delivers no more callbacks
    NoPlaybackClock,   // the device takes samples without pacing them
    Other,             // any other trouble the host reported
    Underrun,          // an output device ran out of samples; the stream recovered and goes on
};

// The text points into static storage: reporting an error never allocates.
struct StreamError {
    StreamErrorKind kind = StreamErrorKind::Other;
    std::string_view message;
};

// Data callbacks, one type per sample format. An output callback fills the whole span (channels × frames
// interleaved samples); an input callback is given what the device captured.
template <typename Sample>
using OutputDataCallback = std::function<void(std::span<Sample>)>;
template <typename Sample>
using InputDataCallback = std::function<void(std::span<const Sample>)>;

using OutputCallback =
    std::variant<OutputDataCallback<int8_t>, OutputDataCallback<int16_t>, OutputDataCallback<int32_t>,
                 OutputDataCallback<int64_t>, OutputDataCallback<uint8_t>, OutputDataCallback<uint16_t>,
                 OutputDataCallback<uint32_t>, OutputDataCallback<uint64_t>, OutputDataCallback<float>,
                 OutputDataCallback<double>>;
using InputCallback =
    std::variant<InputDataCallback<int8_t>, InputDataCallback<int16_t>, InputDataCallback<int32_t>,
                 InputDataCallback<int64_t>, InputDataCallback<uint8_t>, InputDataCallback<uint16_t>,
                 InputDataCallback<uint32_t>, InputDataCallback<uint64_t>, InputDataCallback<float>,
                 InputDataCallback<double>>;
using StreamErrorCallback = std::function<void(const StreamError&)>;

template <typename Callback>
SampleFormat callback_format(const Callback& callback) {
    return static_cast<SampleFormat>(callback.index());
}

// A built stream. Dropping it stops it: the callback thread ends first, then the callbacks are destroyed
// on the dropping thread.
class AudioStream {
public:
    virtual ~AudioStream() = default;

    // Starts the callbacks. A stream starts at most once.
    virtual Result<void, AudioHostError> start() = 0;
};

class AudioHost {
public:
    virtual ~AudioHost() = default;

    // Devices in the host's own order; fails when the host cannot list at all.
    virtual Result<std::vector<AudioDevice>, AudioHostError> output_devices() = 0;
    virtual Result<std::vector<AudioDevice>, AudioHostError> input_devices() = 0;
    virtual std::optional<AudioDevice> default_output_device() = 0;
    virtual std::optional<AudioDevice> default_input_device() = 0;

    // The readable name of a device; fails when the name cannot be read.
    virtual Result<std::string, AudioHostError> device_name(const AudioDevice& device) = 0;

    virtual Result<StreamFormat, AudioHostError> default_output_format(const AudioDevice& device) = 0;
    virtual Result<std::vector<SupportedFormat>, AudioHostError> supported_output_formats(
        const AudioDevice& device) = 0;
    virtual Result<std::vector<SupportedFormat>, AudioHostError> supported_input_formats(
        const AudioDevice& device) = 0;

    // Builds a stream that is not yet running. A refusal carries the host's text.
    virtual Result<std::unique_ptr<AudioStream>, AudioHostError> build_output_stream(
        const AudioDevice& device, const StreamConfig& config, OutputCallback data, StreamErrorCallback error) = 0;
    virtual Result<std::unique_ptr<AudioStream>, AudioHostError> build_input_stream(
        const AudioDevice& device, const StreamConfig& config, InputCallback data, StreamErrorCallback error) = 0;
};

}  // namespace veltrane
