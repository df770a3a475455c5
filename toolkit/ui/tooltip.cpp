#include "toolkit/ui/tooltip.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "toolkit/ui/area.h"
#include "toolkit/ui/frame.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/rect_ops.h"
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

// The pointer's offset to the tooltip's near corner, and the gap kept from what it keeps clear of.
constexpr Vec2 kTooltipPointerOffset{12.0f, 16.0f};
constexpr float kTooltipWidgetGap = 4.0f;
// A widget or row up to this tall (a button, a field, a list row) is kept clear of a tooltip; a taller one, a
// plot or a dial, only the pointer's own neighbourhood.
constexpr float kTooltipKeptClearHeight = 48.0f;

// What a tooltip keeps clear of, as far as the screen allows: the widget it explains together with the row
// that holds it, the focused widget (the field the person is typing in), and the open popup (the menu the
// widget opened).
struct TooltipObstacles {
    Rect band;  // the widget and its row, or the pointer
    std::optional<Rect> focused;
    std::optional<Rect> popup;
};

bool tooltip_overlaps(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

float overlap_area(const Rect& a, const Rect& b) {
    if (!tooltip_overlaps(a, b)) return 0.0f;
    return (std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x)) * (std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y));
}

// The focused widget's rect when another widget than the explained one has the keyboard and is no taller
// than a row; from this pass when it was shown already, else from the previous one.
std::optional<Rect> focused_rect(Context& ctx, WidgetId explained) {
    const FocusState& focus = ui_state(ctx).focus;
    if (!focus.focused || *focus.focused == explained) return std::nullopt;
    for (const std::vector<WidgetRecord>* records : {&focus.focusables, &focus.focusables_last}) {
        const auto found = std::find_if(records->begin(), records->end(),
                                        [&](const WidgetRecord& w) { return w.id == *focus.focused; });
        if (found == records->end()) continue;
        if (found->rect.height() > kTooltipKeptClearHeight) return std::nullopt;
        return found->rect;
    }
    return std::nullopt;
}

TooltipObstacles tooltip_obstacles(Context& ctx, const Ui& ui, const Response& response, Vec2 pointer) {
    TooltipObstacles obstacles;
    // The row is what the widget's region has laid out so far, the widget included.
    const Rect row = union_rects(ui.min_rect(), response.rect);
    if (row.height() <= kTooltipKeptClearHeight) {
        obstacles.band = row;
    } else {
        obstacles.band = response.rect.height() <= kTooltipKeptClearHeight ? response.rect : Rect{pointer, pointer};
    }
    obstacles.focused = focused_rect(ctx, response.id);
    if (const std::optional<WidgetId> open = ui_state(ctx).open_popup) {
        if (const std::optional<AreaMemory> memory = area_memory(ctx, *open); memory && memory->size) {
            obstacles.popup = Rect::from_min_size(memory->pos, *memory->size);
        }
    }
    return obstacles;
}

struct TooltipPlaces {
    Vec2 below;  // beside the pointer below the row: the first choice
    Vec2 above;
    std::vector<Vec2> all;  // best first
};

// The places a tooltip of `size` may take, best first: beside the pointer (its right, or its left at the
// screen's right edge) below the widget's row; beside an open popup, rather than over the rows above, which
// the person compares the choice with; above the row; the same on the pointer's other side; below the
// focused widget.
TooltipPlaces tooltip_places(const Rect& screen, const TooltipObstacles& around, Vec2 pointer, Vec2 size) {
    const auto keep_across = [&](float x) { return std::max(std::min(x, screen.max.x - size.x), screen.min.x); };
    const float right = pointer.x + kTooltipPointerOffset.x;
    const float left = pointer.x - kTooltipPointerOffset.x - size.x;
    const bool flipped = right + size.x > screen.max.x;
    const float x = keep_across(flipped ? left : right);
    const float other_x = keep_across(flipped ? right : left);
    const float below = std::max(pointer.y + kTooltipPointerOffset.y, around.band.max.y + kTooltipWidgetGap);
    const float above = std::min(pointer.y - kTooltipPointerOffset.y, around.band.min.y - kTooltipWidgetGap) - size.y;
    TooltipPlaces places{{x, below}, {x, above}, {{x, below}}};
    if (around.popup) {
        places.all.push_back({around.popup->max.x + kTooltipWidgetGap, below});
        places.all.push_back({around.popup->min.x - kTooltipWidgetGap - size.x, below});
    }
    places.all.insert(places.all.end(), {{x, above}, {other_x, below}, {other_x, above}});
    if (around.focused) places.all.push_back({x, std::max(below, around.focused->max.y + kTooltipWidgetGap)});
    return places;
}

// Where a tooltip of `size` goes: the first of its places that lies on the screen and covers nothing it keeps
// clear of; else the place on the screen that covers least; else below, or above where below leaves the
// screen.
Vec2 tooltip_position(Context& ctx, const TooltipObstacles& around, Vec2 pointer, Vec2 size) {
    const Rect screen = ctx.input().screen_rect();
    const TooltipPlaces places = tooltip_places(screen, around, pointer, size);
    std::optional<Vec2> best;
    float least = INFINITY;
    for (const Vec2 p : places.all) {
        const Rect r = Rect::from_min_size(p, size);
        if (r.min.x < screen.min.x || r.max.x > screen.max.x || r.min.y < screen.min.y || r.max.y > screen.max.y) continue;
        float covered = overlap_area(r, around.band);
        for (const std::optional<Rect>& kept : {around.focused, around.popup}) {
            if (kept) covered += overlap_area(r, *kept);
        }
        if (covered == 0.0f) return p;
        if (covered < least) least = covered, best = p;
    }
    if (best) return *best;
    return places.below.y + size.y <= screen.max.y || places.above.y < screen.min.y ? places.below : places.above;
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
        area.fixed_pos = tooltip_position(ctx, tooltip_obstacles(ctx, ui, response, pointer), pointer, *measured->size);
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
