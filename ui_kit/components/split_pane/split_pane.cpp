/*
 * Divides a region into a primary pane, a handle and a secondary pane, and keeps the primary size
 * within limits. A frame starts in begin, which clamps the size, senses the handle where that size
 * puts it, applies the drag and lays the rectangles out again. The content runs next, and finish
 * paints the handle after it. The remembered variant wraps this in load_size and store_size, whose
 * id must be derived as begin derives its base.
 */
#include "ui_kit/components/split_pane/split_pane.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "base/numbers.h"
#include "toolkit/ui/focus.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {

using toolkit::Rect;
using toolkit::WidgetId;

SplitLimits split_limits(float room, float min_primary, float min_secondary) {
    SplitLimits limits;
    // With room 992 and minimums 178 and 660 the range is 178 to 332; with room 292 both limits
    // become 292 × 178 / 838, about 62.02.
    if (room >= min_primary + min_secondary) {
        limits.min = min_primary;
        const float rest = room - min_secondary;
        // Infinite room less an infinite minimum is not a number; the range then shrinks to
        // min_primary.
        limits.max = std::isnan(rest) ? min_primary : std::max(min_primary, rest);
    } else {
        const double share = static_cast<double>(room) * min_primary / (static_cast<double>(min_primary) + min_secondary);
        limits.min = limits.max = static_cast<float>(share);
    }
    // A NaN minimum fails the comparison above, makes the share NaN and so fails this check too.
    VELTRANE_CHECK_MSG(limits.min <= limits.max, "split pane minimums must be numbers");
    return limits;
}

// The three rectangles share edges and fill the pane. For Right with x from 0 to 1000, s 218 and d
// 8: secondary 0 to 774, handle 774 to 782, primary 782 to 1000.
SplitRects split_rects(const Rect& pane, SplitSide side, float s, float d) {
    const float x0 = pane.min.x, y0 = pane.min.y, x1 = pane.max.x, y1 = pane.max.y;
    switch (side) {
        case SplitSide::Left:
            return {{{x0, y0}, {x0 + s, y1}}, {{x0 + s, y0}, {x0 + s + d, y1}}, {{x0 + s + d, y0}, {x1, y1}}};
        case SplitSide::Right:
            return {{{x1 - s, y0}, {x1, y1}}, {{x1 - s - d, y0}, {x1 - s, y1}}, {{x0, y0}, {x1 - s - d, y1}}};
        case SplitSide::Top:
            return {{{x0, y0}, {x1, y0 + s}}, {{x0, y0 + s}, {x1, y0 + s + d}}, {{x0, y0 + s + d}, {x1, y1}}};
        case SplitSide::Bottom:
            return {{{x0, y1 - s}, {x1, y1}}, {{x0, y1 - s - d}, {x1, y1 - s}}, {{x0, y0}, {x1, y1 - s - d}}};
    }
    return {pane, pane, pane};
}

namespace split_pane_detail {

SplitFrame begin(toolkit::Ui& region, const SplitPaneOptions& options, float& size) {
    SplitFrame layout;
    layout.base = region.id().child_number(options.id.value());
    const toolkit::Vec2 available = region.available_size();
    const Rect pane = region.allocate_space({std::max(available.x, 0.0f), std::max(available.y, 0.0f)});
    const float extent = split_along_x(options.side) ? pane.width() : pane.height();
    // A pane of 5 points is all handle, which leaves room 0 instead of a negative value.
    const float divider = std::min(extent, kSplitHandleWidth);
    const SplitLimits limits = split_limits(extent - divider, options.min_primary, options.min_secondary);
    // A NaN or infinite size means the default. The result is kept apart from the caller's size,
    // which clamping does not change.
    const float shown = clampf(std::isfinite(size) ? size : options.default_size, limits.min, limits.max);
    const Rect handle_rect = split_rects(pane, options.side, shown, divider).handle;
    layout.handle = region.interact(handle_rect, layout.base.child("handle"), toolkit::Sense::click_and_drag());
    const float dragged = drag_split_handle(options, region, layout.handle, size, shown, limits);
    // Laid out a second time with the dragged size, so the panes follow the pointer in the same
    // frame.
    layout.rects = split_rects(pane, options.side, dragged, divider);
    return layout;
}

void finish(toolkit::Ui& region, const SplitPaneOptions& options, const SplitFrame& layout) {
    paint_split_handle(options, region, layout.handle, layout.rects.handle, theme_for_ui(region));
}

WidgetId size_id(const toolkit::Ui& region, const SplitPaneOptions& options) {
    return region.id().child_number(options.id.value()).child("size");
}

float load_size(toolkit::Context& ctx, WidgetId id, const SplitPaneOptions& options) {
    return ctx.memory().read<float>(id).value_or(options.default_size);
}

void store_size(toolkit::Context& ctx, WidgetId id, const SplitPaneOptions& options, float before, float after) {
    if (!options.omit_default) {
        ctx.memory().write<float>(id, after);
        return;
    }
    // An unchanged size leaves the entry alone, even when the layout showed it clamped.
    if (after == before && !std::isnan(before) && !std::isnan(after)) return;
    // An exact comparison is enough, because a double click assigns default_size itself.
    if (after == options.default_size) ctx.memory().remove<float>(id);
    else ctx.memory().write<float>(id, after);
}

}  // namespace split_pane_detail

}  // namespace veltrane::ui_kit
