#include "toolkit/ui/tooltip.h"

#include <algorithm>

#include "toolkit/ui/area.h"
#include "toolkit/ui/frame.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/ui_state.h"

namespace veltrane::toolkit {
namespace {

// Whether the pointer has rested on the widget for the delay; asks for a repaint at the delay when not yet. A
// disabled widget is never hovered, yet its hover text (often why it is disabled) shows while the pointer
// rests on it.
bool rested_long_enough(Context& ctx, const Style& style, const Response& response) {
    UiState& state = ui_state(ctx);
    const double now = ctx.input().time();
    const bool resting = response.hovered || (!response.enabled && response.contains_pointer);
    if (!resting || response.is_pointer_button_down_on) {
        if (state.hover_text_widget == response.id) state.hover_text_widget.reset();
        return false;
    }
    const bool moved = ctx.input().pointer().moved_this_frame() && style.interaction.show_tooltips_only_when_still;
    if (state.hover_text_widget != response.id || (moved && ctx.pass_index() == 0 && state.hover_since < now)) {
        state.hover_text_widget = response.id;
        state.hover_since = now;
    }
    const double waited = now - state.hover_since;
    const double delay = std::max(0.0, static_cast<double>(style.interaction.tooltip_delay));
    if (waited + 1e-9 >= delay) return true;
    ctx.request_repaint_after(std::chrono::duration_cast<RepaintDelay>(std::chrono::duration<double>(delay - waited)));
    return false;
}

}  // namespace

bool show_tooltip_ui(Ui& ui, const Response& response, const std::function<void(Ui&)>& content) {
    Context& ctx = ui.ctx();
    if (!rested_long_enough(ctx, ui.style(), response)) return false;
    const Vec2 pointer = ctx.input().pointer().latest_pos.value_or(response.rect.max);
    Area area;
    area.id = response.id.child("tooltip");
    area.order = LayerOrder::Tooltip;
    area.fixed_pos = pointer + Vec2{12.0f, 16.0f};
    area.interactable = false;
    const auto out = area.show(ctx, [&](Ui& tip) {
        tip.set_max_width(ui.style().spacing.tooltip_width);
        Frame::popup(tip.style()).show(tip, content);
    });
    if (out.sizing_pass && ctx.pass_index() == 0) ctx.request_discard("measure the new tooltip");
    return true;
}

bool show_hover_text(Ui& ui, const Response& response, const std::string& text) {
    return show_tooltip_ui(ui, response, [&](Ui& tip) { Label{text}.show(tip); });
}

}  // namespace veltrane::toolkit
