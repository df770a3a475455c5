/*
 * Turns the last frame's cost into a start time.
 */
#include "toolkit/shell/analysis_pacing.h"

namespace veltrane::toolkit::shell {

PacingClock::time_point analysis_frame_due(PacingClock::time_point last_frame_at,
                                           PacingClock::duration last_frame_cost) {
    // The limit is 4,166,666 ns; a 5 ms frame puts the next one 33,333,334 ns after its start.
    if (last_frame_cost <= kDisplayTick / 4) return last_frame_at;
    return last_frame_at + std::chrono::duration_cast<PacingClock::duration>(2 * kDisplayTick);
}

}  // namespace veltrane::toolkit::shell
