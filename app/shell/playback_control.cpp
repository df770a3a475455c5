#include "app/shell/playback_control.h"

#include <bit>
#include <cmath>

#include "app/state/route_persistence.h"
#include "base/numbers.h"

namespace veltrane {
namespace {

bool plays_live_input(const PlaybackControl& control) {
    return control.worker.session() && control.worker.session()->live_input;
}

void end_live_session(PlaybackControl& control, std::string& status) {
    stop_playback(control.worker);
    control.playing = false;
    control.capture_glitches = 0;
    status = kStatusReady;
}

}  // namespace

Route normalize_route(Route route) {
    if (route.frames < 64 || route.frames > 2048 || !std::has_single_bit(route.frames)) route.frames = 512;
    return route;
}

Route startup_route(PersistedMemory& memory) { return normalize_route(persisted_route(memory).value_or(Route{})); }

void pick_route(PlaybackControl& control, PersistedMemory& memory, const Route& picked) {
    const Route route = normalize_route(picked);
    if (route == control.route) return;
    const bool only_input_changed = route.output == control.route.output && route.frames == control.route.frames;
    store_route(memory, route);
    control.route = route;
    const auto& session = control.worker.session();
    if (session && !(only_input_changed && !session->live_input)) {
        stop_playback(control.worker);
        control.playing = false;
    }
}

void request_device_lists(PlaybackControl& control) {
    if (control.device_lists_pending) return;
    control.device_lists_pending = send_io_command(control.worker, IoCommand::list_devices()) == kSuccessCode;
}

void toggle_playback(PlaybackControl& control, const RenderSettings& settings, std::string& status) {
    if (plays_live_input(control)) {
        stop_transport(control, settings, status);
        return;
    }
    if (!control.worker.running()) return;
    if (auto& session = control.worker.session()) {
        std::atomic<uint8_t>& playing = session->writer.transport().playing;
        const bool now_playing = playing.load(std::memory_order_acquire) == 0;
        playing.store(now_playing ? 1 : 0, std::memory_order_release);
        control.playing = now_playing;
        return;
    }
    if (!control.track) return;
    status = kStatusPreparing;
    const uint8_t sent =
        start_playback_session(control.worker, control.route, control.track, settings, control.taps, control.position);
    control.playing = sent == kSuccessCode;
    if (!control.playing) status = kStatusBusy;
}

void stop_transport(PlaybackControl& control, const RenderSettings& settings, std::string& status) {
    if (plays_live_input(control)) {
        end_live_session(control, status);
        return;
    }
    const float start = settings.selection ? clampf(settings.selection->start, 0.0f, 1.0f) : 0.0f;
    if (auto& session = control.worker.session()) {
        session->writer.transport().playing.store(0, std::memory_order_release);
        if (std::isfinite(start)) session->writer.transport().request_seek(start);
    }
    control.playing = false;
    control.position = std::isfinite(start) ? start : 0.0f;
    status = kStatusReady;
}

void seek_to(PlaybackControl& control, float position, const RenderSettings& settings) {
    if (std::isnan(position)) return;
    const float clamped = clampf(position, 0.0f, 1.0f);
    control.position = clamped;
    if (auto& session = control.worker.session()) {
        publish_render_settings(session->writer, settings);
        session->writer.transport().request_seek(clamped);
    }
}

void reset_meters(PlaybackControl& control) {
    control.live_view.current_meters = MeterSnapshot{};
    control.live_view.trace_history.clear();
    control.taps->loudness_reset_request.store(true, std::memory_order_release);
}

void poll_io_events(PlaybackControl& control, std::string& status) {
    while (std::optional<IoEvent> event = try_recv_io_event(control.worker)) {
        if (const auto* started = std::get_if<io_event::StreamStarted>(&event->content)) {
            control.device_rate = started->sample_rate;
            status = plays_live_input(control) ? kStatusLiveInput : kStatusReady;
            control.capture_glitches = 0;
        } else if (const auto* failed = std::get_if<io_event::StreamFailed>(&event->content)) {
            control.playing = false;
            status = failed->code == code_of(EngineError::Busy) ? kStatusBusy : kStatusDeviceUnavailable;
        } else if (const auto* glitches = std::get_if<io_event::CaptureGlitches>(&event->content)) {
            control.capture_glitches = glitches->count;
        } else if (auto* lists = std::get_if<io_event::DeviceList>(&event->content)) {
            control.input_devices = std::move(lists->inputs);
            control.output_devices = std::move(lists->outputs);
            control.device_lists_pending = false;
            control.device_lists_received = true;
        }
    }
}

void publish_frame_settings(PlaybackControl& control, const RenderSettings& settings) {
    const bool live = plays_live_input(control);
    if (auto& session = control.worker.session()) {
        publish_render_settings(session->writer, settings);
        const TransportState& transport = session->writer.transport();
        control.playing = transport.playing.load(std::memory_order_acquire) != 0;
        if (!live) control.position = transport.playhead.load(std::memory_order_acquire);
    }
    set_live_analysis_mode(control.live_view, live || control.keep_live_for_analysis ? 1 : 0);
    drain_live_analysis(control.live_view, *control.taps);
}

}  // namespace veltrane
