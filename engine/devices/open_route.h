#pragma once
// An open audio route: the output worker with its running stream and, for live input, the capture stream
// and the ring between the two. Opened and closed only by the audio I/O worker.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/result.h"
#include "engine/devices/capture_ring.h"
#include "engine/devices/output_worker.h"
#include "engine/devices/route.h"
#include "platform/audio/audio_host.h"

namespace veltrane {

inline constexpr uint32_t kRouteMinFrames = 64;
inline constexpr uint32_t kRouteMaxFrames = 4096;
inline constexpr uint64_t kLiveInputLatencyFrames = 256;

struct OpenRoute {
    OutputWorkerHandle output;
    std::unique_ptr<AudioStream> capture;   // live input only
    std::shared_ptr<CaptureRing> ring;      // live input only
};

struct RouteOpenFailure {
    uint8_t code = 0;  // an EngineError code
    std::shared_ptr<OutputWorkerThread> still_running;  // an output worker that outlived its start-up budget
};

// Starts the output (and, without a track, the capture at the output's rate) for one session.
Result<OpenRoute, RouteOpenFailure> open_audio_route(const OutputWorkerSettings& settings, const Route& route,
                                                     RenderLinkReader link, std::shared_ptr<AnalysisTaps> taps,
                                                     SharedTrack track);

// 14 when the capture failed, else 13 when the output reports a failure, else 16.
uint8_t poll_open_route(const OpenRoute& route);

// Output first (its callbacks end and the renderer goes with its stream), then the capture, then the ring.
void close_audio_route(OpenRoute& route);

}  // namespace veltrane
