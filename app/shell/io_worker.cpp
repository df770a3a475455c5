/*
 * Owns the application's end of the audio thread: it queues commands, takes events and keeps the
 * writer half of the current session's render link. A session is current only after its start
 * command was queued. The generation counter is shared with the worker and stamped on each
 * request, which lets events of earlier sessions be told apart and dropped.
 */
#include "app/shell/io_worker.h"

#include <utility>


namespace veltrane {

IoWorker::IoWorker(Sender<IoCommand> commands, Receiver<IoEvent> events, GenerationCell generation,
                   std::thread thread)
    : commands_(std::move(commands)),
      events_(std::move(events)),
      generation_(std::move(generation)),
      thread_(std::move(thread)) {}

// The optionals are exchanged with nullopt because a moved-from optional still holds a value:
// `other` would count as running and send a stop when destroyed. The generation is copied so that
// `other.generation()` still has a counter to read.
IoWorker::IoWorker(IoWorker&& other) noexcept
    : commands_(std::exchange(other.commands_, std::nullopt)),
      events_(std::exchange(other.events_, std::nullopt)),
      generation_(other.generation_),
      session_(std::exchange(other.session_, std::nullopt)),
      thread_(std::move(other.thread_)) {}

IoWorker& IoWorker::operator=(IoWorker&& other) noexcept {
    if (this == &other) return *this;
    // The old thread must be joined first: assigning over a joinable std::thread ends the program.
    shut_down();
    commands_ = std::exchange(other.commands_, std::nullopt);
    events_ = std::exchange(other.events_, std::nullopt);
    generation_ = other.generation_;
    // `emplace` needs only move construction, not assignment, of the session's parts.
    if (other.session_) session_.emplace(std::move(*other.session_));
    other.session_.reset();
    thread_ = std::move(other.thread_);
    return *this;
}

IoWorker::~IoWorker() { shut_down(); }

// The order matters. The stop goes out while the command queue is still open, and the join comes
// last, since a worker blocked on a full event queue returns only once that queue is closed.
void IoWorker::shut_down() {
    if (running()) stop_playback(*this);
    events_.reset();
    commands_.reset();
    if (thread_.joinable()) thread_.join();
}

void IoWorker::end_session() {
    if (!session_) return;
    // Clears the flag in the shared link before the writer goes, so the side holding the reader
    // can see the end without waiting for a command.
    session_->writer.transport().playing.store(0, std::memory_order_release);
    session_.reset();
}

Result<IoWorker, ThreadStartError> spawn_io_worker(WakeHandle wake, IoWorkerSettings settings) {
    // Starts at 1 because 0 marks events that belong to no session.
    auto generation = std::make_shared<std::atomic<uint64_t>>(1);
    auto [command_sender, command_receiver] = make_channel<IoCommand>(kIoCommandCapacity);
    auto [event_sender, event_receiver] = make_channel<IoEvent>(kIoEventCapacity);
    auto thread = spawn_named_thread(
        std::string(kIoWorkerThreadName),
        [commands = std::move(command_receiver), events = std::move(event_sender), generation,
         wake = std::move(wake), settings = std::move(settings)]() mutable {
            // An exception leaving a thread's function would end the program.
            try {
                run_audio_io_worker(std::move(commands), std::move(events), std::move(generation), std::move(wake),
                                    std::move(settings));
            } catch (...) {
                // The queues close with the worker; the application sees every later command refused.
            }
        });
    if (!thread.ok()) return fail(thread.error());
    return IoWorker(std::move(command_sender), std::move(event_receiver), std::move(generation), std::move(*thread));
}

uint8_t send_io_command(IoWorker& worker, IoCommand command) {
    if (!worker.running()) return code_of(EngineError::Busy);
    return worker.commands_->try_send(std::move(command)) == TrySend::Sent ? kSuccessCode
                                                                           : code_of(EngineError::Busy);
}

uint8_t start_playback_session(IoWorker& worker, const Route& route, SharedTrack track,
                               const RenderSettings& settings, std::shared_ptr<AnalysisTaps> taps, float start) {
    auto [writer, reader] = create_render_link(settings, start);
    worker.end_session();
    // `fetch_add` returns the old value, hence the + 1: a counter at 4 moves to 5 and the request
    // carries 5.
    const uint64_t generation = worker.generation_->fetch_add(1, std::memory_order_acq_rel) + 1;
    // Read before `track` is moved into the request below.
    const bool live_input = track == nullptr;
    auto request = std::make_unique<PlaybackRequest>(
        PlaybackRequest{route, std::move(reader), std::move(taps), generation, std::move(track)});
    const uint8_t status = send_io_command(worker, IoCommand::start_playback(std::move(request)));
    // When the command is refused the new writer is dropped, but the previous session has already
    // ended, so no session is left.
    if (status == kSuccessCode) worker.session_.emplace(PlaybackSession{std::move(writer), live_input});
    return status;
}

uint8_t stop_playback(IoWorker& worker) {
    worker.end_session();
    worker.generation_->fetch_add(1, std::memory_order_acq_rel);
    return send_io_command(worker, IoCommand::stop_playback());
}

std::optional<IoEvent> try_recv_io_event(IoWorker& worker) {
    if (!worker.events_) return std::nullopt;
    while (std::optional<IoEvent> event = worker.events_->try_receive()) {
        // With the current generation at 5, an event of 4 is skipped, while one of 5 or 0 is
        // returned.
        if (event->generation != 0 && event->generation != worker.generation()) continue;
        // Reached only by events that passed the check above, so a late failure of an old session
        // cannot end the new one.
        if (std::holds_alternative<io_event::StreamFailed>(event->content)) worker.end_session();
        return event;
    }
    return std::nullopt;
}

}  // namespace veltrane
