/*
 * Lists ALSA PCMs and their formats, and runs playback and capture streams on them. Probing opens
 * a PCM for the length of a call and narrows copies of its parameter space. Building a stream
 * settles the parameters first, then sizes a mover's buffer by the period the device chose and
 * hands PCM and mover to an AlsaStream. Once started, the mover runs on a thread of its own, where
 * waits on the pacer, blocking transfers and the data callback alternate until the stop flag is
 * set or a transfer fails for good.
 */
#include "platform/audio/alsa_host.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <thread>

#include "platform/audio/stream_pacer.h"
#include "platform/threads/named_thread.h"

namespace veltrane {
namespace {

// Channel counts listed per format stop here; PCMs like `null` take almost any count.
constexpr unsigned MAX_LISTED_CHANNELS = 32;
// A request, not a guarantee: a period of 1024 frames asks for a buffer of 3072, and the device
// may settle on another count.
constexpr unsigned PERIODS_PER_BUFFER = 3;

struct FormatPair {
    SampleFormat ours;
    snd_pcm_format_t alsa;
};

// Samples reach ALSA as they lie in memory, so the multi-byte entries fit a little-endian host.
// The order here is also the order in which supported formats are listed.
constexpr FormatPair FORMATS[] = {
    {SampleFormat::I8, SND_PCM_FORMAT_S8},         {SampleFormat::U8, SND_PCM_FORMAT_U8},
    {SampleFormat::I16, SND_PCM_FORMAT_S16_LE},    {SampleFormat::U16, SND_PCM_FORMAT_U16_LE},
    {SampleFormat::I32, SND_PCM_FORMAT_S32_LE},    {SampleFormat::U32, SND_PCM_FORMAT_U32_LE},
    {SampleFormat::F32, SND_PCM_FORMAT_FLOAT_LE},  {SampleFormat::F64, SND_PCM_FORMAT_FLOAT64_LE},
};

// Preference for the default output format, as no PCM names one.
constexpr SampleFormat DEFAULT_FORMATS[] = {SampleFormat::F32, SampleFormat::I32, SampleFormat::I16};

// Gives nullopt for a format missing from FORMATS. default_output_format dereferences the result
// unchecked, so what DEFAULT_FORMATS holds must also be in FORMATS.
std::optional<snd_pcm_format_t> alsa_format(SampleFormat format) {
    for (const FormatPair& pair : FORMATS) {
        if (pair.ours == format) return pair.alsa;
    }
    return std::nullopt;
}

// Installed as ALSA's error handler, the empty body keeps the library from printing to stderr.
// Failures still arrive as return codes.
void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

AudioHostError alsa_error(std::string what, int code) {
    return AudioHostError{std::move(what) + ": " + snd_strerror(code)};
}

// Saturates instead of wrapping: 5,000,000,000 becomes 4,294,967,295, not 705,032,704.
uint32_t to_u32(unsigned long value) {
    return static_cast<uint32_t>(std::min<unsigned long>(value, std::numeric_limits<uint32_t>::max()));
}

struct PcmCloser {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmCloser>;

struct HwParamsFreer {
    void operator()(snd_pcm_hw_params_t* params) const { snd_pcm_hw_params_free(params); }
};
using HwParams = std::unique_ptr<snd_pcm_hw_params_t, HwParamsFreer>;

HwParams new_hw_params() {
    snd_pcm_hw_params_t* params = nullptr;
    if (snd_pcm_hw_params_malloc(&params) < 0) throw std::bad_alloc();
    return HwParams(params);
}

// ALSA's setters narrow a parameter space in place. Trying a format or channel count on a copy
// leaves the source as wide as before for the next try.
HwParams copy_of(const snd_pcm_hw_params_t* source) {
    HwParams copy = new_hw_params();
    snd_pcm_hw_params_copy(copy.get(), source);
    return copy;
}

// Opens without waiting for a busy device; the caller switches to blocking I/O when it streams.
Result<Pcm, AudioHostError> open_pcm(const AudioDevice& device, snd_pcm_stream_t direction) {
    snd_pcm_t* pcm = nullptr;
    const int code = snd_pcm_open(&pcm, device.id.c_str(), direction, SND_PCM_NONBLOCK);
    if (code < 0) return fail(alsa_error("cannot open " + device.id, code));
    return Pcm(pcm);
}

// Starts from everything the PCM can do and narrows it to interleaved access, which the
// snd_pcm_writei and snd_pcm_readi calls of the movers depend on.
Result<HwParams, AudioHostError> any_hw_params(snd_pcm_t* pcm) {
    HwParams params = new_hw_params();
    const int code = snd_pcm_hw_params_any(pcm, params.get());
    if (code < 0) return fail(alsa_error("cannot read the device's parameters", code));
    if (const int access = snd_pcm_hw_params_set_access(pcm, params.get(), SND_PCM_ACCESS_RW_INTERLEAVED);
        access < 0) {
        return fail(alsa_error("the device takes no interleaved samples", access));
    }
    return params;
}

std::optional<BufferSizeRange> period_range(const snd_pcm_hw_params_t* params) {
    snd_pcm_uframes_t min = 0, max = 0;
    int dir = 0;
    if (snd_pcm_hw_params_get_period_size_min(params, &min, &dir) < 0) return std::nullopt;
    if (snd_pcm_hw_params_get_period_size_max(params, &max, &dir) < 0) return std::nullopt;
    return BufferSizeRange{to_u32(min), to_u32(max)};
}

// The bounds depend on what params has already been narrowed to, so callers set format and
// channels first.
std::pair<uint32_t, uint32_t> rate_range(const snd_pcm_hw_params_t* params) {
    unsigned min = 0, max = 0;
    int dir = 0;
    snd_pcm_hw_params_get_rate_min(params, &min, &dir);
    snd_pcm_hw_params_get_rate_max(params, &max, &dir);
    return {min, max};
}

std::pair<unsigned, unsigned> channel_range(const snd_pcm_hw_params_t* params) {
    unsigned min = 0, max = 0;
    snd_pcm_hw_params_get_channels_min(params, &min);
    snd_pcm_hw_params_get_channels_max(params, &max);
    return {min, max};
}

// Walks formats, then channel counts, and reads rates and periods after both are fixed, since a
// device may allow different rates at different counts. An empty list is a success: the device
// opened but took none of the combinations.
Result<std::vector<SupportedFormat>, AudioHostError> supported_formats(const AudioDevice& device,
                                                                        snd_pcm_stream_t direction) {
    auto pcm = open_pcm(device, direction);
    if (!pcm.ok()) return fail(pcm.error());
    auto all = any_hw_params(pcm->get());
    if (!all.ok()) return fail(all.error());
    std::vector<SupportedFormat> formats;
    for (const FormatPair& pair : FORMATS) {
        HwParams with_format = copy_of(all->get());
        if (snd_pcm_hw_params_set_format(pcm->get(), with_format.get(), pair.alsa) < 0) continue;
        const auto [min_channels, max_channels] = channel_range(with_format.get());
        // Counts start at 1 even if the device reports 0. A PCM taking 1 to 10,000 channels yields
        // 32 candidates per format.
        for (unsigned channels = std::max(min_channels, 1u);
             channels <= std::min(max_channels, MAX_LISTED_CHANNELS); ++channels) {
            HwParams params = copy_of(with_format.get());
            if (snd_pcm_hw_params_set_channels(pcm->get(), params.get(), channels) < 0) continue;
            const auto [min_rate, max_rate] = rate_range(params.get());
            formats.push_back(SupportedFormat{static_cast<uint16_t>(channels), min_rate, max_rate, pair.ours,
                                              period_range(params.get())});
        }
    }
    return formats;
}

struct PcmHint {
    std::string name;
    bool input = false;
    bool output = false;
};

Result<std::vector<PcmHint>, AudioHostError> pcm_hints() {
    void** hints = nullptr;
    const int code = snd_device_name_hint(-1, "pcm", &hints);
    if (code < 0) return fail(alsa_error("cannot list the PCM devices", code));
    std::vector<PcmHint> found;
    for (void** hint = hints; *hint != nullptr; ++hint) {
        char* name = snd_device_name_get_hint(*hint, "NAME");
        char* ioid = snd_device_name_get_hint(*hint, "IOID");  // absent: both directions
        if (name != nullptr) {
            // The view points into ioid, so it has to be used before the free below. "Output"
            // clears input, "Input" clears output, and an absent IOID leaves both set.
            const std::string_view direction = ioid != nullptr ? ioid : "";
            found.push_back(PcmHint{name, direction != "Output", direction != "Input"});
        }
        std::free(name);
        std::free(ioid);
    }
    snd_device_name_free_hint(hints);
    return found;
}

// The member pointer selects the direction to filter by, so a PCM usable both ways turns up in
// both lists.
Result<std::vector<AudioDevice>, AudioHostError> devices_where(bool PcmHint::*direction) {
    auto hints = pcm_hints();
    if (!hints.ok()) return fail(hints.error());
    std::vector<AudioDevice> devices;
    for (const PcmHint& hint : *hints) {
        if (hint.*direction) devices.push_back(AudioDevice{hint.name});
    }
    return devices;
}

// Finds out by opening "default" and closing it again at once. Any failure to open counts as no
// device, a busy one included.
std::optional<AudioDevice> default_device(snd_pcm_stream_t direction) {
    const AudioDevice device{"default"};
    if (!open_pcm(device, direction).ok()) return std::nullopt;
    return device;
}

// What moves samples between the PCM and the callbacks, one period at a time, on the stream's thread.
class PcmMover {
public:
    explicit PcmMover(StreamErrorCallback error) : error_(std::move(error)) {}
    virtual ~PcmMover() = default;

