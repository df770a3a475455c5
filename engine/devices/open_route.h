#pragma once
// An open audio route: the output worker with its running stream and, for live input, the capture stream
// and the ring between the two. Opened and closed only by the audio I/O worker.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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
    std::string input_device;               // live input only: the route's input name, or the default's
};

// Why a route could not open or stopped working, for the technical details: the device and the host's,
// or the engine's, words.
struct RouteFailure {
    EngineError error = EngineError::Device;
    std::string device;  // the device as the route names it; "default output" or "default input" without a name
    std::string cause;
};

struct RouteOpenFailure {
    RouteFailure failure;
    std::shared_ptr<OutputWorkerThread> still_running;  // an output worker that outlived its start-up budget
};

// Starts the output (and, without a track, the capture at the output's rate) for one session.
Result<OpenRoute, RouteOpenFailure> open_audio_route(const OutputWorkerSettings& settings, const Route& route,
                                                     RenderLinkReader link, std::shared_ptr<AnalysisTaps> taps,
                                                     SharedTrack track);

// Input when the capture failed, else Device when the output reports a failure, else none.
std::optional<RouteFailure> route_failure(const OpenRoute& route);

// Output first (its callbacks end and the renderer goes with its stream), then the capture, then the ring.
void close_audio_route(OpenRoute& route);

}  // namespace veltrane
