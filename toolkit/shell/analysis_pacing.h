#pragma once
// When the loop draws a frame that only shows new analysis (meters, scopes and spectra moved; no input, no
// edit, no animation of the page's own): at once while frames are cheap, else on every second display tick,
// 30 frames a second, as meters in most audio tools move. Input and edits still draw on the next tick.

#include <chrono>

namespace veltrane::toolkit::shell {

using PacingClock = std::chrono::steady_clock;

// The display's tick, sixty frames a second.
inline constexpr std::chrono::nanoseconds kDisplayTick{16'666'667};

// The earliest time a frame that only shows new analysis may start, given when the last frame started and
// how long it took: analysis alone skips every other tick once a frame costs more than a quarter of one.
PacingClock::time_point analysis_frame_due(PacingClock::time_point last_frame_at, PacingClock::duration last_frame_cost);

}  // namespace veltrane::toolkit::shell