    // Runs until `stop` is set or the stream ends with an error.
    virtual void run(snd_pcm_t* pcm, StreamPacer& pacer, const std::atomic<bool>& stop) = 0;

protected:
    // Handles a failed transfer: an xrun is recovered from; anything else is reported and ends the stream.
    bool recover(snd_pcm_t* pcm, long code) {
        // ALSA reports both underruns and overruns as -EPIPE. On playback the callback hears of
        // it; a capture overrun is recovered from without a report.
        if (code == -EPIPE && snd_pcm_stream(pcm) == SND_PCM_STREAM_PLAYBACK) {
            error_(StreamError{StreamErrorKind::Underrun, "underrun"});
        }
        // -ESTRPIPE means that the system suspended the PCM. Preparing it again serves both cases,
        // and true tells the mover to carry on.
        if (code == -EPIPE || code == -ESTRPIPE) {
            const int prepared = snd_pcm_prepare(pcm);
            if (prepared >= 0) return true;
            code = prepared;
        }
        const bool lost = code == -ENODEV || snd_pcm_state(pcm) == SND_PCM_STATE_DISCONNECTED;
        error_(StreamError{lost ? StreamErrorKind::DeviceLost : StreamErrorKind::Other,
                           snd_strerror(static_cast<int>(code))});
        return false;
    }

private:
    StreamErrorCallback error_;
};

template <typename Sample>
class OutputMover final : public PcmMover {
public:
    // The buffer holds one period: 1024 frames of 2 channels make 2048 samples. run divides by
    // channels_ to get the period back, so channels must not be 0.
    OutputMover(OutputDataCallback<Sample> data, StreamErrorCallback error, uint32_t period, uint16_t channels)
        : PcmMover(std::move(error)), data_(std::move(data)), channels_(channels), buffer_(size_t{period} * channels) {}

