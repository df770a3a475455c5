/*
 * Opens, checks and closes the streams of one session. The presence of a track decides the shape:
 * with one, only the output worker runs; without one, a ring is created first, its reader goes
 * into the output request, and the capture stream that fills it is opened last. A failure comes
 * back with the device and cause to report.
 */
#include "engine/devices/open_route.h"

#include <algorithm>
#include <utility>

#include "engine/devices/capture_stream.h"

namespace veltrane {

Result<OpenRoute, RouteOpenFailure> open_audio_route(const OutputWorkerSettings& settings, const Route& route,
                                                     RenderLinkReader link, std::shared_ptr<AnalysisTaps> taps,
                                                     SharedTrack track) {
    // A request for 0 frames becomes 64 and one for 10000 becomes 4096.
    const uint32_t frames = std::clamp(route.frames, kRouteMinFrames, kRouteMaxFrames);
    std::optional<uint32_t> preferred_rate;
    if (track) preferred_rate = track->rate();

    std::shared_ptr<CaptureRing> ring;
    std::optional<LiveInputReader> live_input;
    if (!track) {
        ring = create_capture_ring();
        live_input = create_live_input_reader(ring);
        // This is a starting value; the output callback overwrites it with its real frame count
        // before each read.
        live_input->requested_latency = kLiveInputLatencyFrames;
    }
    OutputStreamRequest request{std::move(link), std::move(live_input), std::move(taps), std::move(track)};
    // The output must be running before the capture opens, because the capture uses the rate the
    // output settled on.
    auto output = spawn_output_worker(settings, route.output, preferred_rate, frames, std::move(request));
    if (!output.ok()) {
        const OutputStartFailure& failure = output.error();
        return fail(RouteOpenFailure{{output_start_error_code(failure.error), route.output.value_or("default output"),
                                      output_start_error_text(failure.error)},
                                     failure.still_running});
    }
    OpenRoute open{std::move(*output), nullptr, ring, route.input.value_or("default input")};
    if (ring) {
        auto capture = open_capture_stream(*settings.host, ring, route.input, open.output.info.sample_rate);
        if (!capture.ok()) {
            // The output is already running, so it is closed before the failure is returned.
            // Closing leaves input_device untouched, which the next line still reads.
            close_audio_route(open);
            return fail(RouteOpenFailure{{capture.error().error, open.input_device, capture.error().cause}, nullptr});
        }
        open.capture = std::move(*capture);
    }
    return open;
}

std::optional<RouteFailure> route_failure(const OpenRoute& route) {
    // The ring is null when a track plays, so the capture check is skipped then.
    if (route.ring && route.ring->failed.load(std::memory_order_acquire)) {
        return RouteFailure{EngineError::Input, route.input_device, "the input stream reported an error"};
    }
    if (std::optional<std::string> failure = output_failure_text(*route.output.status)) {
        return RouteFailure{EngineError::Device, route.output.info.device_name, std::move(*failure)};
    }
    return std::nullopt;
}

void close_audio_route(OpenRoute& route) {
    close_output_worker(route.output);
    // route_failure dereferences this status, so it must not be called on a route that has been
    // closed.
    route.output.status.reset();
    route.capture.reset();
    route.ring.reset();
}

}  // namespace veltrane
