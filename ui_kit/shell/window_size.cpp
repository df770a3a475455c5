/*
 * Fits the window to the monitor at launch and the zoom to the window afterwards.
 * apply_window_size_limits works only in the earliest frames: it computes fitted limits, marks the
 * run and sends size commands, through shrink_window when the window has to get smaller.
 * fit_content_zoom measures the content area and lets content_zoom_step choose the zoom from a
 * persisted pair of base and applied zoom. Lengths are multiplied by the current zoom before they
 * are compared and divided by it again before they are sent.
 */
#include "ui_kit/shell/window_size.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace veltrane::ui_kit {
namespace {

using toolkit::Vec2;
using toolkit::WidgetId;
namespace command = toolkit::viewport_command;

constexpr float kZoomTolerance = 0.0001f;

// Finiteness is tested first, so the comparison with zero never sees a value that is not a number.
bool finite_positive(Vec2 size) {
    return std::isfinite(size.x) && std::isfinite(size.y) && std::min(size.x, size.y) > 0.0f;
}

// The inner size of the window in points at the current zoom: its inner rectangle when the shell knows
// it, else the drawable area.
Vec2 inner_size(toolkit::Context& ctx) {
    const toolkit::ViewportInfo& viewport = ctx.viewport();
    return viewport.inner_rect ? viewport.inner_rect->size() : ctx.input().screen_rect().size();
}

// A stored pair is only believed when both zooms are ones the toolkit could be at.
std::optional<std::pair<float, float>> stored_zoom_pair(toolkit::Context& ctx) {
    const auto pair = ctx.memory().read_persisted<std::pair<float, float>>(WidgetId::from_text(kContentZoomMemoryKey));
    const auto valid = [](float zoom) {
        return std::isfinite(zoom) && zoom >= toolkit::kMinZoomFactor && zoom <= toolkit::kMaxZoomFactor;
    };
    if (!pair || !valid(pair->first) || !valid(pair->second)) return std::nullopt;
    return pair;
}

// Sends the inner size T and a position that keeps the window's centre, or centres it on the monitor
// when the window sits at the desktop's origin.
void shrink_window(toolkit::Context& ctx, Vec2 window, Vec2 monitor, const WindowSizeLimits& fitted, float zoom) {
    // Taking the smaller value on each axis means this can only shrink the window. A change below
    // one point on both axes sends nothing.
    const Vec2 target{std::min(window.x, fitted.launch_width), std::min(window.y, fitted.launch_height)};
    if (std::max(window.x - target.x, window.y - target.y) < 1.0f) return;
    ctx.send_viewport_command(command::InnerSize{target * (1.0f / zoom)});
    const auto& outer = ctx.viewport().outer_rect;
    // Without a known outer rectangle the new size still goes out, but no position does.
    if (!outer) return;
    const Vec2 top_left = outer->min * zoom;
    // Half of the lost size is added to the corner: 1180 × 760 at (100, 50), shrunk to 1000 × 700,
    // moves to (190, 80) and keeps its centre.
    const Vec2 position = top_left == Vec2{0.0f, 0.0f} ? (monitor - target) * 0.5f : top_left + (window - target) * 0.5f;
    ctx.send_viewport_command(command::OuterPosition{position * (1.0f / zoom)});
}

}  // namespace

// The fitted minimum leaves room on the monitor, and the launch size is raised to that minimum if
// its share falls below it. With the program's limits, 1280 × 720 launches at 1126 × 648. On 800 ×
// 600 the minimum drops to 784 × 576, and the shares of 704 and 540 are raised to it.
WindowSizeLimits fit_launch_size(const WindowSizeLimits& limits, float a, float b) {
    if (!finite_positive({a, b})) return limits;
    WindowSizeLimits fitted;
    fitted.min_width = std::min(limits.min_width, std::max(a - 16.0f, 0.0f));
    fitted.min_height = std::min(limits.min_height, std::max(b - 24.0f, 0.0f));
    // fmin: a launch size that is not a number takes the monitor share.
    fitted.launch_width = std::max(std::fmin(limits.launch_width, std::round(a * 0.88f)), fitted.min_width);
    fitted.launch_height = std::max(std::fmin(limits.launch_height, std::round(b * 0.9f)), fitted.min_height);
    return fitted;
}

LaunchSizing mark_launch_size_applied(toolkit::Context& ctx, std::string_view key) {
    const WidgetId persisted = WidgetId::from_text(key);
    const WidgetId this_run = persisted.child("applied");
    toolkit::Memory& memory = ctx.memory();
    // Two marks are kept: one in plain memory for this run, one persisted across runs. A second
    // call in the same run stops here.
    if (memory.find<bool>(this_run) != nullptr) return LaunchSizing::AlreadyRanThisRun;
    memory.write(this_run, true);
    // Has to be read before the next line writes true, or a first launch could never be
    // recognised.
    const bool launched_before = memory.read_persisted<bool>(persisted).value_or(false);
    memory.write_persisted(persisted, true);
    return launched_before ? LaunchSizing::LaunchedBefore : LaunchSizing::FirstLaunch;
}

