/*
 * Runs an audio output stream on a thread of its own and tells the caller how start-up went. The
 * thread picks a device and format, prepares a renderer, builds and starts the stream, and reports
 * progress over a handshake channel; it then blocks on a stop channel until the stream is to be
 * dropped. The spawning side waits on the handshake and ends up with a handle, an error, or an
 * error plus a thread that is still busy. Closing the handshake tells the worker that the caller
 * has given up, and it checks for that between steps.
 */
#include "engine/devices/output_worker.h"

#include <algorithm>
#include <utility>

#include "engine/devices/output_device_choice.h"
#include "engine/devices/output_stream.h"
#include "engine/playback/renderer.h"
#include "engine/tracks/track_loading.h"
#include "platform/threads/named_thread.h"

namespace veltrane {
namespace {

constexpr const char* kNotAwaited = "output startup is no longer being awaited";

struct OutputWorkerStart {
    std::shared_ptr<AudioHost> host;
    Sender<OutputStartupMessage> handshake;
    Receiver<std::monostate> stop;
    std::optional<std::string> output_name;
    std::optional<uint32_t> preferred_rate;
    uint32_t buffer_frames = 0;
    OutputStreamRequest request;
    std::shared_ptr<OutputStatus> status;
};

using RendererOutcome = Result<std::unique_ptr<Renderer>, OutputStartError>;

// Why the mix could not be brought to the device's rate.
std::string conversion_failure_text(const Track& track, uint32_t device_rate, EngineError error) {
    // For a 44100 Hz track and a 48000 Hz device the text begins "the mix at 44100 Hz converted to
    // the device's 48000 Hz"; the error then decides whether the frame limit or the error's name
    // follows.
    const std::string rates = "the mix at " + std::to_string(track.rate()) + " Hz converted to the device's " +
                              std::to_string(device_rate) + " Hz";
    if (error == EngineError::TooLarge) {
        return rates + " would exceed the limit of " + std::to_string(kMaxTrackFrames) + " frames";
    }
    return rates + " failed (" + std::string(engine_error_name(error)) + ")";
}

// Makes the renderer between a Preparing and a Prepared message, which pause and resume the
// caller's start-up budget, because converting a track can take long. A failed send means the
// caller has stopped waiting, and the work is given up with kNotAwaited.
RendererOutcome prepare_output_renderer(Sender<OutputStartupMessage>& handshake, OutputStreamRequest& request,
                                        const StreamInfo& info) {
    if (!send_startup_message(handshake, output_startup::Preparing{})) {
        return fail(OutputStartError(AudioStartError::stream(kNotAwaited)));
    }
    const auto prepare = [&]() -> RendererOutcome {
        const std::string device_rate = std::to_string(info.sample_rate) + " Hz";
        if (info.sample_rate < kMinTrackRate || info.sample_rate > kMaxTrackRate) {
            return fail(OutputStartError(EngineFailure{
                EngineError::Rate, "the device runs at " + device_rate + ", outside " + std::to_string(kMinTrackRate) +
                                       " to " + std::to_string(kMaxTrackRate) + " Hz"}));
        }
        SharedTrack track;
        if (request.track) {
            auto converted = resample_track_to_device_rate(request.track, info.sample_rate);
            if (!converted.ok()) {
                return fail(OutputStartError(EngineFailure{converted.error(),
                                                           conversion_failure_text(*request.track, info.sample_rate,
                                                                                   converted.error())}));
            }
            track = std::move(*converted);
        }
        return create_renderer(info.sample_rate, std::move(track), std::move(request.link), request.taps);
    };
    RendererOutcome outcome = prepare();
    // Sent even when preparation failed, so that the pause is over before the caller hears of the
    // failure.
    if (!send_startup_message(handshake, output_startup::Prepared{})) {
        return fail(OutputStartError(AudioStartError::stream(kNotAwaited)));
    }
    return outcome;
}

// Fixed buffer first, then the device's default size.
Result<std::unique_ptr<AudioStream>, AudioStartError> build_stream_with_fallback(
    AudioHost& host, const AudioDevice& device, const StreamFormat& format, uint32_t frames,
    const std::shared_ptr<OutputCallbackState>& state, const std::shared_ptr<OutputStatus>& status) {
    // State and status are passed as copies of the shared pointers, since a refused first attempt
    // must leave them usable for the second.
    auto fixed = build_output_stream(host, device, format, frames, state, status);
    if (fixed.ok()) return fixed;
    auto fallback = build_output_stream(host, device, format, std::nullopt, state, status);
    if (fallback.ok()) return fallback;
    return fail(AudioStartError::stream("output stream failed with fixed buffer (" +
                                        audio_start_error_text(fixed.error()) + "); default buffer also failed: " +
                                        audio_start_error_text(fallback.error())));
}

// Runs start-up to the point where the stream plays, or answers why it cannot.
Result<std::unique_ptr<AudioStream>, OutputStartError> start_output_stream(OutputWorkerStart& start) {
    AudioHost& host = *start.host;
    auto device = find_output_device(host, start.output_name);
    if (!device.ok()) return fail(OutputStartError(device.error()));
    auto device_name = host.device_name(*device);
    // A device that cannot give its name is reported under the requested name, or as "default"
    // when none was requested.
    std::string name = device_name.ok() ? *device_name : start.output_name.value_or("default");

    auto format = choose_output_config(host, *device, start.preferred_rate);
    if (!format.ok()) return fail(OutputStartError(format.error()));
    const uint32_t frames = output_buffer_frames(start.buffer_frames, format->buffer_frames);
    // A reported count of 0 becomes 1, and the same value goes to the stream format, the info and
    // the callback state so that they agree.
    const uint16_t channels = std::max<uint16_t>(format->channels, 1);
    StreamFormat stream_format = *format;
    stream_format.channels = channels;
    const StreamInfo info{std::move(name), format->sample_rate, frames, channels};

    auto renderer = prepare_output_renderer(start.handshake, start.request, info);
    if (!renderer.ok()) return fail(renderer.error());

    // Filled completely before the stream is built, because the callback may read it from then on
    // through its own share.
    auto state = std::make_shared<OutputCallbackState>();
    state->renderer = std::move(*renderer);
    state->live_input = std::move(start.request.live_input);
    state->left.assign(frames, 0.0f);
    state->right.assign(frames, 0.0f);
    state->channels = channels;
    state->buffer_frames = frames;
    state->priority_request = PriorityRequest{frames, info.sample_rate};

    auto stream = build_stream_with_fallback(host, *device, stream_format, frames, state, start.status);
    state.reset();  // the stream's callbacks hold the only share now
    if (!stream.ok()) return fail(OutputStartError(stream.error()));

    // An opener that gave up never hears a stream start.
    if (start.handshake.closed()) return fail(OutputStartError(AudioStartError::stream(kNotAwaited)));
    auto started = (*stream)->start();
    if (!started.ok()) {
        return fail(OutputStartError(AudioStartError::stream("could not start the output stream: " +
                                                             started.error().message)));
    }
    if (!send_startup_message(start.handshake, output_startup::Ready{info})) {
        return fail(OutputStartError(AudioStartError::stream(kNotAwaited)));
    }
    return std::move(*stream);
}

// Owns the start data for the whole life of the stream, so the host outlasts the stream it built.
void run_output_worker(OutputWorkerStart start) {
    auto stream = start_output_stream(start);
    if (!stream.ok()) {
        send_startup_message(start.handshake, output_startup::Failed{stream.error()});
        return;
    }
    start.stop.receive();  // a stop message, or the opener dropped its sender
    stream->reset();
}

}  // namespace

// Each return has to settle the worker's thread, since destroying a joinable std::thread
// terminates the process: it is joined when the worker is known to be finishing, and otherwise
// moved to the caller.
Result<OutputWorkerHandle, OutputStartFailure> spawn_output_worker(const OutputWorkerSettings& settings,
                                                                   const std::optional<std::string>& output_name,
                                                                   std::optional<uint32_t> preferred_rate,
                                                                   uint32_t buffer_frames, OutputStreamRequest request) {
    auto [handshake_sender, handshake] = make_channel<OutputStartupMessage>(0);
    auto [stop_sender, stop_receiver] = make_channel<std::monostate>(kUnboundedChannel);
    auto status = std::make_shared<OutputStatus>();
    auto ended = std::make_shared<std::atomic<bool>>(false);

    OutputWorkerStart start{settings.host,  std::move(handshake_sender), std::move(stop_receiver), output_name,
                            preferred_rate, buffer_frames,               std::move(request),       status};
    auto thread = spawn_named_thread(std::string(kOutputWorkerThreadName),
                                     [start = std::move(start), ended]() mutable {
                                         // Exceptions are swallowed so that the flag below is
                                         // raised on this path as well.
                                         try {
                                             run_output_worker(std::move(start));
                                         } catch (...) {
                                             // Ends without a last word; the opener reports the early exit.
                                         }
                                         ended->store(true, std::memory_order_release);
                                     });
    if (!thread.ok()) {
        return fail(OutputStartFailure{
            AudioStartError::stream("could not spawn output worker: " + thread.error().message), nullptr});
    }
    OutputWorkerThread worker{std::move(*thread), ended};

    StartupOutcome outcome = await_output_startup(handshake, settings.startup_budget);
    // Joining here could block for as long as the worker is stuck in a host call, so the thread
    // goes to the caller instead. Closing the handshake makes the worker's next send or closed()
    // check fail.
    if (outcome.status == Receive::TimedOut) {
        handshake.close();
        return fail(OutputStartFailure{AudioStartError::timed_out(static_cast<uint64_t>(settings.startup_budget.count())),
                                       std::make_shared<OutputWorkerThread>(std::move(worker))});
    }
    // The worker dropped its sender without a final word, for instance after an exception, so it
    // is about to end and the join is short.
    if (outcome.status == Receive::Closed) {
        worker.thread.join();
        return fail(OutputStartFailure{
            AudioStartError::stream("output worker exited before the stream became ready"), nullptr});
    }
    if (auto* failed = std::get_if<output_startup::Failed>(&*outcome.message)) {
        worker.thread.join();
        return fail(OutputStartFailure{std::move(failed->error), nullptr});
    }
    // With Failed ruled out this must be Ready, as std::get throws on another kind;
    // await_output_startup therefore has to keep the progress messages to itself.
    return OutputWorkerHandle{std::move(stop_sender), std::get<output_startup::Ready>(*outcome.message).info,
                              std::move(status), std::move(worker)};
}

void close_output_worker(OutputWorkerHandle& handle) {
    // The result is not needed: a worker that has already ended is joined just the same.
    handle.stop.try_send(std::monostate{});
    // After a join the thread is no longer joinable, which lets a second call pass through.
    if (handle.worker.thread.joinable()) handle.worker.thread.join();
}

}  // namespace veltrane
