#include "toolkit/ui/area.h"

#include <algorithm>

#include "toolkit/ui/layer_transform.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/ui_state.h"

namespace veltrane::toolkit {
namespace {

const WidgetId kAreaMemorySalt = WidgetId::from_text("toolkit.area-memory");
WidgetId memory_id(WidgetId id) { return kAreaMemorySalt.child_number(id.value()); }

// Moves the rect inside the screen; a rect larger than the screen keeps its top left on it.
Rect keep_on_screen(Rect r, const Rect& screen) {
    const Vec2 size = r.size();
    Vec2 min = r.min;
    min.x = std::max(std::min(min.x, screen.max.x - size.x), screen.min.x);
    min.y = std::max(std::min(min.y, screen.max.y - size.y), screen.min.y);
    return Rect::from_min_size(min, size);
}

}  // namespace

std::optional<AreaMemory> area_memory(Context& ctx, WidgetId id) { return ctx.memory().read<AreaMemory>(memory_id(id)); }

std::optional<LayerId> layer_at(Context& ctx, Vec2 pos) { return top_area_layer_at(ctx, ui_state(ctx), pos); }

AreaPlacement Area::place(Context& ctx) const {
    AreaPlacement p;
    p.screen = ctx.input().screen_rect();
    const std::optional<AreaMemory> remembered = area_memory(ctx, id);
    const Vec2 size = remembered && remembered->size ? *remembered->size : Vec2{};
    p.sizing_pass = force_sizing_pass || !remembered || !remembered->size;
    Vec2 point = fixed_pos.value_or(remembered ? remembered->pos : default_pos.value_or(p.screen.min));
    Align2 by = fixed_pos || !remembered ? pivot : Align2::left_top();
    if (anchor) {
        const Align2 corner = anchor->first;
        const Rect& s = p.screen;
        const auto pick = [](Align a, float lo, float hi) { return a == Align::Min ? lo : a == Align::Max ? hi : (lo + hi) * 0.5f; };
        point = Vec2{pick(corner.x, s.min.x, s.max.x), pick(corner.y, s.min.y, s.max.y)} + anchor->second;
        by = corner;
    }
    p.point = point;
    p.by = by;
    p.rect = by.anchor_size(point, size);
    if (constrain && !p.sizing_pass) p.rect = keep_on_screen(p.rect, p.screen);
    UiState& state = ui_state(ctx);
    if (!p.sizing_pass && !area_shown_last_pass(state, layer())) state.areas_appearing.push_back(layer());
    return p;
}

UiOptions Area::options(const AreaPlacement& p) const {
    const float right = fit_remembered_width && !p.sizing_pass ? p.rect.max.x : std::max(p.screen.max.x, p.rect.max.x);
    UiOptions o = UiOptions::at({p.rect.min, {right, std::max(p.screen.max.y, p.rect.max.y)}}, layout);
    o.id = id;
    o.layer = layer();
    o.kind = kind;
    o.menu_config = menu_config;
    o.sizing_pass = p.sizing_pass;
    return o;
}

bool Area::placement_sizing(const AreaPlacement& p) { return p.sizing_pass; }

Rect Area::ui_rect(const AreaPlacement& p, const Ui& ui) {
    const Rect used = ui.min_rect();
    const Vec2 size = used.max.x >= used.min.x ? used.max - p.rect.min : Vec2{};
    return Rect::from_min_size(p.rect.min, {std::max(size.x, 0.0f), std::max(size.y, 0.0f)});
}

Response Area::finish(Context& ctx, const AreaPlacement& p, Ui& ui) const {
    const Rect rect = ui_rect(p, ui);
    // A measuring pass places the area again at its measured size.
    const Vec2 pos = p.sizing_pass ? p.by.anchor_size(p.point, rect.size()).min : p.rect.min;
    ctx.memory().write(memory_id(id), AreaMemory{pos, rect.size()});
    if (p.sizing_pass) {
        ctx.request_repaint();
        return ui.interact(rect, id, Sense::hover());
    }
    UiState& state = ui_state(ctx);
    if (!area_shown_last_pass(state, layer())) {
        // An area that appears goes on top of its order, and the next pass, where it takes input (and a
        // modal the focus), runs at once; a modal one closes the popup open beneath it (one opened in this
        // very pass is the modal's own).
        ctx.move_layer_to_top(layer());
        ctx.request_repaint();
        if (modal && state.popup_opened_pass != ctx.cumulative_pass_number()) close_all_popups(ctx);
    } else if (!modal) {
        // A press on the area raises it. A modal backdrop stays where it is, under what it holds.
        for (const PressRecord& press : state.presses) {
            if (rect.contains(screen_to_layer(ctx, layer(), press.pos)) && layer_takes_pointer(ctx, state, layer(), press.pos)) ctx.move_layer_to_top(layer());
        }
    }
    state.areas.push_back({layer(), rect, interactable, modal});
    return ui.interact(rect, id, Sense::hover());
}

}  // namespace veltrane::toolkit
