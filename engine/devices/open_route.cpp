#include "engine/devices/open_route.h"

#include <algorithm>
#include <utility>

#include "engine/devices/capture_stream.h"

namespace veltrane {

Result<OpenRoute, RouteOpenFailure> open_audio_route(const OutputWorkerSettings& settings, const Route& route,
                                                     RenderLinkReader link, std::shared_ptr<AnalysisTaps> taps,
                                                     SharedTrack track) {
    const uint32_t frames = std::clamp(route.frames, kRouteMinFrames, kRouteMaxFrames);
    std::optional<uint32_t> preferred_rate;
    if (track) preferred_rate = track->rate();

    std::shared_ptr<CaptureRing> ring;
    std::optional<LiveInputReader> live_input;
    if (!track) {
        ring = create_capture_ring();
        live_input = create_live_input_reader(ring);
        live_input->requested_latency = kLiveInputLatencyFrames;
    }
    OutputStreamRequest request{std::move(link), std::move(live_input), std::move(taps), std::move(track)};
    auto output = spawn_output_worker(settings, route.output, preferred_rate, frames, std::move(request));
    if (!output.ok()) {
        const OutputStartFailure& failure = output.error();
        return fail(RouteOpenFailure{code_of(output_start_error_code(failure.error)), failure.still_running});
    }
    OpenRoute open{std::move(*output), nullptr, ring};
    if (ring) {
        auto capture = open_capture_stream(*settings.host, ring, route.input, open.output.info.sample_rate);
        if (!capture.ok()) {
            close_audio_route(open);
            return fail(RouteOpenFailure{code_of(capture.error()), nullptr});
        }
        open.capture = std::move(*capture);
    }
    return open;
}

uint8_t poll_open_route(const OpenRoute& route) {
    if (route.ring && route.ring->failed.load(std::memory_order_acquire)) return code_of(EngineError::Input);
    if (output_status_message(route.output.status->byte.load(std::memory_order_acquire))) {
        return code_of(EngineError::Device);
    }
    return kSuccessCode;
}

void close_audio_route(OpenRoute& route) {
    close_output_worker(route.output);
    route.output.status.reset();
    route.capture.reset();
    route.ring.reset();
}

}  // namespace veltrane
