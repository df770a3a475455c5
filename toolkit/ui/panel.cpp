/*
 * Hands out the screen in strips through panel_space in UiState, which each panel reads, cuts and
 * writes back. Call order therefore decides the layout: earlier panels lie further out, and the
 * central panel must come last because it takes all that is left.
 */
#include "toolkit/ui/panel.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/ui_state.h"

namespace veltrane::toolkit {

Rect remaining_panel_rect(Context& ctx) {
    UiState& state = ui_state(ctx);
    if (!state.panel_space) state.panel_space = ctx.input().screen_rect();
    return *state.panel_space;
}

namespace panel_detail {

UiOptions take_panel(Context& ctx, WidgetId id, std::optional<PanelSide> side, float height, const Frame& frame, Rect& panel) {
    Rect space = remaining_panel_rect(ctx);
    // A NaN or infinite height becomes 0, and the inner max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    const float h = std::clamp(std::isfinite(height) ? height : 0.0f, 0.0f, std::max(space.height(), 0.0f));
    panel = space;
    if (side == PanelSide::Top) {
        panel.max.y = space.min.y + h;
        space.min.y = panel.max.y;
    } else if (side == PanelSide::Bottom) {
        panel.min.y = space.max.y - h;
        space.max.y = panel.min.y;
    } else {
        // What is left is a zero-size rectangle at the bottom right corner, so a later panel gets
        // height 0.
        space = {space.max, space.max};
    }
    ui_state(ctx).panel_space = space;
    UiOptions options = UiOptions::at(shrink_by_margin(panel, frame.inner_margin));
    options.id = id;
    options.layer = LayerId::background();
    return options;
}

void paint_panel(Context& ctx, const Rect& panel, const Frame& frame) {
    ctx.layer_painter(LayerId::background()).add(RectShape{panel, frame.corner_radius, frame.fill, frame.stroke, StrokeKind::Inside});
}

}  // namespace panel_detail
}  // namespace veltrane::toolkit
