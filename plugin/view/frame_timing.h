#pragma once
// When an editor surface draws and how long its render thread sleeps between looks at its input.

#include <chrono>
#include <cstdint>
#include <optional>

#include "toolkit/repaint_signal.h"

namespace veltrane::plugin {

using FrameInstant = std::chrono::steady_clock::time_point;
using FrameDuration = std::chrono::steady_clock::duration;

// The frame budget: at most one frame per 16 ms.
inline constexpr FrameDuration kFrameBudget = std::chrono::milliseconds(16);
// An idle surface still looks at commands and input this often.
inline constexpr FrameDuration kIdlePoll = std::chrono::milliseconds(25);

// The smallest repaint delay the pass asked for; none when it asked for no repaint.
std::optional<toolkit::RepaintDelay> earliest_repaint_delay(toolkit::RepaintDelay pass_delay) noexcept;

// now + delay; none without a delay or when the sum overflows.
std::optional<FrameInstant> repaint_deadline_after(FrameInstant now, std::optional<toolkit::RepaintDelay> delay) noexcept;

// The milliseconds to wait before the next iteration, 0 for none (then 1 to 100). After a drawn frame the
// rest of the frame budget, or the time until the deadline when that is longer, at most 25 ms; after an
// iteration without a frame the time until the deadline, at most 25 ms.
std::uint32_t surface_wait_milliseconds(bool drew, FrameDuration since_iteration_start,
                                        std::optional<FrameDuration> until_deadline) noexcept;

}  // namespace veltrane::plugin
