#pragma once
// Keeps the program's single window usable on any monitor. Each frame, before drawing, the program calls
// `apply_window_size_limits` (minimum size from the monitor; on the first launch, or when the window does
// not fit, a launch size that fits, centred) and then `fit_content_zoom` (the zoom shrinks when the
// window is smaller than the content was designed for and returns, never beyond the user's zoom, when it
// grows again). Sizes are in points at zoom 1 unless said otherwise.

#include <string_view>

#include "toolkit/context.h"

namespace veltrane::ui_kit {

struct WindowSizeLimits {
    float launch_width = 0.0f;
    float launch_height = 0.0f;
    float min_width = 0.0f;
    float min_height = 0.0f;

    friend bool operator==(const WindowSizeLimits&, const WindowSizeLimits&) = default;
};

// The program's window: launched at 1180 × 760, never smaller than 900 × 600; content designed for 870 × 520.
inline constexpr WindowSizeLimits kProgramWindowLimits{1180.0f, 760.0f, 900.0f, 600.0f};
inline constexpr float kDesignContentWidth = 870.0f;
inline constexpr float kDesignContentHeight = 520.0f;

inline constexpr std::string_view kContentZoomMemoryKey = "lumbra.shell.content-zoom";
inline constexpr std::string_view kLaunchSizeMemoryKey = "lumbra.shell.launch-size";

// Sends the minimum inner size and, when due, the launch size and position, in the first two frames only.
void apply_window_size_limits(const WindowSizeLimits& limits, toolkit::Context& ctx);

// The limits fitted to a monitor of a × b points; unchanged for a monitor that is empty or not finite.
WindowSizeLimits fit_launch_size(const WindowSizeLimits& limits, float monitor_width, float monitor_height);

enum class LaunchSizing : int { FirstLaunch = 0, LaunchedBefore = 1, AlreadyRanThisRun = 2 };

// Marks that the launch sizing ran in this run and on this machine; says whether it had run before.
LaunchSizing mark_launch_size_applied(toolkit::Context& ctx, std::string_view key);

// Sets the zoom that fits the content of design size dw × dh into the window, from the third frame on.
void fit_content_zoom(toolkit::Context& ctx, float design_width, float design_height);

// The zoom to apply for a window whose content fits at `fitted`: the fit in steps of 0.005 (at least
// 0.5), never above the base zoom. A zoom changed since the last step becomes the new base.
float content_zoom_step(toolkit::Context& ctx, float current_zoom, float fitted_zoom);

}  // namespace veltrane::ui_kit
