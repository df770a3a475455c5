/*
 * Provides an audio host without hardware: devices, formats and failures come from a
 * configuration, and built streams either tick on a pacing thread or wait for `pump`. A build
 * looks up the device under the host's mutex, checks the requested format and buffer size, and
 * creates a typed stream for the callback's sample type. That stream object is shared between the
 * host, which remembers the latest one per direction, and the handle given to the caller, so it
 * can outlive the handle. Both ways of running end in `tick`, which reports a pending error before
 * it moves data. Dropping the handle stops ticking first and only then destroys the callbacks.
 */
#include "platform/audio/null_host.h"

#include <algorithm>
#include <charconv>
#include <thread>

#include "platform/audio/stream_pacer.h"
#include "platform/threads/named_thread.h"

namespace veltrane {
namespace {

// Returns string literals because `StreamError` holds only a view, so the text must outlive the
// report and cost no allocation. `Other` and values outside the enum share the final text.
std::string_view fault_text(StreamErrorKind kind) {
    switch (kind) {
        case StreamErrorKind::DeviceLost: return "the null device went away";
        case StreamErrorKind::NoPlaybackClock: return "the null device has no playback clock";
        case StreamErrorKind::Underrun: return "the null device ran out of samples";
        case StreamErrorKind::Other: break;
    }
    return "the null stream reported an error";
}

// Plays into memory: what the callback writes is kept from the first sample on, up to a capacity
// fixed at construction. Allocating both vectors up front keeps allocation out of the callback
// path.
template <typename Sample>
class NullOutputStream final : public NullStream {
public:
    NullOutputStream(AudioDevice device, const StreamConfig& config, uint32_t buffer_frames,
                     OutputDataCallback<Sample> data, StreamErrorCallback error, size_t recording_frames)
        : NullStream(true, std::move(device), sample_format_of<Sample>, config, buffer_frames),
          data_(std::move(data)),
          error_(std::move(error)),
          buffer_(size_t{buffer_frames} * config.channels),
          recording_(recording_frames * config.channels) {}

    // May be called while the stream runs. The acquire load pairs with the release store in
    // `run_data_callback`, so the samples inside the returned span are fully written and are not
    // written again. The span points into this stream, so the stream must outlive it.
    std::span<const Sample> recording() const { return {recording_.data(), recorded_.load(std::memory_order_acquire)}; }

private:
    void run_data_callback() override {
        // Samples the callback leaves untouched come out as silence, not as leftovers of the
        // previous buffer.
        std::fill(buffer_.begin(), buffer_.end(), silent_sample<Sample>());
        data_(std::span<Sample>(buffer_));
        const size_t at = recorded_.load(std::memory_order_relaxed);
        // A full recording drops the rest while callbacks go on. With room for 2000 samples and
        // buffers of 1024, the first callback records 1024, the second 976 and later ones 0.
        const size_t count = std::min(buffer_.size(), recording_.size() - at);
        std::copy_n(buffer_.begin(), count, recording_.begin() + static_cast<ptrdiff_t>(at));
        // Published only after the copy, so a reader on another thread doesn't see a count that
        // covers unwritten samples.
        recorded_.store(at + count, std::memory_order_release);
    }
    void report_error(const StreamError& error) override { error_(error); }
    void release_callbacks() override {
        data_ = nullptr;
        error_ = nullptr;
    }

