#pragma once
// The audio I/O worker: the thread "Veltrane I/O" that lists devices, opens a route for every playback
// session, watches it every tick for failures, capture glitches and output underruns, tells stderr of
// underruns and of audio without real-time priority, wakes the user interface while the transport plays,
// and closes the route when the session ends or goes stale.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/channel/channel.h"
#include "engine/api/wake_handle.h"
#include "engine/devices/audio_diagnostics.h"
#include "engine/devices/io_messages.h"
#include "engine/devices/output_startup.h"
#include "platform/audio/audio_host.h"
#include "platform/threads/audio_thread_priority.h"

namespace veltrane {

inline constexpr std::string_view kIoWorkerThreadName = "Veltrane I/O";
inline constexpr std::size_t kIoCommandCapacity = 4;
inline constexpr std::size_t kIoEventCapacity = 16;

// Waits at most `timeout` for the next command. Tests put a scripted clock here to count ticks.
using IoCommandWait =
    std::function<Receive(Receiver<IoCommand>& commands, std::chrono::milliseconds timeout, std::optional<IoCommand>& command)>;

struct IoWorkerSettings {
    std::shared_ptr<AudioHost> host;
    std::chrono::milliseconds idle_wait{60'000};  // no route open
    std::chrono::milliseconds tick{28};           // a route open
    std::chrono::milliseconds startup_budget = kOutputStartupBudget;
    IoCommandWait wait;  // empty: the command channel's own timed receive
    // Wakes the user interface at the ticks while the transport plays, which bring new analysis only; none:
    // the worker's own wake, as for its events.
    std::optional<WakeHandle> analysis_wake;
    DiagnosticSink diagnostics = write_diagnostic_to_stderr;
    PriorityRefusal* priority_refusals = &priority_refusal();  // the process's own; tests give theirs
};

using GenerationCell = std::shared_ptr<std::atomic<uint64_t>>;

// Answers whether the open session's transport plays.
using TransportWatch = std::function<bool()>;
TransportWatch watch_transport(const RenderLinkReader& link);

// Input names in the host's order; a name that cannot be read or was already listed is skipped.
std::vector<std::string> list_input_devices(AudioHost& host);
// The default output's name first, then the other output names in ascending byte order, each once.
std::vector<std::string> list_output_devices(AudioHost& host);

// The thread body; returns once the application has dropped its command sender and the route is closed.
void run_audio_io_worker(Receiver<IoCommand> commands, Sender<IoEvent> events, GenerationCell generation,
                         WakeHandle wake, IoWorkerSettings settings);

}  // namespace veltrane
