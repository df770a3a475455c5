#pragma once
// A host of fake devices for tests. Devices, formats and faults are configured; output streams record what
// their callback wrote, input streams feed a given signal in given block sizes. Streams are either paced by
// a thread of their own at the stream's rate, or run only when a test pumps them (on the test's thread),
// so tests count callbacks instead of waiting for time to pass.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/check.h"
#include "platform/audio/audio_host.h"

namespace veltrane {

// Interleaved samples of one sample format.
using SampleBuffer =
    std::variant<std::vector<int8_t>, std::vector<int16_t>, std::vector<int32_t>, std::vector<int64_t>,
                 std::vector<uint8_t>, std::vector<uint16_t>, std::vector<uint32_t>, std::vector<uint64_t>,
                 std::vector<float>, std::vector<double>>;

// What a fake input device captures: `samples` interleaved at the stream's channel count and in its sample
// format (a stream of another format is refused), played once and followed by silence; callbacks carry
// `block_frames` in turn (empty: the stream's buffer size every time).
struct NullInputSignal {
    SampleBuffer samples = std::vector<float>{};
    std::vector<uint32_t> block_frames;
};

struct NullDeviceSpec {
    std::optional<std::string> name = "Null device";  // none: reading its name fails
    bool output = true;
    bool input = false;
    std::vector<SupportedFormat> output_formats{SupportedFormat{2, 8'000, 192'000, SampleFormat::F32, {}}};
    std::vector<SupportedFormat> input_formats{SupportedFormat{2, 8'000, 192'000, SampleFormat::F32, {}}};
    StreamFormat default_output_format;
    std::optional<std::string> formats_error;  // reading its formats (default format too) fails with this
    uint32_t default_buffer_frames = 512;
    NullInputSignal input_signal;
};

struct NullHostFaults {
    std::optional<std::string> listing_error = std::nullopt;           // listing devices fails
    std::optional<std::string> fixed_buffer_refusal = std::nullopt;    // builds with a fixed buffer size fail
    std::optional<std::string> default_buffer_refusal = std::nullopt;  // builds with the default buffer size fail
    std::optional<std::string> start_error = std::nullopt;             // starting a stream fails
    std::chrono::nanoseconds build_delay{0};            // every build takes at least this long
};

enum class NullPacing : uint8_t { Pumped, Paced };

struct NullHostConfig {
    std::vector<NullDeviceSpec> devices{NullDeviceSpec{}};
    std::optional<size_t> default_output = 0;  // index into devices
    std::optional<size_t> default_input;
    NullPacing pacing = NullPacing::Pumped;
    size_t recording_frames = 480'000;  // per output stream; later frames are not recorded
    NullHostFaults faults;
};

// One stream built by a NullHost, as tests see it. It outlives the AudioStream that runs it, so a test can
// read the recording after the stream was dropped.
class NullStream {
public:
    virtual ~NullStream() = default;

    bool is_output() const { return is_output_; }
    const AudioDevice& device() const { return device_; }
    SampleFormat format() const { return format_; }
    uint16_t channels() const { return channels_; }
    uint32_t sample_rate() const { return sample_rate_; }
    std::optional<uint32_t> requested_buffer_frames() const { return requested_buffer_frames_; }
    uint32_t buffer_frames() const { return buffer_frames_; }  // frames per output callback

    bool started() const { return state_.load() != State::Built; }
    bool dropped() const { return state_.load() == State::Dropped; }
    uint64_t callbacks_run() const { return callbacks_run_.load(std::memory_order_acquire); }

    // Runs up to `callbacks` callbacks on the calling thread and answers how many ran: none for a paced
    // stream, a stream not started or dropped, a lost device, or while another thread pumps it.
    size_t pump(size_t callbacks = 1);

    // Reports `kind` through the error callback before the next callback. After a lost device the stream
    // delivers nothing more.
    void raise_error(StreamErrorKind kind);

    // The samples the output callbacks wrote so far (at most the host's recording_frames).
    template <typename Sample>
    std::vector<Sample> recorded() const;

protected:
    enum class State : uint8_t { Built, Running, Dropped };
    static constexpr int NO_ERROR = -1;

    NullStream(bool is_output, AudioDevice device, SampleFormat format, const StreamConfig& config,
               uint32_t buffer_frames);

    // One tick: a pending error, then (unless the device is lost) one data callback.
    bool tick();
    virtual void run_data_callback() = 0;
    virtual void report_error(const StreamError& error) = 0;
    virtual void release_callbacks() = 0;

private:
    friend class NullAudioStream;
    friend class NullHost;

    bool is_output_;
    AudioDevice device_;
    SampleFormat format_;
    uint16_t channels_;
    uint32_t sample_rate_;
    std::optional<uint32_t> requested_buffer_frames_;
    uint32_t buffer_frames_;
    bool paced_ = false;
    bool device_lost_ = false;  // touched by the callback side only
    std::atomic<State> state_{State::Built};
    std::atomic<bool> in_callback_{false};
    std::atomic<int> pending_error_{NO_ERROR};
    std::atomic<uint64_t> callbacks_run_{0};
};

class NullHost final : public AudioHost {
public:
    explicit NullHost(NullHostConfig config = {});

    void set_faults(NullHostFaults faults);
    void set_input_signal(size_t device_index, NullInputSignal signal);

    // The latest stream built for each direction (kept alive by the host), or none.
    std::shared_ptr<NullStream> last_output_stream() const;
    std::shared_ptr<NullStream> last_input_stream() const;
    // Streams built and not yet dropped.
    size_t live_streams() const;
    size_t streams_built() const;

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

private:
    Result<const NullDeviceSpec*, AudioHostError> find_device(const AudioDevice& device) const;
    Result<std::vector<AudioDevice>, AudioHostError> devices_where(bool NullDeviceSpec::*direction) const;
    Result<uint32_t, AudioHostError> check_build(const NullDeviceSpec& spec, bool output, const StreamConfig& config,
                                                 SampleFormat format) const;
    std::unique_ptr<AudioStream> start_tracking(std::shared_ptr<NullStream> stream, bool output);

    mutable std::mutex mutex_;
    NullHostConfig config_;
    std::shared_ptr<NullStream> last_output_;
    std::shared_ptr<NullStream> last_input_;
    std::shared_ptr<std::atomic<size_t>> live_streams_ = std::make_shared<std::atomic<size_t>>(0);
    size_t streams_built_ = 0;
};

namespace null_host_detail {
// The recorded part of an output stream's recording; none when the stream is not an output stream of
// that sample format.
template <typename Sample>
std::optional<std::span<const Sample>> recording_of(const NullStream& stream);
}  // namespace null_host_detail

template <typename Sample>
std::vector<Sample> NullStream::recorded() const {
    const auto recording = null_host_detail::recording_of<Sample>(*this);
    VELTRANE_CHECK_MSG(recording.has_value(), "the stream is not an output stream of this sample format");
    return std::vector<Sample>(recording->begin(), recording->end());
}

}  // namespace veltrane