    OutputDataCallback<Sample> data_;
    StreamErrorCallback error_;
    std::vector<Sample> buffer_;
    std::vector<Sample> recording_;
    // Counted in samples, not frames. Only the thread running the callback writes it, which is why
    // a relaxed load is enough there.
    std::atomic<size_t> recorded_{0};
};

// Captures from a prepared signal that is played once and then followed by silence. Block sizes
// cycle through `block_frames_`; without a list, that list holds just the negotiated buffer size.
template <typename Sample>
class NullInputStream final : public NullStream {
public:
    // A given block list takes precedence over `buffer_frames`, and its first entry becomes the
    // size the base class reports. The base reads `block_frames` before the member initialiser
    // moves it away. `buffer_` is sized from `block_frames_` for the largest block, so it must
    // stay declared after that member.
    NullInputStream(AudioDevice device, const StreamConfig& config, uint32_t buffer_frames,
                    InputDataCallback<Sample> data, StreamErrorCallback error, std::vector<Sample> signal,
                    std::vector<uint32_t> block_frames)
        : NullStream(false, std::move(device), sample_format_of<Sample>, config,
                     block_frames.empty() ? buffer_frames : block_frames.front()),
          data_(std::move(data)),
          error_(std::move(error)),
          signal_(std::move(signal)),
          block_frames_(block_frames.empty() ? std::vector<uint32_t>{buffer_frames} : std::move(block_frames)),
          buffer_(size_t{*std::max_element(block_frames_.begin(), block_frames_.end())} * config.channels) {}

private:
    void run_data_callback() override {
        const size_t samples = size_t{block_frames_[next_block_]} * channels();
        next_block_ = (next_block_ + 1) % block_frames_.size();
        // Splits the block where the signal ends. For a mono signal of 6 samples and blocks of 3
        // and 5 frames, the first callback gets 3 signal samples, the second gets 3 plus 2 of
        // silence, and the next is silent.
        const size_t from_signal = std::min(samples, signal_.size() - position_);
        std::copy_n(signal_.begin() + static_cast<ptrdiff_t>(position_), from_signal, buffer_.begin());
        std::fill(buffer_.begin() + static_cast<ptrdiff_t>(from_signal),
                  buffer_.begin() + static_cast<ptrdiff_t>(samples), silent_sample<Sample>());
        // Advances only by what came from the signal, so the position stops at the signal's size
        // and the subtraction above cannot wrap.
        position_ += from_signal;
        data_(std::span<const Sample>(buffer_.data(), samples));
    }
    void report_error(const StreamError& error) override { error_(error); }
    void release_callbacks() override {
        data_ = nullptr;
        error_ = nullptr;
    }

