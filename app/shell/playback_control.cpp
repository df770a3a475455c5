#include "app/shell/playback_control.h"

#include <bit>

#include "app/state/route_persistence.h"

namespace veltrane {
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

void reset_meters(PlaybackControl& control) {
    control.live_view.current_meters = MeterSnapshot{};
    control.live_view.trace_history.clear();
    control.taps->loudness_reset_request.store(true, std::memory_order_release);
}

}  // namespace veltrane
