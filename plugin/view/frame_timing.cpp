/*
 * Turns the repaint delay a UI pass asks for into a deadline, and the time left until it into the
 * render thread's next wait.
 */
#include "plugin/view/frame_timing.h"

#include <algorithm>

namespace veltrane::plugin {

std::optional<toolkit::RepaintDelay> earliest_repaint_delay(toolkit::RepaintDelay pass_delay) noexcept {
    if (pass_delay == toolkit::kNoRepaint) return std::nullopt;
    return std::max(pass_delay, toolkit::RepaintDelay::zero());
}

std::optional<FrameInstant> repaint_deadline_after(FrameInstant now, std::optional<toolkit::RepaintDelay> delay) noexcept {
    if (!delay) return std::nullopt;
    const auto room = FrameInstant::max() - now;
    // Compared before adding, because the sum itself would overflow the clock's signed count.
    if (*delay > std::chrono::duration_cast<toolkit::RepaintDelay>(room)) return std::nullopt;
    return now + std::chrono::duration_cast<FrameDuration>(*delay);
}

std::uint32_t surface_wait_milliseconds(bool drew, FrameDuration since_iteration_start,
                                        std::optional<FrameDuration> until_deadline) noexcept {
    const FrameDuration zero = FrameDuration::zero();
    const std::optional<FrameDuration> left =
        until_deadline ? std::optional(std::max(*until_deadline, zero)) : std::nullopt;
    FrameDuration wait;
    if (drew) {
        // With 5 ms spent, 11 remain: a deadline in 3 ms still waits 11, one in 20 waits 20, and
        // one in 40 is cut to 25.
        const FrameDuration budget = std::max(kFrameBudget - since_iteration_start, zero);
        wait = left ? std::min(std::max(budget, *left), kIdlePoll) : budget;
    } else {
        wait = left ? std::min(*left, kIdlePoll) : kIdlePoll;
    }
    if (wait <= zero) return 0;
    const auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
    // The cast drops fractions, so 0.4 ms becomes 0 and is raised to 1; otherwise the loop would
    // spin until the deadline.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(whole, 1, 100));
}

}  // namespace veltrane::plugin
