#pragma once
// The output worker: the thread "audio-core output worker" that builds, starts and keeps the output stream
// of one route, and drops it when told to stop. The route opener spawns it and waits for its stream to run.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "base/result.h"
#include "core/channel/channel.h"
#include "engine/analysis/analysis_taps.h"
#include "engine/devices/live_input_reader.h"
#include "engine/devices/output_startup.h"
#include "engine/devices/output_status.h"
#include "engine/playback/render_link.h"
#include "engine/tracks/track.h"
#include "platform/audio/audio_host.h"

namespace veltrane {

inline constexpr std::string_view kOutputWorkerThreadName = "audio-core output worker";

// What the renderer of the stream is made from.
struct OutputStreamRequest {
    RenderLinkReader link;
    std::optional<LiveInputReader> live_input;  // present when the session plays live input
    std::shared_ptr<AnalysisTaps> taps;
    SharedTrack track;                          // at its own rate; converted to the device's by the worker
};

struct OutputWorkerSettings {
    std::shared_ptr<AudioHost> host;
    std::chrono::milliseconds startup_budget = kOutputStartupBudget;
};

// The worker's thread with the flag it raises as its very last step, so its owner can join it without
// waiting once the flag is up.
struct OutputWorkerThread {
    std::thread thread;
    std::shared_ptr<const std::atomic<bool>> ended;

    bool has_ended() const { return ended->load(std::memory_order_acquire); }
};

struct OutputWorkerHandle {
    Sender<std::monostate> stop;
    StreamInfo info;
    std::shared_ptr<OutputStatus> status;
    OutputWorkerThread worker;
};

struct OutputStartFailure {
    OutputStartError error;
    // A worker still running after the budget was spent: it has been told that nobody waits any more and
    // ends at its next step without starting its stream. Its owner joins it once it has ended.
    std::shared_ptr<OutputWorkerThread> still_running;
};

// Starts the worker and waits (within the settings' budget, paused while it prepares) until its stream
// runs or start-up fails.
Result<OutputWorkerHandle, OutputStartFailure> spawn_output_worker(const OutputWorkerSettings& settings,
                                                                   const std::optional<std::string>& output_name,
                                                                   std::optional<uint32_t> preferred_rate,
                                                                   uint32_t buffer_frames, OutputStreamRequest request);

// Tells the worker to stop and waits for its thread to end: its stream is dropped by then.
void close_output_worker(OutputWorkerHandle& handle);

}  // namespace veltrane