    void run(snd_pcm_t* pcm, StreamPacer& pacer, const std::atomic<bool>& stop) override {
        const snd_pcm_uframes_t period = buffer_.size() / channels_;
        uint64_t frames_moved = 0;
        while (pacer.wait_for_frame(frames_moved, stop)) {
            data_(std::span<Sample>(buffer_));
            snd_pcm_uframes_t written = 0;
            // A write may take fewer frames than offered. With 600 of 1024 stereo frames accepted,
            // the next starts at sample 1200 and offers 424. After a recovered xrun written is
            // kept, so the rest of the period still goes out.
            while (written < period && !stop.load(std::memory_order_acquire)) {
                const snd_pcm_sframes_t n = snd_pcm_writei(pcm, buffer_.data() + written * channels_, period - written);
                if (n >= 0) {
                    written += static_cast<snd_pcm_uframes_t>(n);
                } else if (!recover(pcm, n)) {
                    return;
                }
            }
            frames_moved += period;
        }
    }

private:
    OutputDataCallback<Sample> data_;
    uint16_t channels_;
    std::vector<Sample> buffer_;
};

template <typename Sample>
class InputMover final : public PcmMover {
public:
    InputMover(InputDataCallback<Sample> data, StreamErrorCallback error, uint32_t period, uint16_t channels)
        : PcmMover(std::move(error)), data_(std::move(data)), channels_(channels), buffer_(size_t{period} * channels) {}

