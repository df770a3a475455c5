/*
 * Keeps one UiState in the context's memory and rolls it over on the first ui_state() call of a
 * pass: the current lists become the `_last` lists, a finished press is dropped, focus advances,
 * and pointer events turn into press and release records. The layer queries read `areas_last`,
 * because `areas` starts each pass empty and cannot yet tell what covers a point.
 */
#include "toolkit/ui/ui_state.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/layer_transform.h"

namespace veltrane::toolkit {
namespace {

const WidgetId kStateId = WidgetId::from_text("toolkit.ui-state");

// Whether layer `a` is drawn above layer `b`.
bool drawn_above(Context& ctx, const LayerId& a, const LayerId& b) {
    if (a.order != b.order) return a.order > b.order;
    return ctx.layer_rank(a) > ctx.layer_rank(b);
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Turns the pass's pointer events into presses, releases and the drag threshold crossing. Presses pair into
// multiple clicks by when they happened (the event's time, else the frame's), not by the frame that reads them.
void read_pointer_events(Context& ctx, UiState& s) {
    const double time = ctx.input().time();
    for (const Event& event : ctx.input().events()) {
        if (const auto* moved = std::get_if<PointerMovedEvent>(&event)) {
            // The flag sticks until the next press or a rollover clears it, so moving back near
            // the origin does not make the press a click again, and a press starts one drag at
            // most.
            if (s.press_origin && !s.press_moved_far && distance(moved->pos, *s.press_origin) > kMaxClickDistance) {
                s.press_moved_far = true;
                s.drag_began_this_pass = true;
            }
        } else if (const auto* button = std::get_if<PointerButtonEvent>(&event)) {
            if (button->pressed) {
                const double pressed_at = button->time.value_or(time);
                // Each press is compared with the one before it, not with the first of the streak:
                // presses at 10.0, 10.25 and 10.5 s on one spot count 1, 2 and 3, while one at
                // 10.9 starts again at 1.
                const bool repeat = pressed_at - s.last_click_time <= kMultiClickInterval &&
                                    distance(button->pos, s.last_click_pos) <= kMaxClickDistance;
                s.click_streak = repeat ? s.click_streak + 1 : 1;
                s.last_click_time = pressed_at;
                s.last_click_pos = button->pos;
                s.press_origin = button->pos;
                s.press_moved_far = false;
                s.presses.push_back({button->button, button->pos, s.click_streak});
                if (button->button == PointerButton::Primary) s.primary_pressed_this_pass = true;
            } else {
                // The release point is checked too, since the pointer may have jumped there with
                // no motion event between; this spoils the click but starts no drag.
                if (s.press_origin && distance(button->pos, *s.press_origin) > kMaxClickDistance) {
                    s.press_moved_far = true;
                }
                s.releases.push_back({button->button, button->pos, !s.press_moved_far, s.click_streak});
                // Only marked here; begin_pass drops the press in the next pass, so its widget can
                // still respond to the release in this one.
                if (s.active && s.active->button == button->button) s.active->released = true;
            }
        }
    }
}

void begin_pass(Context& ctx, UiState& s) {
    s.widgets_last = std::move(s.widgets);
    s.widgets.clear();
    s.responses_last = std::move(s.responses);
    s.responses.clear();
    s.areas_last = std::move(s.areas);
    s.areas.clear();
    s.areas_appearing.clear();
    s.panel_space.reset();
    s.popup_open_at_pass_start = s.open_popup.has_value();

    if (s.active && s.active->released) {
        s.active.reset();
        s.press_origin.reset();
        s.press_moved_far = false;
    }
    if (s.active) s.active->claimed_this_pass = false;
    // An origin left behind with no button held would let plain motion pass the distance test
    // above and count as a drag.
    if (!s.active && !ctx.input().pointer().any_down()) {
        s.press_origin.reset();
        s.press_moved_far = false;
    }
    s.presses.clear();
    s.releases.clear();
    s.drag_began_this_pass = false;
    // Saved before the reset, because the focus step needs the previous pass's value and
    // read_pointer_events sets the flag afresh.
    const bool pressed_last_pass = s.primary_pressed_this_pass;
    s.primary_pressed_this_pass = false;

    begin_focus_pass(ctx, s, pressed_last_pass);
    read_pointer_events(ctx, s);
    // Stamped last: until then ui_state() would roll over a second time, so the steps above must
    // work on `s`.
    s.pass = ctx.cumulative_pass_number();
}

}  // namespace

UiState& ui_state(Context& ctx) {
    UiState* state = ctx.memory().find_mut<UiState>(kStateId);
    if (state == nullptr) {
        ctx.memory().write(kStateId, UiState{});
        state = ctx.memory().find_mut<UiState>(kStateId);
    }
    if (state->pass != ctx.cumulative_pass_number()) begin_pass(ctx, *state);
    return *state;
}

const UiState* last_ui_state(Context& ctx) { return ctx.memory().find<UiState>(kStateId); }

std::optional<LayerId> top_area_layer_at(Context& ctx, const UiState& state, Vec2 pos) {
    std::optional<LayerId> top;
    size_t top_rank = 0;
    for (const AreaRecord& area : state.areas_last) {
        // Area rects are in their layer's own space, so the screen point is converted for each
        // one; areas that are not interactable let the pointer through.
        if (!area.interactable || !area.rect.contains(screen_to_layer(ctx, area.layer, pos))) continue;
        const size_t rank = ctx.layer_rank(area.layer);
        // Order outweighs rank, and on a full tie the area recorded later wins.
        if (!top || area.layer.order > top->order || (area.layer.order == top->order && rank >= top_rank)) {
            top = area.layer;
            top_rank = rank;
        }
    }
    return top;
}

bool layer_takes_pointer(Context& ctx, const UiState& state, const LayerId& layer, Vec2 pos) {
    if (std::find(state.areas_appearing.begin(), state.areas_appearing.end(), layer) != state.areas_appearing.end()) return false;
    const std::optional<LayerId> top = top_area_layer_at(ctx, state, pos);
    if (top) return *top == layer;
    // No area covers the point: the layers that are not areas take it, unless a modal area shows.
    for (const AreaRecord& area : state.areas_last) {
        // A layer that has an area gets the pointer only where that area is the top one, so here,
        // off its rect, it is refused.
        if (area.layer == layer || area.modal) return false;
    }
    return true;
}

bool layer_above_modals(Context& ctx, const UiState& state, const LayerId& layer) {
    for (const AreaRecord& area : state.areas_last) {
        if (area.modal && area.layer != layer && !drawn_above(ctx, layer, area.layer)) return false;
    }
    return true;
}

std::optional<LayerId> topmost_modal(Context& ctx, const UiState& state) {
    std::optional<LayerId> top;
    for (const AreaRecord& area : state.areas_last) {
        if (area.modal && (!top || drawn_above(ctx, area.layer, *top))) top = area.layer;
    }
    return top;
}

bool area_shown_last_pass(const UiState& state, const LayerId& layer) {
    return std::any_of(state.areas_last.begin(), state.areas_last.end(), [&](const AreaRecord& a) { return a.layer == layer; });
}

}  // namespace veltrane::toolkit