    InputDataCallback<Sample> data_;
    StreamErrorCallback error_;
    std::vector<Sample> signal_;
    size_t position_ = 0;
    std::vector<uint32_t> block_frames_;
    size_t next_block_ = 0;
    std::vector<Sample> buffer_;
};

}  // namespace

namespace null_host_detail {

// Empty when the stream is an input stream or an output stream of another sample type; an output
// stream that has not run yet gives an empty span instead.
template <typename Sample>
std::optional<std::span<const Sample>> recording_of(const NullStream& stream) {
    const auto* output = dynamic_cast<const NullOutputStream<Sample>*>(&stream);
    if (output == nullptr) return std::nullopt;
    return output->recording();
}

// The template's body needs `NullOutputStream`, which is visible only in this source file, so each
// sample type has to be instantiated here for other files to link against it.
#define VELTRANE_NULL_RECORDING(Sample) \
    template std::optional<std::span<const Sample>> recording_of<Sample>(const NullStream&);
VELTRANE_NULL_RECORDING(int8_t)
VELTRANE_NULL_RECORDING(int16_t)
VELTRANE_NULL_RECORDING(int32_t)
VELTRANE_NULL_RECORDING(int64_t)
VELTRANE_NULL_RECORDING(uint8_t)
VELTRANE_NULL_RECORDING(uint16_t)
VELTRANE_NULL_RECORDING(uint32_t)
VELTRANE_NULL_RECORDING(uint64_t)
VELTRANE_NULL_RECORDING(float)
VELTRANE_NULL_RECORDING(double)
#undef VELTRANE_NULL_RECORDING

}  // namespace null_host_detail

// Keeps the caller's request apart from the size in use: the request stays empty when the host's
// default was asked for, while `buffer_frames_` holds a number either way.
NullStream::NullStream(bool is_output, AudioDevice device, SampleFormat format, const StreamConfig& config,
                       uint32_t buffer_frames)
    : is_output_(is_output),
      device_(std::move(device)),
      format_(format),
      channels_(config.channels),
      sample_rate_(config.sample_rate),
      requested_buffer_frames_(config.buffer_frames),
      buffer_frames_(buffer_frames) {}

// Runs up to `callbacks` ticks on the calling thread and returns how many delivered data. A paced
// stream returns 0, since its own thread does the ticking.
size_t NullStream::pump(size_t callbacks) {
    if (paced_) return 0;
    size_t ran = 0;
    while (ran < callbacks) {
        // Paired with the dropping side, which marks the stream dropped and then waits for in_callback_
        // to clear: either this sees the drop, or the drop sees this callback and waits for it.
        if (in_callback_.exchange(true)) break;
        // The flag must be cleared on this path too, or the dropping side would wait for it
        // forever.
        if (state_.load() != State::Running) {
            in_callback_.store(false);
            break;
        }
        const bool delivered = tick();
        in_callback_.store(false);
        // A tick that found the device lost may have reported the error, but it moved no data and
        // is not counted.
        if (!delivered) break;
        ++ran;
    }
    return ran;
}

// Only stores the kind, and the next tick reports it on the callback's thread. There is one slot,
// so a second error raised before that tick replaces the first.
void NullStream::raise_error(StreamErrorKind kind) { pending_error_.store(static_cast<int>(kind)); }

bool NullStream::tick() {
    // Taking the error and clearing the slot in one step reports it once, and keeps an error
    // raised meanwhile for the next tick.
    const int pending = pending_error_.exchange(NO_ERROR);
    if (pending != NO_ERROR) {
        const auto kind = static_cast<StreamErrorKind>(pending);
        report_error(StreamError{kind, fault_text(kind)});
        // Loss is permanent: this tick and later ones deliver no data. For other kinds the data
        // callback still runs in the same tick.
        if (kind == StreamErrorKind::DeviceLost) device_lost_ = true;
    }
    if (device_lost_) return false;
    run_data_callback();
    // Counted after the callback returns, with release order, so a thread that reads the new count
    // with acquire also sees what the callback wrote.
    callbacks_run_.fetch_add(1, std::memory_order_release);
    return true;
}

// Runs a NullStream: starts it (with a pacing thread when the host paces), and on drop stops it and
// destroys its callbacks on the dropping thread.
class NullAudioStream final : public AudioStream {
public:
    // The counter is shared, not borrowed from the host, so a handle may outlive its host. A
    // stream counts as live from here on, even if it is never started.
    NullAudioStream(std::shared_ptr<NullStream> stream, std::optional<std::string> start_error,
                    std::shared_ptr<std::atomic<size_t>> live_streams)
        : stream_(std::move(stream)), start_error_(std::move(start_error)), live_streams_(std::move(live_streams)) {
        live_streams_->fetch_add(1);
    }

    ~NullAudioStream() override {
        // The order matters: the state turns new pumps away, the stop flag and join end the pacing
        // thread, and the wait lets a pump already inside a callback finish. Only then can the
        // callbacks be destroyed without one still running. It follows that a stream must not be
        // dropped from inside its own callback.
        stream_->state_.store(NullStream::State::Dropped);
        stop_.store(true, std::memory_order_release);
        if (thread_.joinable()) thread_.join();
        while (stream_->in_callback_.load()) std::this_thread::yield();
        // Done explicitly because the `NullStream` may live on in the host or with whoever fetched
        // it; its recording stays readable afterwards.
        stream_->release_callbacks();
        // Last, so that a count that has gone down means the callbacks are already gone.
        live_streams_->fetch_sub(1);
    }

