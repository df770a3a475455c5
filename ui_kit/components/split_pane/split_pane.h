#pragma once
// The split pane: the whole remaining area of a region divided along one axis into a primary pane, an
// 8-point handle and a secondary pane. Dragging the handle resizes the primary pane; a double click
// puts it back to its default size. The caller's content callback draws the primary pane; the secondary
// rectangle is returned for the caller to fill. The caller owns the primary size (in points along the
// axis), or `show_split_pane_remembered` keeps it in context memory under the base id + "size" for as
// long as the program runs (never persisted). A drag in progress is kept under the handle id + "resize".
// UI thread only.

#include <cstdint>
#include <utility>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// Where the primary pane sits.
enum class SplitSide : uint8_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

struct SplitPaneOptions {
    toolkit::WidgetId id = toolkit::WidgetId::from_number(0);  // with the region's id, the base id
    float default_size = 0.0f;   // points: with nothing stored, and after a double click on the handle
    float min_primary = 0.0f;    // points
    float min_secondary = 0.0f;  // points
    SplitSide side = SplitSide::Left;
    bool omit_default = false;  // remembered variant: a size equal to default_size is removed, not stored
};

// A drag from its press until the primary button is up: the pointer's screen coordinate along the axis
// and the primary size at the press.
struct SplitDragRecord {
    float start_coordinate = 0.0f;
    float start_size = 0.0f;
};

struct SplitLimits {
    float min = 0.0f;
    float max = 0.0f;
};

template <typename R>
struct SplitPaneResult {
    R primary;                   // what the content callback returned
    toolkit::Rect secondary;     // left for the caller to fill
};

inline constexpr float kSplitHandleWidth = 8.0f;

// Whether the primary size is a width (sides Left and Right) rather than a height.
constexpr bool split_along_x(SplitSide side) { return side == SplitSide::Left || side == SplitSide::Right; }

// The primary size's limits for `room` points (the extent less the handle). With room for both minimums
// the primary ranges over [min_primary, room − min_secondary]; otherwise it gets its proportional share
// and cannot move. Minimums that are not numbers are a programming error (a failed check).
SplitLimits split_limits(float room, float min_primary, float min_secondary);

// The three rectangles of a pane rectangle for a primary size.
struct SplitRects {
    toolkit::Rect primary;
    toolkit::Rect handle;
    toolkit::Rect secondary;
};
SplitRects split_rects(const toolkit::Rect& pane, SplitSide side, float size, float divider);

// The new primary size after this frame's pointer input on the handle; writes the caller's size when it
// changes (and default_size, unclamped, on a double click).
float drag_split_handle(const SplitPaneOptions& options, toolkit::Ui& region, const toolkit::Response& handle, float& size,
                        float current, SplitLimits limits);

// The handle's line and grip, and the resize cursor while it is hovered or dragged.
void paint_split_handle(const SplitPaneOptions& options, toolkit::Ui& region, const toolkit::Response& handle,
                        const toolkit::Rect& rect, const KitTheme& theme);

namespace split_pane_detail {
// Allocates the pane, senses and drags the handle; the primary and secondary rectangles for this frame.
struct SplitFrame {
    toolkit::WidgetId base = toolkit::WidgetId::from_number(0);
    SplitRects rects;
    toolkit::Response handle;
};
SplitFrame begin(toolkit::Ui& region, const SplitPaneOptions& options, float& size);
void finish(toolkit::Ui& region, const SplitPaneOptions& options, const SplitFrame& layout);
toolkit::WidgetId size_id(const toolkit::Ui& region, const SplitPaneOptions& options);
float load_size(toolkit::Context& ctx, toolkit::WidgetId size_id, const SplitPaneOptions& options);
void store_size(toolkit::Context& ctx, toolkit::WidgetId size_id, const SplitPaneOptions& options, float before, float after);
}  // namespace split_pane_detail

// The content callback gets a child region exactly as large as the primary rectangle.
template <typename F>
auto show_split_pane(toolkit::Ui& region, const SplitPaneOptions& options, float& size, F&& content) {
    const split_pane_detail::SplitFrame layout = split_pane_detail::begin(region, options, size);
    const toolkit::Rect& primary = layout.rects.primary;
    toolkit::Ui pane = region.child_with_id(primary, toolkit::Layout::top_down(), layout.base.child("primary"));
    pane.set_clip_rect(primary);
    pane.set_min_width(primary.width());
    pane.set_min_height(primary.height());
    pane.set_max_width(primary.width());
    pane.set_max_height(primary.height());
    using Result = decltype(toolkit::run_content(content, pane));
    SplitPaneResult<Result> result{toolkit::run_content(content, pane), layout.rects.secondary};
    split_pane_detail::finish(region, options, layout);
    return result;
}

// `show_split_pane` with the size kept in context memory.
template <typename F>
auto show_split_pane_remembered(toolkit::Ui& region, const SplitPaneOptions& options, F&& content) {
    const toolkit::WidgetId id = split_pane_detail::size_id(region, options);
    const float before = split_pane_detail::load_size(region.ctx(), id, options);
    float size = before;
    auto result = show_split_pane(region, options, size, std::forward<F>(content));
    split_pane_detail::store_size(region.ctx(), id, options, before, size);
    return result;
}

}  // namespace veltrane::ui_kit
