#include "toolkit/ui/tooltip.h"

#include <algorithm>
#include <optional>
#include <vector>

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

// The pointer's offset to the tooltip's near corner, and the gap kept from the widget it explains.
constexpr Vec2 kTooltipPointerOffset{12.0f, 16.0f};
constexpr float kTooltipWidgetGap = 4.0f;
// A widget up to this tall (a button, a field, a row) is kept clear of its tooltip; a taller one, a plot or a
// dial, only the pointer's own neighbourhood.
constexpr float kTooltipKeptClearHeight = 48.0f;

bool tooltip_overlaps(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Where a tooltip of `size` goes: beside the pointer, flipped to its left at the screen's right edge; below
// the widget, or above it when that leaves the screen; and never over the open popup (the menu the widget
// opened): when neither covers it, beside the popup.
Vec2 tooltip_position(Context& ctx, const Response& response, Vec2 pointer, Vec2 size) {
    const Rect screen = ctx.input().screen_rect();
    const auto keep_across = [&](float x) { return std::max(std::min(x, screen.max.x - size.x), screen.min.x); };
    float x = pointer.x + kTooltipPointerOffset.x;
    if (x + size.x > screen.max.x) x = pointer.x - kTooltipPointerOffset.x - size.x;
    x = keep_across(x);

    const Rect clear = response.rect.height() <= kTooltipKeptClearHeight ? response.rect : Rect{pointer, pointer};
    const float below = std::max(pointer.y + kTooltipPointerOffset.y, clear.max.y + kTooltipWidgetGap);
    const float above = std::min(pointer.y - kTooltipPointerOffset.y, clear.min.y - kTooltipWidgetGap) - size.y;
    std::vector<Vec2> places{{x, below}, {x, above}};
    std::optional<Rect> popup;
    if (const std::optional<WidgetId> open = ui_state(ctx).open_popup) {
        if (const std::optional<AreaMemory> memory = area_memory(ctx, *open); memory && memory->size) {
            popup = Rect::from_min_size(memory->pos, *memory->size);
            places.push_back({popup->max.x + kTooltipWidgetGap, below});
            places.push_back({popup->min.x - kTooltipWidgetGap - size.x, below});
        }
    }
    const auto fits = [&](Vec2 p) {
        const Rect r = Rect::from_min_size(p, size);
        return r.min.x >= screen.min.x && r.max.x <= screen.max.x && r.min.y >= screen.min.y && r.max.y <= screen.max.y &&
               !(popup && tooltip_overlaps(r, *popup));
    };
    for (const Vec2 p : places) {
        if (fits(p)) return p;
    }
    return {x, below + size.y <= screen.max.y || above < screen.min.y ? below : above};
}

}  // namespace

bool show_tooltip_ui(Ui& ui, const Response& response, const std::function<void(Ui&)>& content) {
    Context& ctx = ui.ctx();
    if (!rested_long_enough(ctx, ui.style(), response)) return false;
    const Vec2 pointer = ctx.input().pointer().latest_pos.value_or(response.rect.max);
    Area area;
    area.id = response.id.child("tooltip");
    area.order = LayerOrder::Tooltip;
    // A tooltip not measured yet is measured where its widest size fits, so its text wraps at its own width and
    // not at the screen's edge; the measuring pass is discarded.
    const std::optional<AreaMemory> measured = area_memory(ctx, area.id);
    if (measured && measured->size) {
        area.fixed_pos = tooltip_position(ctx, response, pointer, *measured->size);
    } else {
        const Rect screen = ctx.input().screen_rect();
        area.fixed_pos = Vec2{std::max(std::min(pointer.x + kTooltipPointerOffset.x, screen.max.x - ui.style().spacing.tooltip_width),
                                       screen.min.x),
                              pointer.y + kTooltipPointerOffset.y};
    }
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