    void run(snd_pcm_t* pcm, StreamPacer& pacer, const std::atomic<bool>& stop) override {
        const snd_pcm_uframes_t period = buffer_.size() / channels_;
        uint64_t frames_moved = 0;
        while (pacer.wait_for_frame(frames_moved, stop)) {
            const snd_pcm_sframes_t n = snd_pcm_readi(pcm, buffer_.data(), period);
            if (n < 0) {
                // Nothing was captured, so frames_moved stays and the loop waits for the same
                // frame again.
                if (!recover(pcm, n)) return;
                continue;
            }
            // A read may return less than a period. The callback gets the n frames that arrived,
            // and the count grows by n, not by the period.
            data_(std::span<const Sample>(buffer_.data(), static_cast<size_t>(n) * channels_));
            frames_moved += static_cast<uint64_t>(n);
        }
    }

private:
    InputDataCallback<Sample> data_;
    uint16_t channels_;
    std::vector<Sample> buffer_;
};

// A configured PCM and its mover. Dropping it ends the thread first, then destroys the callbacks, then
// closes the PCM.
class AlsaStream final : public AudioStream {
public:
    // thread_name is kept as a bare pointer until start, so it must still be valid then; the
    // builders pass string literals.
    AlsaStream(Pcm pcm, std::unique_ptr<PcmMover> mover, uint32_t sample_rate, uint64_t buffer_frames,
               const char* thread_name)
        : pcm_(std::move(pcm)),
          mover_(std::move(mover)),
          pacer_(sample_rate, buffer_frames),
          thread_name_(thread_name) {}

    // The thread uses pcm_, mover_, pacer_ and stop_ through this, so it has to be joined before
    // they go. A callback must not destroy its own stream, as a thread cannot join itself.
    // snd_pcm_drop then discards queued frames instead of playing them out.
    ~AlsaStream() override {
        stop_.store(true, std::memory_order_release);
        if (thread_.joinable()) thread_.join();
        mover_.reset();
        snd_pcm_drop(pcm_.get());
    }