    Result<void, AudioHostError> start() override {
        if (stream_->state_.load() != NullStream::State::Built) {
            return fail(AudioHostError{"the stream has already been started"});
        }
        // A configured start failure or a failed thread spawn leaves the state at `Built`, so
        // `start` may be called again.
        if (start_error_) return fail(AudioHostError{*start_error_});
        if (stream_->paced_) {
            auto thread = spawn_named_thread("Veltrane null stream", [this] { run_paced(); });
            if (!thread.ok()) return fail(AudioHostError{thread.error().message});
            thread_ = std::move(*thread);
        }
        // Set only after the thread exists, which lets the thread hold back its first callback
        // until the start has succeeded.
        stream_->state_.store(NullStream::State::Running);
        return {};
    }

private:
    // Ticks without taking `in_callback_`, because `pump` refuses paced streams and the destructor
    // joins this thread. The result of `tick` is ignored: after a device loss the loop keeps
    // waiting, without callbacks, until it is stopped.
    void run_paced() {
        NullStream& stream = *stream_;
        while (stream.state_.load() == NullStream::State::Built && !stop_.load()) std::this_thread::yield();
        StreamPacer pacer(stream.sample_rate(), 0);
        uint64_t frame = 0;
        while (pacer.wait_for_frame(frame, stop_)) {
            stream.tick();
            // Targets are counted in frames from the start, not from the last wake-up. With 480
            // frames at 48000 Hz they are 0, 480, 960 and so on, 10 ms apart.
            frame += stream.buffer_frames();
        }
    }

