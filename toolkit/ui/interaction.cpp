/*
 * Turns the pass's presses, releases, key presses and queued clicks into one widget's response.
 * Each call tests the pointer against the clipped rect, the layer order and the previous pass's
 * widgets, then may claim a press in the shared active record, and reads that record back if the
 * widget owns it. The widget and its response are stored at the end, because the next pass needs
 * them for its cover test and for noticing focus changes.
 */
#include "toolkit/ui/interaction.h"

#include <algorithm>
#include <functional>

#include "toolkit/paint/painter.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/layer_transform.h"

namespace veltrane::toolkit {
namespace {

// Whether an interactive widget shown after this one in the previous pass covers the point (in the layer).
bool covered_at(const UiState& s, const InteractRequest& w, Vec2 pos) {
    // Widgets shown later in this pass are not known yet, so the previous pass's order stands in
    // for them. A widget that was absent then counts as uncovered. The rects compared are the
    // clipped ones that interact stored.
    const auto& last = s.widgets_last;
    const auto self = std::find_if(last.begin(), last.end(), [&](const WidgetRecord& r) { return r.id == w.id; });
    if (self == last.end()) return false;
    // Later records with the widget's own id are skipped, so a widget sensed twice in a pass does
    // not cover itself.
    return std::any_of(self + 1, last.end(), [&](const WidgetRecord& r) {
        return r.layer == w.layer && r.sense.interactive() && r.enabled && r.id != w.id && r.rect.contains(pos);
    });
}

// The pass's last release of the button: both clicks of a double click read in one slow frame count as the
// double click they are.
const ReleaseRecord* release_of(const UiState& s, PointerButton button) {
    for (auto release = s.releases.rbegin(); release != s.releases.rend(); ++release) {
        if (release->button == button) return &*release;
    }
    return nullptr;
}

// `over` tests a screen position; `to_layer` maps one into the widget's layer.
void take_presses(Context& ctx, UiState& s, const InteractRequest& w, const std::function<bool(Vec2)>& over,
                  const std::function<Vec2(Vec2)>& to_layer, Response& r) {
    for (const PressRecord& press : s.presses) {
        // The test uses the place where the button went down, not the latest pointer position,
        // which may have moved on within the same pass.
        if (!over(press.pos)) continue;
        // When the release came in the same pass, the press is claimed as already released, so
        // read_own_press can report the whole click in this call. With several presses over the
        // widget, the last one stays active.
        s.active = ActivePress{w.id, press.button, true, release_of(s, press.button) != nullptr};
        r.interact_pointer_pos = to_layer(press.pos);
        if (press.button == PointerButton::Primary) {
            s.primary_press_taker = w.id;
            if (w.sense.focusable) request_focus(ctx, w.id);
        }
    }
}

void read_own_press(const UiState& s, const InteractRequest& w, const std::function<bool(Vec2)>& over,
                    const std::function<Vec2(Vec2)>& to_layer, Context& ctx, Response& r) {
    const ActivePress& active = *s.active;
    r.is_pointer_button_down_on = !active.released;
    const std::optional<Vec2> latest = ctx.input().pointer().latest_pos;
    // Keeps a position set by hovering or by the press itself; otherwise a held press goes on
    // reporting the pointer after it has left the widget.
    if (!r.interact_pointer_pos && latest) r.interact_pointer_pos = to_layer(*latest);
    // Widgets that also click start dragging only past the click distance; pure drag widgets at once.
    const bool dragging = w.sense.drag && active.button == PointerButton::Primary && (!w.sense.click || s.press_moved_far);
    if (dragging) {
        // For a pure drag widget pressed and released within one pass, drag_started and
        // drag_stopped are both true while dragged is false and no delta is given.
        r.drag_started = w.sense.click ? s.drag_began_this_pass : active.claimed_this_pass;
        r.dragged = !active.released;
        r.drag_stopped = active.released;
        if (r.dragged) r.drag_delta = ctx.input().pointer().delta;
    }
    if (!active.released || !w.sense.click) return;
    const ReleaseRecord* release = release_of(s, active.button);
    // A click needs the release over the widget too, so pressing, moving off and letting go
    // cancels it.
    if (release == nullptr || !release->is_click || !over(release->pos)) return;
    switch (active.button) {
        case PointerButton::Primary:
            r.clicked = true;
            // The flags add to clicked: a count of 2 gives clicked and double_clicked, and a count
            // of 4 gives clicked alone.
            r.double_clicked = release->click_count == 2;
            r.triple_clicked = release->click_count == 3;
            break;
        case PointerButton::Secondary: r.secondary_clicked = true; break;
        case PointerButton::Middle: r.middle_clicked = true; break;
        default: break;
    }
}

}  // namespace

Response interact(Context& ctx, const InteractRequest& w) {
    UiState& s = ui_state(ctx);
    Response r;
    r.id = w.id;
    r.rect = w.rect;
    // Parts outside the clip cannot be hit, since every pointer test below uses this rect.
    r.interact_rect = intersect_rects(w.rect, w.clip);
    r.layer = w.layer;
    r.sense = w.sense;
    r.enabled = w.enabled;

    // Pointer positions are on the screen; the widget's rects are in its layer.
    const std::optional<LayerTransform> transform = ctx.layer_transform(w.layer);
    const std::function<Vec2(Vec2)> to_layer = [&](Vec2 pos) { return transform ? transform->from_screen(pos) : pos; };
    const std::function<bool(Vec2)> over = [&](Vec2 pos) {
        const Vec2 local = to_layer(pos);
        // The layer test takes the screen position, the rect tests the one in the layer. A widget
        // that is not interactive skips the cover test, so a background still contains the pointer
        // while it is over a button on top of it.
        return r.interact_rect.contains(local) && layer_takes_pointer(ctx, s, w.layer, pos) &&
               !(w.sense.interactive() && covered_at(s, w, local));
    };
    const std::optional<Vec2> pointer = ctx.input().pointer().latest_pos;
    r.contains_pointer = pointer && over(*pointer);
    // A press held by another widget suppresses hovering here, but contains_pointer stays as it
    // is.
    const bool other_pressed = s.active && s.active->id != w.id && !s.active->released;
    r.hovered = w.enabled && r.contains_pointer && !other_pressed;
    if (r.hovered) r.interact_pointer_pos = to_layer(*pointer);

    // Claiming comes before reading, so a press taken here shows in this pass's response.
    if (w.enabled && w.sense.interactive()) take_presses(ctx, s, w, over, to_layer, r);
    if (w.enabled && s.active && s.active->id == w.id) read_own_press(s, w, over, to_layer, ctx, r);

    if (w.enabled && w.sense.focusable) {
        register_focusable(s, {w.id, r.interact_rect, w.layer, w.sense, w.enabled});
    }
    r.has_focus = s.focus.focused == w.id;
    if (w.enabled && w.sense.click) {
        if (r.has_focus && (ctx.input().key_pressed(Key::Space) || ctx.input().key_pressed(Key::Enter))) {
            r.clicked = true;
            r.fake_primary_click = true;
        }
        // One queued click is used up per call; a disabled widget leaves its entry in the queue.
        if (auto it = std::find(s.simulated_clicks.begin(), s.simulated_clicks.end(), w.id); it != s.simulated_clicks.end()) {
            s.simulated_clicks.erase(it);
            r.clicked = true;
            r.fake_primary_click = true;
        }
    }
    const auto last = s.responses_last.find(w.id.value());
    // A widget with no response in the previous pass counts as unfocused then, so one that appears
    // already focused reports gained_focus.
    const bool had_focus = last != s.responses_last.end() && last->second.has_focus;
    r.gained_focus = r.has_focus && !had_focus;
    r.lost_focus = !r.has_focus && had_focus;

    s.widgets.push_back({w.id, r.interact_rect, w.layer, w.sense, w.enabled});
    s.responses[w.id.value()] = r;
    return r;
}

std::optional<Response> previous_response(Context& ctx, WidgetId id) {
    const UiState& s = ui_state(ctx);
    const auto it = s.responses_last.find(id.value());
    if (it == s.responses_last.end()) return std::nullopt;
    return it->second;
}

void simulate_click(Context& ctx, WidgetId id) {
    ui_state(ctx).simulated_clicks.push_back(id);
    // The queued click is reported only when the widget is next shown, so another pass is asked
    // for.
    ctx.request_repaint();
}

}  // namespace veltrane::toolkit