    // One attempt per stream: started_ is set before the steps that can fail, so a failed start
    // cannot be repeated on the same object. started_ is a plain bool, so calls must not overlap.
    Result<void, AudioHostError> start() override {
        if (started_) return fail(AudioHostError{"the stream has already been started"});
        started_ = true;
        if (const int code = snd_pcm_prepare(pcm_.get()); code < 0) {
            return fail(alsa_error("cannot prepare the stream", code));
        }
        // Done before the thread exists, since the mover uses the pacer from then on.
        pacer_.restart();
        auto thread = spawn_named_thread(thread_name_, [this] { mover_->run(pcm_.get(), pacer_, stop_); });
        if (!thread.ok()) return fail(AudioHostError{thread.error().message});
        thread_ = std::move(*thread);
        return {};
    }

private:
    Pcm pcm_;
    std::unique_ptr<PcmMover> mover_;
    StreamPacer pacer_;
    const char* thread_name_;
    bool started_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct ConfiguredPcm {
    Pcm pcm;
    uint32_t period_frames = 0;
    uint64_t buffer_frames = 0;
};

// Each setter narrows the same parameter space, so a later request is judged against the earlier
// ones: a rate may be refused only because of the channel count. Format, channels, rate and an
// explicit period must match exactly; the default period and the number of periods are taken as
// near as the device can.
Result<ConfiguredPcm, AudioHostError> configure_pcm(const AudioDevice& device, snd_pcm_stream_t direction,
                                                    const StreamConfig& config, SampleFormat format) {
    const auto alsa = alsa_format(format);
    if (!alsa) return fail(AudioHostError{"ALSA takes no " + std::string(sample_format_name(format)) + " samples"});
    auto pcm = open_pcm(device, direction);
    if (!pcm.ok()) return fail(pcm.error());
    snd_pcm_t* handle = pcm->get();
    auto params = any_hw_params(handle);
    if (!params.ok()) return fail(params.error());
    snd_pcm_hw_params_t* p = params->get();

    if (const int code = snd_pcm_hw_params_set_format(handle, p, *alsa); code < 0) {
        return fail(alsa_error(std::string(sample_format_name(format)) + " samples refused", code));
    }
    if (const int code = snd_pcm_hw_params_set_channels(handle, p, config.channels); code < 0) {
        return fail(alsa_error(std::to_string(config.channels) + " channels refused", code));
    }
    if (const int code = snd_pcm_hw_params_set_rate(handle, p, config.sample_rate, 0); code < 0) {
        return fail(alsa_error("rate " + std::to_string(config.sample_rate) + " Hz refused", code));
    }
    if (config.buffer_frames) {
        if (const int code = snd_pcm_hw_params_set_period_size(handle, p, *config.buffer_frames, 0); code < 0) {
            return fail(alsa_error("period of " + std::to_string(*config.buffer_frames) + " frames refused", code));
        }
    } else {
        snd_pcm_uframes_t period = AlsaHost::DEFAULT_PERIOD_FRAMES;
        int dir = 0;
        snd_pcm_hw_params_set_period_size_near(handle, p, &period, &dir);
    }
    unsigned periods = PERIODS_PER_BUFFER;
    int dir = 0;
    snd_pcm_hw_params_set_periods_near(handle, p, &periods, &dir);  // a device that insists keeps its own
    // Settles on one configuration and installs it, so the sizes the device really uses are read
    // after this call.
    if (const int code = snd_pcm_hw_params(handle, p); code < 0) {
        return fail(alsa_error("the device refused the stream", code));
    }

    snd_pcm_uframes_t period = 0, buffer = 0;
    snd_pcm_hw_params_get_period_size(p, &period, &dir);
    snd_pcm_hw_params_get_buffer_size(p, &buffer);
    // A period of 0 would break the modulo below and leave the mover an empty buffer; one beyond
    // 32 bits would be cut off in period_frames.
    if (period == 0 || period > std::numeric_limits<uint32_t>::max()) {
        return fail(AudioHostError{"the device chose an unusable period of " + std::to_string(period) + " frames"});
    }
    // open_pcm opened the PCM non-blocking. Left so, a full buffer would give -EAGAIN, which
    // recover treats as the end of the stream.
    if (const int code = snd_pcm_nonblock(handle, 0); code < 0) {
        return fail(alsa_error("cannot switch to blocking transfers", code));
    }
    if (direction == SND_PCM_STREAM_PLAYBACK) {
        // Playback begins once the whole buffer is queued, so the first periods cannot underrun.
        snd_pcm_sw_params_t* sw = nullptr;
        snd_pcm_sw_params_alloca(&sw);
        // The threshold is cut to whole periods, as the mover writes in those: a buffer of 1000
        // frames with periods of 300 starts at 900. If these calls fail, the stream goes on with
        // ALSA's own threshold.
        if (snd_pcm_sw_params_current(handle, sw) >= 0 &&
            snd_pcm_sw_params_set_start_threshold(handle, sw, buffer - buffer % period) >= 0) {
            snd_pcm_sw_params(handle, sw);
        }
    }
    return ConfiguredPcm{std::move(*pcm), static_cast<uint32_t>(period), buffer};
}

}  // namespace

// ALSA's error handler is shared by the process, so the first host installs it and later ones skip
// this.
AlsaHost::AlsaHost() {
    static std::once_flag silenced;
    std::call_once(silenced, [] { snd_lib_error_set_handler(ignore_alsa_message); });
}

Result<std::vector<AudioDevice>, AudioHostError> AlsaHost::output_devices() { return devices_where(&PcmHint::output); }

Result<std::vector<AudioDevice>, AudioHostError> AlsaHost::input_devices() { return devices_where(&PcmHint::input); }

std::optional<AudioDevice> AlsaHost::default_output_device() { return default_device(SND_PCM_STREAM_PLAYBACK); }

std::optional<AudioDevice> AlsaHost::default_input_device() { return default_device(SND_PCM_STREAM_CAPTURE); }

Result<std::string, AudioHostError> AlsaHost::device_name(const AudioDevice& device) { return device.id; }

Result<StreamFormat, AudioHostError> AlsaHost::default_output_format(const AudioDevice& device) {
    auto pcm = open_pcm(device, SND_PCM_STREAM_PLAYBACK);
    if (!pcm.ok()) return fail(pcm.error());
    auto all = any_hw_params(pcm->get());
    if (!all.ok()) return fail(all.error());
    for (const SampleFormat format : DEFAULT_FORMATS) {
        HwParams params = copy_of(all->get());
        if (snd_pcm_hw_params_set_format(pcm->get(), params.get(), *alsa_format(format)) < 0) continue;
        const auto [min_channels, max_channels] = channel_range(params.get());
        // Stereo where possible: a range of 1 to 8 gives 2, a mono device gives 1, and one that
        // starts at 8 channels gives 8.
        const unsigned channels = std::clamp(2u, std::max(min_channels, 1u), std::max(max_channels, 1u));
        snd_pcm_hw_params_set_channels(pcm->get(), params.get(), channels);
        const auto [min_rate, max_rate] = rate_range(params.get());
        // 48 kHz or the nearest bound: 8,000 to 44,100 gives 44,100. The upper bound is raised to
        // at least min_rate because std::clamp needs ordered bounds.
        const uint32_t rate = std::clamp<uint32_t>(48'000, min_rate, std::max(min_rate, max_rate));
        return StreamFormat{static_cast<uint16_t>(std::min(channels, MAX_LISTED_CHANNELS)), rate, format,
                            period_range(params.get())};
    }
    return fail(AudioHostError{"the device takes none of f32, i32 and i16"});
}

Result<std::vector<SupportedFormat>, AudioHostError> AlsaHost::supported_output_formats(const AudioDevice& device) {
    return supported_formats(device, SND_PCM_STREAM_PLAYBACK);
}

Result<std::vector<SupportedFormat>, AudioHostError> AlsaHost::supported_input_formats(const AudioDevice& device) {
    return supported_formats(device, SND_PCM_STREAM_CAPTURE);
}

// Opens and configures the PCM at once, but the mover does not run until start is called. The
// callback's sample type decides the PCM format, and the visit then builds the matching mover.
Result<std::unique_ptr<AudioStream>, AudioHostError> AlsaHost::build_output_stream(
    const AudioDevice& device, const StreamConfig& config, OutputCallback data, StreamErrorCallback error) {
    auto configured = configure_pcm(device, SND_PCM_STREAM_PLAYBACK, config, callback_format(data));
    if (!configured.ok()) return fail(configured.error());
    auto mover = std::visit(
        [&]<typename Sample>(OutputDataCallback<Sample>& callback) -> std::unique_ptr<PcmMover> {
            return std::make_unique<OutputMover<Sample>>(std::move(callback), std::move(error),
                                                         configured->period_frames, config.channels);
        },
        data);
    return std::unique_ptr<AudioStream>(std::make_unique<AlsaStream>(
        std::move(configured->pcm), std::move(mover), config.sample_rate, configured->buffer_frames,
        "Veltrane ALSA output"));
}

// Takes the same steps as the output path. The start threshold is left alone, as configure_pcm
// changes it for playback only.
Result<std::unique_ptr<AudioStream>, AudioHostError> AlsaHost::build_input_stream(
    const AudioDevice& device, const StreamConfig& config, InputCallback data, StreamErrorCallback error) {
    auto configured = configure_pcm(device, SND_PCM_STREAM_CAPTURE, config, callback_format(data));
    if (!configured.ok()) return fail(configured.error());
    auto mover = std::visit(
        [&]<typename Sample>(InputDataCallback<Sample>& callback) -> std::unique_ptr<PcmMover> {
            return std::make_unique<InputMover<Sample>>(std::move(callback), std::move(error),
                                                        configured->period_frames, config.channels);
        },
        data);
    return std::unique_ptr<AudioStream>(std::make_unique<AlsaStream>(
        std::move(configured->pcm), std::move(mover), config.sample_rate, configured->buffer_frames,
        "Veltrane ALSA input"));
}

}  // namespace veltrane