void apply_window_size_limits(const WindowSizeLimits& limits, toolkit::Context& ctx) {
    const toolkit::ViewportInfo& viewport = ctx.viewport();
    // Returns before the run is marked, so an early frame without a monitor size leaves the work
    // to the next one.
    if (!viewport.monitor_size || !finite_positive(*viewport.monitor_size)) return;
    const float zoom = ctx.zoom_factor();
    const Vec2 monitor = *viewport.monitor_size * zoom;
    const Vec2 window = inner_size(ctx) * zoom;
    const WindowSizeLimits fitted = fit_launch_size(limits, monitor.x, monitor.y);

    if (ctx.frame_number() > 1) return;
    const LaunchSizing sizing = mark_launch_size_applied(ctx, kLaunchSizeMemoryKey);
    if (sizing == LaunchSizing::AlreadyRanThisRun) return;

    // Sent ahead of the maximised and fullscreen test, so the minimum applies in those states too.
    ctx.send_viewport_command(command::MinInnerSize{Vec2{fitted.min_width, fitted.min_height} * (1.0f / zoom)});
    if (viewport.maximized || viewport.fullscreen) return;
    // A window larger than the monitor is shrunk on later launches as well; one point of slack
    // absorbs rounding.
    if (window.x > monitor.x + 1.0f || window.y > monitor.y + 1.0f) {
        shrink_window(ctx, window, monitor, fitted, zoom);
        return;
    }
    const Vec2 launch{std::min(limits.launch_width, monitor.x), std::min(limits.launch_height, monitor.y)};
    // Only a window still within 2 points of the launch size is adjusted; another size is left
    // alone. On a 1280 × 720 monitor, a first launch at 1180 × 720 counts as unchanged and shrinks
    // to 1126 × 648.
    const bool off_launch = std::max(std::abs(window.x - launch.x), std::abs(window.y - launch.y)) >= 2.0f;
    if (off_launch || sizing == LaunchSizing::LaunchedBefore) return;
    shrink_window(ctx, window, monitor, fitted, zoom);
}

float content_zoom_step(toolkit::Context& ctx, float current_zoom, float fitted_zoom) {
    const auto stored = stored_zoom_pair(ctx);
    const auto [base, applied] = stored.value_or(std::pair{current_zoom, current_zoom});
    // If the current zoom is the one applied last, the old base stands; otherwise someone else
    // changed it and it becomes the base. With (1.0, 0.8) stored and 0.8 current, a fit of 0.9
    // gives 0.9, and a fit of 1.3 stops at 1.0.
    const float new_base = std::abs(applied - current_zoom) < kZoomTolerance ? base : current_zoom;
    // Rounds down to steps of 1/200, so 0.873 becomes 0.87. The small addend keeps a product just
    // under a whole number from losing a step.
    const float step = std::max(std::floor(fitted_zoom * 200.0f + 0.001f) / 200.0f, toolkit::kMinZoomFactor);
    const float zoom = std::min(new_base, step);
    // A pair with a not-a-number member never compares equal, so it is replaced.
    if (!stored || stored->first != new_base || stored->second != zoom)
        ctx.memory().write_persisted(WidgetId::from_text(kContentZoomMemoryKey), std::pair{new_base, zoom});
    return zoom;
}

void fit_content_zoom(toolkit::Context& ctx, float dw, float dh) {
    if (!finite_positive({dw, dh})) return;
    const Vec2 content = ctx.input().screen_rect().size();
    if (!std::isfinite(content.x) || !std::isfinite(content.y) || std::min(content.x, content.y) < 64.0f) return;
    if (ctx.viewport().minimized) return;
    // Asks for another frame, so the fitting is reached even if no input arrives.
    if (ctx.frame_number() < 2) {
        ctx.request_repaint();
        return;
    }
    const float zoom = ctx.zoom_factor();
    // Multiplying by the zoom makes the fit independent of it. A 696 × 520 window fits a design of
    // 870 × 520 at 0.8; at that zoom it measures 870 × 650, and the product is 696 × 520 again, so
    // the zoom settles.
    const float fit = std::min(content.x * zoom / dw, content.y * zoom / dh);
    const float zoomed = content_zoom_step(ctx, zoom, fit);
    if (std::abs(zoomed - zoom) >= kZoomTolerance) ctx.set_zoom_factor(zoomed);
}

}  // namespace veltrane::ui_kit
