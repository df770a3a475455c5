#include "toolkit/ui/focus.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/focus_ring.h"
#include "toolkit/ui/rect_ops.h"

namespace veltrane::toolkit {
namespace {

// Whether the latest press came from the keyboard, and whether the focus is the one a modal took quietly
// to its first widget on opening by the pointer (no ring is drawn for it).
struct QuietFocus {
    bool keyboard_last = false;
    bool quiet = false;
};
const WidgetId kQuietFocusId = WidgetId::from_text("toolkit-quiet-focus");

QuietFocus read_quiet(Context& ctx) { return ctx.memory().read<QuietFocus>(kQuietFocusId).value_or(QuietFocus{}); }

// Updated in place once stored: a pass allocates nothing for it.
void store_quiet(Context& ctx, QuietFocus state) {
    if (QuietFocus* stored = ctx.memory().find_mut<QuietFocus>(kQuietFocusId)) *stored = state;
    else ctx.memory().write(kQuietFocusId, state);
}

void set_focus(Context& ctx, FocusState& focus, std::optional<WidgetId> id) {
    if (focus.focused == id) return;
    focus.focused = id;
    focus.lock = {};
    QuietFocus quiet = read_quiet(ctx);
    quiet.quiet = false;
    store_quiet(ctx, quiet);
    focus.set_in_pass = ctx.cumulative_pass_number();
    ctx.request_repaint();
}

// The focusable widgets of the previous pass that a modal does not cover.
std::vector<WidgetRecord> reachable(Context& ctx, const UiState& state) {
    std::vector<WidgetRecord> order;
    for (const WidgetRecord& w : state.focus.focusables_last) {
        if (w.enabled && layer_above_modals(ctx, state, w.layer)) order.push_back(w);
    }
    return order;
}

std::optional<WidgetId> tab_target(const std::vector<WidgetRecord>& order, std::optional<WidgetId> current,
                                   bool backwards) {
    std::vector<WidgetId> ids;
    for (const WidgetRecord& w : order) {
        if (std::find(ids.begin(), ids.end(), w.id) == ids.end()) ids.push_back(w.id);
    }
    if (ids.empty()) return std::nullopt;
    const auto at = current ? std::find(ids.begin(), ids.end(), *current) : ids.end();
    if (at == ids.end()) return backwards ? ids.back() : ids.front();
    const size_t index = static_cast<size_t>(at - ids.begin());
    return ids[backwards ? (index + ids.size() - 1) % ids.size() : (index + 1) % ids.size()];
}

std::optional<WidgetId> direction_target(const std::vector<WidgetRecord>& order, WidgetId current,
                                         FocusDirection direction) {
    const auto from = std::find_if(order.begin(), order.end(), [&](const WidgetRecord& w) { return w.id == current; });
    if (from == order.end()) return std::nullopt;
    const Vec2 origin = rect_center(from->rect);
    std::optional<WidgetId> best;
    float best_score = INFINITY;
    for (const WidgetRecord& w : order) {
        if (w.id == current || !w.enabled) continue;
        const Vec2 d = rect_center(w.rect) - origin;
        float along = 0.0f;
        float across = 0.0f;
        switch (direction) {
            case FocusDirection::Up: along = -d.y, across = d.x; break;
            case FocusDirection::Down: along = d.y, across = d.x; break;
            case FocusDirection::Left: along = -d.x, across = d.y; break;
            case FocusDirection::Right: along = d.x, across = d.y; break;
        }
        if (along <= 0.5f) continue;
        const float score = along + 2.0f * std::fabs(across);
        if (score < best_score) best_score = score, best = w.id;
    }
    return best;
}

// Follows whether the latest press came from the keyboard or a pointer button; a key press ends a quiet
// focus.
QuietFocus follow_last_press(Context& ctx) {
    QuietFocus state = read_quiet(ctx);
    for (const Event& e : ctx.input().events()) {
        if (const KeyEvent* key = std::get_if<KeyEvent>(&e); key && key->pressed) {
            state.keyboard_last = true;
            state.quiet = false;
        }
        if (const PointerButtonEvent* button = std::get_if<PointerButtonEvent>(&e); button && button->pressed) {
            state.keyboard_last = false;
        }
    }
    store_quiet(ctx, state);
    return state;
}

bool listed(const std::vector<WidgetRecord>& order, WidgetId id) {
    return std::any_of(order.begin(), order.end(), [&](const WidgetRecord& w) { return w.id == id; });
}

// Keeps the keyboard inside the topmost modal: a modal that closed hands the focus back to the widget that
// had it when the modal opened, unless a widget shown since, within reach, asked for the focus (a dialog that
// follows the closed one and put the keyboard in its field); one that opened, or finds the focus beneath it,
// takes the focus to its first widget (a widget inside that asked for the focus keeps it). A modal that
// follows a closed one hands back, when it closes in turn, what the closed one would have. A modal opened by
// the pointer takes the focus quietly: its first widget lights no ring until a key is pressed.
void hold_focus_in_modals(Context& ctx, UiState& state, const std::vector<WidgetRecord>& order) {
    FocusState& focus = state.focus;
    const bool keyboard_last = follow_last_press(ctx).keyboard_last;
    std::optional<std::optional<WidgetId>> handed_back;
    while (!focus.held.empty() && !area_shown_last_pass(state, focus.held.back().modal)) {
        handed_back = focus.held.back().before;
        focus.held.pop_back();
    }
    const bool asked_since = focus.focused && listed(order, *focus.focused);
    if (handed_back && !asked_since) set_focus(ctx, focus, *handed_back);
    // Input of the previous pass may have closed a modal, which shows as gone only at the next pass: run it.
    if (!focus.held.empty() && focus.input_last_pass) ctx.request_repaint();
    focus.input_last_pass = !ctx.input().events().empty();
    const std::optional<LayerId> top = topmost_modal(ctx, state);
    if (!top) return;
    const bool opened = focus.held.empty() || focus.held.back().modal != *top;
    if (opened) focus.held.push_back({*top, handed_back.value_or(focus.focused)});
    const bool inside = focus.focused && listed(order, *focus.focused);
    if (!inside && (opened || focus.focused)) {
        set_focus(ctx, focus, tab_target(order, std::nullopt, false));
        store_quiet(ctx, QuietFocus{keyboard_last, opened && !keyboard_last});
    }
}

void read_arrow_keys(Context& ctx, FocusState& focus) {
    const FocusLockFilter& lock = focus.lock;
    if (!lock.vertical_arrows && ctx.input().key_pressed(Key::ArrowUp)) focus.pending_direction = FocusDirection::Up;
    if (!lock.vertical_arrows && ctx.input().key_pressed(Key::ArrowDown)) focus.pending_direction = FocusDirection::Down;
    if (!lock.horizontal_arrows && ctx.input().key_pressed(Key::ArrowLeft)) focus.pending_direction = FocusDirection::Left;
    if (!lock.horizontal_arrows && ctx.input().key_pressed(Key::ArrowRight)) focus.pending_direction = FocusDirection::Right;
}

}  // namespace

void begin_focus_pass(Context& ctx, UiState& state, bool primary_pressed_last_pass) {
    FocusState& focus = state.focus;
    focus.focused_last_pass = focus.focused;
    focus.focusables_last = std::move(focus.focusables);
    focus.focusables.clear();

    // A press that no focused widget took ends the focus, unless a widget handed the focus on in the
    // pass of the press (a clear button that puts it back into its field).
    const bool handed_on = focus.set_in_pass + 1 == ctx.cumulative_pass_number();
    if (primary_pressed_last_pass && focus.focused && state.primary_press_taker != focus.focused && !handed_on) {
        set_focus(ctx, focus, std::nullopt);
    }
    state.primary_press_taker.reset();
    // A focused widget that was not shown in the previous pass is gone.
    if (focus.focused && focus.set_in_pass + 1 < ctx.cumulative_pass_number() &&
        !listed(focus.focusables_last, *focus.focused)) {
        set_focus(ctx, focus, std::nullopt);
    }
    const std::vector<WidgetRecord> order = reachable(ctx, state);
    hold_focus_in_modals(ctx, state, order);
    if (focus.pending_direction && focus.focused) {
        if (auto target = direction_target(order, *focus.focused, *focus.pending_direction)) {
            set_focus(ctx, focus, target);
        }
    }
    focus.pending_direction.reset();

    const bool focused = focus.focused.has_value();
    if (focused && !focus.lock.escape && ctx.input().key_pressed(Key::Escape)) set_focus(ctx, focus, std::nullopt);
    if (!(focus.focused && focus.lock.tab)) {
        const size_t forward = ctx.input().consume_key(Modifiers::none(), Key::Tab);
        const size_t backward = ctx.input().consume_key(Modifiers::with_shift(), Key::Tab);
        for (size_t i = 0; i < forward; ++i) set_focus(ctx, focus, tab_target(order, focus.focused, false));
        for (size_t i = 0; i < backward; ++i) set_focus(ctx, focus, tab_target(order, focus.focused, true));
    }
    if (focus.focused) read_arrow_keys(ctx, focus);
}

void register_focusable(UiState& state, const WidgetRecord& widget) { state.focus.focusables.push_back(widget); }

std::optional<WidgetId> focused_id(Context& ctx) { return ui_state(ctx).focus.focused; }

std::optional<WidgetId> focused_id_last_pass(Context& ctx) { return ui_state(ctx).focus.focused_last_pass; }

bool has_focus(Context& ctx, WidgetId id) { return ui_state(ctx).focus.focused == id; }

void request_focus(Context& ctx, WidgetId id) { set_focus(ctx, ui_state(ctx).focus, id); }

void surrender_focus(Context& ctx, WidgetId id) {
    FocusState& focus = ui_state(ctx).focus;
    if (focus.focused == id) set_focus(ctx, focus, std::nullopt);
}

void set_focus_lock_filter(Context& ctx, WidgetId id, FocusLockFilter filter) {
    FocusState& focus = ui_state(ctx).focus;
    if (focus.focused != id) return;
    focus.lock = filter;
    // Keys now locked must not move focus at the next pass.
    if (focus.pending_direction) {
        const bool vertical = *focus.pending_direction == FocusDirection::Up || *focus.pending_direction == FocusDirection::Down;
        if (vertical ? filter.vertical_arrows : filter.horizontal_arrows) focus.pending_direction.reset();
    }
}

void cancel_directional_focus_move(Context& ctx) { ui_state(ctx).focus.pending_direction.reset(); }

bool window_has_focus(Context& ctx) { return ctx.input().focused(); }

bool focus_ring_visible(Context& ctx) { return !read_quiet(ctx).quiet; }

}  // namespace veltrane::toolkit
