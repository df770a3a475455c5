/*
 * Settles the route used at start-up and answers or resets a few parts of the playback state for
 * the rest of the shell.
 */
#include "app/shell/playback_control.h"

#include <bit>

#include "app/state/route_persistence.h"

namespace veltrane {
Route normalize_route(Route route) {
    // Zero and 96 both end as 512: zero is below the range, 96 is inside it but has two bits set.
    if (route.frames < 64 || route.frames > 2048 || !std::has_single_bit(route.frames)) route.frames = 512;
    return route;
}

Route startup_route(PersistedMemory& memory) { return normalize_route(persisted_route(memory).value_or(Route{})); }

bool stream_runs(const PlaybackControl& control) {
    const std::optional<PlaybackSession>& session = control.worker.session();
    return session && session->stream_running;
}

void reset_meters(PlaybackControl& control) {
    control.live_view.current_meters = MeterSnapshot{};
    control.live_view.trace_history.clear();
    control.taps->loudness_reset_request.store(true, std::memory_order_release);
}

}  // namespace veltrane