    std::shared_ptr<NullStream> stream_;
    std::optional<std::string> start_error_;
    std::shared_ptr<std::atomic<size_t>> live_streams_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

NullHost::NullHost(NullHostConfig config) : config_(std::move(config)) {}

// Replaces the whole set of faults. A start error is copied into each stream when it is built, so
// streams that already exist keep theirs.
void NullHost::set_faults(NullHostFaults faults) {
    std::lock_guard lock(mutex_);
    config_.faults = std::move(faults);
}

// Affects input streams built later; existing ones play their own copy of the samples.
void NullHost::set_input_signal(size_t device_index, NullInputSignal signal) {
    std::lock_guard lock(mutex_);
    VELTRANE_CHECK_MSG(device_index < config_.devices.size(), "no such null device");
    config_.devices[device_index].input_signal = std::move(signal);
}

// Gives the latest accepted output stream, or null before the first. The host keeps it until
// another output stream replaces it, so it can be inspected after its handle was dropped.
std::shared_ptr<NullStream> NullHost::last_output_stream() const {
    std::lock_guard lock(mutex_);
    return last_output_;
}

std::shared_ptr<NullStream> NullHost::last_input_stream() const {
    std::lock_guard lock(mutex_);
    return last_input_;
}

size_t NullHost::live_streams() const { return live_streams_->load(); }

// A running total of accepted builds: refused ones don't count, and dropping a stream doesn't
// lower it.
size_t NullHost::streams_built() const {
    std::lock_guard lock(mutex_);
    return streams_built_;
}

// The member pointer picks the direction flag to filter by. Ids are positions in the full device
// list, not in the filtered one: if devices 0 and 2 are outputs and 1 is an input, the outputs are
// "0" and "2".
Result<std::vector<AudioDevice>, AudioHostError> NullHost::devices_where(bool NullDeviceSpec::*direction) const {
    std::lock_guard lock(mutex_);
    if (config_.faults.listing_error) return fail(AudioHostError{*config_.faults.listing_error});
    std::vector<AudioDevice> devices;
    for (size_t i = 0; i < config_.devices.size(); ++i) {
        if (config_.devices[i].*direction) devices.push_back(AudioDevice{std::to_string(i)});
    }
    return devices;
}

Result<std::vector<AudioDevice>, AudioHostError> NullHost::output_devices() {
    return devices_where(&NullDeviceSpec::output);
}

Result<std::vector<AudioDevice>, AudioHostError> NullHost::input_devices() {
    return devices_where(&NullDeviceSpec::input);
}

std::optional<AudioDevice> NullHost::default_output_device() {
    std::lock_guard lock(mutex_);
    if (!config_.default_output || *config_.default_output >= config_.devices.size()) return std::nullopt;
    return AudioDevice{std::to_string(*config_.default_output)};
}

std::optional<AudioDevice> NullHost::default_input_device() {
    std::lock_guard lock(mutex_);
    if (!config_.default_input || *config_.default_input >= config_.devices.size()) return std::nullopt;
    return AudioDevice{std::to_string(*config_.default_input)};
}

// The caller must hold `mutex_` and keep it while using the result, which points into
// `config_.devices`.
Result<const NullDeviceSpec*, AudioHostError> NullHost::find_device(const AudioDevice& device) const {
    size_t index = 0;
    const char* end = device.id.data() + device.id.size();
    const auto parsed = std::from_chars(device.id.data(), end, index);
    // The whole id must be a number within the list. An empty id, "-1", "1x" and a number too
    // large for `size_t` are all refused.
    if (parsed.ec != std::errc{} || parsed.ptr != end || index >= config_.devices.size()) {
        return fail(AudioHostError{"no such null device: " + device.id});
    }
    return &config_.devices[index];
}

Result<std::string, AudioHostError> NullHost::device_name(const AudioDevice& device) {
    std::lock_guard lock(mutex_);
    auto spec = find_device(device);
    if (!spec.ok()) return fail(spec.error());
    if (!(*spec)->name) return fail(AudioHostError{"the null device's name cannot be read"});
    return *(*spec)->name;
}

Result<StreamFormat, AudioHostError> NullHost::default_output_format(const AudioDevice& device) {
    std::lock_guard lock(mutex_);
    auto spec = find_device(device);
    if (!spec.ok()) return fail(spec.error());
    // This fault affects only the format queries. `check_build` reads the format lists directly,
    // so a stream can still be built on such a device.
    if ((*spec)->formats_error) return fail(AudioHostError{*(*spec)->formats_error});
    return (*spec)->default_output_format;
}

Result<std::vector<SupportedFormat>, AudioHostError> NullHost::supported_output_formats(const AudioDevice& device) {
    std::lock_guard lock(mutex_);
    auto spec = find_device(device);
    if (!spec.ok()) return fail(spec.error());
    if ((*spec)->formats_error) return fail(AudioHostError{*(*spec)->formats_error});
    return (*spec)->output_formats;
}

Result<std::vector<SupportedFormat>, AudioHostError> NullHost::supported_input_formats(const AudioDevice& device) {
    std::lock_guard lock(mutex_);
    auto spec = find_device(device);
    if (!spec.ok()) return fail(spec.error());
    if ((*spec)->formats_error) return fail(AudioHostError{*(*spec)->formats_error});
    return (*spec)->input_formats;
}

// The frames per callback of a stream the device accepts, or the refusal.
Result<uint32_t, AudioHostError> NullHost::check_build(const NullDeviceSpec& spec, bool output,
                                                       const StreamConfig& config, SampleFormat format) const {
    const auto& formats = output ? spec.output_formats : spec.input_formats;
    // The first matching entry decides, and its buffer range is the one applied below, even if a
    // later entry would also match. Both rate limits are inclusive: a range of 44100 to 48000
    // accepts 48000 and refuses 96000.
    const auto match = std::find_if(formats.begin(), formats.end(), [&](const SupportedFormat& f) {
        return f.channels == config.channels && f.format == format && f.min_rate <= config.sample_rate &&
               config.sample_rate <= f.max_rate;
    });
    if ((output ? !spec.output : !spec.input) || match == formats.end()) {
        return fail(AudioHostError{"unsupported stream configuration: " + std::to_string(config.channels) +
                                   " channels, " + std::string(sample_format_name(format)) + " at " +
                                   std::to_string(config.sample_rate) + " Hz"});
    }
    // Default and fixed sizes have separate faults, so a device can refuse one and accept the
    // other. The default is taken as configured, without a check against the matched range.
    if (!config.buffer_frames) {
        if (config_.faults.default_buffer_refusal) return fail(AudioHostError{*config_.faults.default_buffer_refusal});
        return spec.default_buffer_frames;
    }
    if (config_.faults.fixed_buffer_refusal) return fail(AudioHostError{*config_.faults.fixed_buffer_refusal});
    const uint32_t frames = *config.buffer_frames;
    // An entry without a range accepts any size except 0, which is refused even if the range would
    // include it. A range of 64 to 4096 accepts 64 and refuses 32.
    const bool in_range = !match->buffer_frames || (match->buffer_frames->min <= frames && frames <= match->buffer_frames->max);
    if (frames == 0 || !in_range) return fail(AudioHostError{"unsupported buffer size: " + std::to_string(frames)});
    return frames;
}

// Called with `mutex_` held, for builds that have passed their checks. Pacing is settled before
// the handle exists, because `start` and `pump` both depend on it.
std::unique_ptr<AudioStream> NullHost::start_tracking(std::shared_ptr<NullStream> stream, bool output) {
    stream->paced_ = config_.pacing == NullPacing::Paced;
    (output ? last_output_ : last_input_) = stream;
    ++streams_built_;
    return std::make_unique<NullAudioStream>(std::move(stream), config_.faults.start_error, live_streams_);
}

Result<std::unique_ptr<AudioStream>, AudioHostError> NullHost::build_output_stream(
    const AudioDevice& device, const StreamConfig& config, OutputCallback data, StreamErrorCallback error) {
    // Sleeps before taking the lock, so a slow build doesn't hold up other calls to the host.
    std::this_thread::sleep_for(config_.faults.build_delay);
    std::lock_guard lock(mutex_);
    auto spec = find_device(device);
    if (!spec.ok()) return fail(spec.error());
    auto frames = check_build(**spec, true, config, callback_format(data));
    if (!frames.ok()) return fail(frames.error());
    // The active alternative of the variant fixes `Sample`, so buffer, recording and callback
    // share one type. The visitor runs once, which is why it may move both callbacks out.
    auto stream = std::visit(
        [&]<typename Sample>(OutputDataCallback<Sample>& callback) -> std::shared_ptr<NullStream> {
            return std::make_shared<NullOutputStream<Sample>>(device, config, *frames, std::move(callback),
                                                              std::move(error), config_.recording_frames);
        },
        data);
    return start_tracking(std::move(stream), true);
}

Result<std::unique_ptr<AudioStream>, AudioHostError> NullHost::build_input_stream(
    const AudioDevice& device, const StreamConfig& config, InputCallback data, StreamErrorCallback error) {
    std::this_thread::sleep_for(config_.faults.build_delay);
    std::lock_guard lock(mutex_);
    auto spec = find_device(device);
    if (!spec.ok()) return fail(spec.error());
    const SampleFormat format = callback_format(data);
    auto frames = check_build(**spec, false, config, format);
    if (!frames.ok()) return fail(frames.error());
    const NullInputSignal& signal = (*spec)->input_signal;
    // An empty signal means silence in whatever format the stream uses, so its own sample type is
    // not compared.
    const bool silent = std::visit([](const auto& samples) { return samples.empty(); }, signal.samples);
    // The cast relies on the signal's variant listing its sample types in the order of
    // `SampleFormat`, as `callback_format` does for callbacks.
    if (!silent && static_cast<SampleFormat>(signal.samples.index()) != format) {
        return fail(AudioHostError{"the null input signal is not in " + std::string(sample_format_name(format))});
    }
    auto stream = std::visit(
        [&]<typename Sample>(InputDataCallback<Sample>& callback) -> std::shared_ptr<NullStream> {
            std::vector<Sample> samples;
            // The type check above guarantees that `std::get` finds this alternative. The samples
            // are copied, so the next stream on this device starts again at the beginning of the
            // signal.
            if (!silent) samples = std::get<std::vector<Sample>>(signal.samples);
            return std::make_shared<NullInputStream<Sample>>(device, config, *frames, std::move(callback),
                                                             std::move(error), std::move(samples),
                                                             signal.block_frames);
        },
        data);
    return start_tracking(std::move(stream), false);
}

}  // namespace veltrane
