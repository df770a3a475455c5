#pragma once
// The application's handle on the audio I/O worker ("Veltrane I/O"): the command and event queues, the
// shared session generation and the current playback session's user-interface half. Every start and stop
// moves the generation on, so a late start or a late event of an ended session is recognised and ignored.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "core/channel/channel.h"
#include "engine/api/wake_handle.h"
#include "engine/devices/audio_io_worker.h"
#include "engine/devices/io_messages.h"
#include "platform/threads/named_thread.h"

namespace veltrane {

// The UI half of the session the worker plays.
struct PlaybackSession {
    RenderLinkWriter writer;
    bool live_input = false;
    bool stream_running = false;  // the worker said the session's stream started
};

class IoWorker {
public:
    // Not running: every command is refused.
    IoWorker() = default;
    // Running on the given queues; `generation` is shared with whoever serves them.
    IoWorker(Sender<IoCommand> commands, Receiver<IoEvent> events, GenerationCell generation, std::thread thread);
    IoWorker(IoWorker&& other) noexcept;
    // Shuts down the worker this handle had, then takes the other's.
    IoWorker& operator=(IoWorker&& other) noexcept;
    // Stops playback, closes both queues (a worker blocked on a full event queue is let go) and joins.
    ~IoWorker();

    bool running() const { return commands_.has_value(); }
    uint64_t generation() const { return generation_->load(std::memory_order_acquire); }
    const std::optional<PlaybackSession>& session() const { return session_; }
    std::optional<PlaybackSession>& session() { return session_; }

private:
    friend uint8_t send_io_command(IoWorker& worker, IoCommand command);
    friend uint8_t start_playback_session(IoWorker& worker, const Route& route, SharedTrack track,
                                          const RenderSettings& settings, std::shared_ptr<AnalysisTaps> taps,
                                          float start);
    friend uint8_t stop_playback(IoWorker& worker);
    friend std::optional<IoEvent> try_recv_io_event(IoWorker& worker);

    void end_session();
    void shut_down();

    std::optional<Sender<IoCommand>> commands_;
    std::optional<Receiver<IoEvent>> events_;
    GenerationCell generation_ = std::make_shared<std::atomic<uint64_t>>(1);
    std::optional<PlaybackSession> session_;
    std::thread thread_;
};

// Starts the thread "Veltrane I/O"; the error when the system refuses the thread.
Result<IoWorker, ThreadStartError> spawn_io_worker(WakeHandle wake, IoWorkerSettings settings);

// Never waits: 16 when queued, 15 when the queue is full or the worker is not running (the command, with
// any request it carries, is dropped).
uint8_t send_io_command(IoWorker& worker, IoCommand command);

// Ends the current session, moves the generation on and asks the worker to play `track` (none: live input)
// from `start`. On 16 the new session is current; otherwise its link is dropped and 15 returned.
uint8_t start_playback_session(IoWorker& worker, const Route& route, SharedTrack track,
                               const RenderSettings& settings, std::shared_ptr<AnalysisTaps> taps, float start);

// Ends the current session, moves the generation on and tells the worker to close its route.
uint8_t stop_playback(IoWorker& worker);

// The next event of the current generation (or of none), skipping stale ones; never waits. A failure ends
// the current session.
std::optional<IoEvent> try_recv_io_event(IoWorker& worker);

}  // namespace veltrane
