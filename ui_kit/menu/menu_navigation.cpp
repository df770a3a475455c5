/*
 * Carries a menu's keyboard work through one pass. `begin_menu_scope` copies out what the last
 * pass left and clears the record, the content then registers its rows, and `finish_menu_scope`
 * settles the width and acts on at most one key. The order matters, since a key can only step
 * through rows registered earlier in the same pass. An invisible or discarded pass takes no key in
 * `finish_menu_scope` and hands a pending move on.
 */
#include "ui_kit/menu/menu_navigation.h"

#include <algorithm>
#include <cmath>

#include "toolkit/input/input_state.h"
#include "toolkit/ui/focus.h"
#include "ui_kit/menu/menu_popup.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::ui_kit {

using toolkit::Context;
using toolkit::Key;
using toolkit::Ui;
using toolkit::WidgetId;

// Counts the enabled entries and finds `current` among them, then walks to the picked one. With A,
// B (disabled), C, D and `current` C, the count is 3 and C is at 1: forwards picks 2, which is D,
// and backwards picks 0, which is A.
std::optional<WidgetId> next_focus_target(std::span<const NavEntry> entries, std::optional<WidgetId> current,
                                          FocusMode mode, bool backwards) {
    // Positions among the enabled entries only, so no list is built.
    size_t count = 0;
    std::optional<size_t> at;
    for (const NavEntry& entry : entries) {
        if (!entry.enabled) continue;
        if (current && entry.id == *current) at = count;
        ++count;
    }
    // Without this return, `count - 1` would wrap around and the modulo would divide by zero.
    if (count == 0) return std::nullopt;
    size_t pick = 0;
    if (mode == FocusMode::First) pick = 0;
    else if (mode == FocusMode::Last) pick = count - 1;
    else if (!at) pick = backwards ? count - 1 : 0;
    else pick = backwards ? (*at + count - 1) % count : (*at + 1) % count;
    for (const NavEntry& entry : entries) {
        if (!entry.enabled) continue;
        if (pick == 0) return entry.id;
        --pick;
    }
    return std::nullopt;
}

bool consume_key_press(Context& ctx, Key key) { return ctx.input().consume_key(toolkit::Modifiers::none(), key) > 0; }

void focus_menu_row(Context& ctx, WidgetId id) {
    toolkit::request_focus(ctx, id);
    toolkit::cancel_directional_focus_move(ctx);
}

// Only reads the record. `prepare_menu_body` calls it before `begin_menu_scope`, so the body is
// laid out with the width settled in an earlier pass.
float menu_min_width(Context& ctx, WidgetId menu) {
    const MenuKeyboardState* state = ctx.memory().find<MenuKeyboardState>(menu_keyboard_key(menu));
    return state == nullptr ? kMenuMinWidth : std::max(state->width, kMenuMinWidth);
}

namespace menu_detail {
namespace {

// Disabled rows count too, because `register_menu_row` stores them along with the enabled ones.
bool has_row(const MenuKeyboardState& state, WidgetId id) {
    return std::any_of(state.rows.begin(), state.rows.end(), [&](const NavEntry& row) { return row.id == id; });
}

// The settled width follows the widest row once it differs by more than the threshold; a sizing pass is
// run again so the popup never shows rows of two widths.
void settle_width(Ui& region, WidgetId state_id, float old_width) {
    Context& ctx = region.ctx();
    const MenuKeyboardState* state = ctx.memory().find<MenuKeyboardState>(state_id);
    const float measured = state == nullptr ? kMenuMinWidth : std::max(state->measured_width, kMenuMinWidth);
    // The width may shrink as well as grow. From 240, a measured 240.4 changes nothing, while 251
    // or 236 is stored. The negated test also returns when the difference is NaN.
    if (!(std::fabs(measured - old_width) > kMenuWidthThreshold)) return;
    set_menu_width(ctx, state_id, measured);
    if (region.is_sizing_pass()) ctx.request_discard("align menu row widths");
    else ctx.request_repaint();
}

enum class KeyAction : uint8_t { None, Move, Left, Right };

struct ChosenKey {
    KeyAction action = KeyAction::None;
    FocusMode mode = FocusMode::Step;
    bool backwards = false;
};

// The first key of the order Home, End, Up, Down, Left, Right that was pressed; each test takes that
// key's presses.
ChosenKey choose_key(Context& ctx) {
    // Returning at the first hit leaves the other keys in the input: with Home and Down pressed
    // together, only Home is taken.
    if (consume_key_press(ctx, Key::Home)) return {KeyAction::Move, FocusMode::First, false};
    if (consume_key_press(ctx, Key::End)) return {KeyAction::Move, FocusMode::Last, false};
    if (consume_key_press(ctx, Key::ArrowUp)) return {KeyAction::Move, FocusMode::Step, true};
    if (consume_key_press(ctx, Key::ArrowDown)) return {KeyAction::Move, FocusMode::Step, false};
    if (consume_key_press(ctx, Key::ArrowLeft)) return {KeyAction::Left};
    if (consume_key_press(ctx, Key::ArrowRight)) return {KeyAction::Right};
    return {};
}

}  // namespace

ScopeStart begin_menu_scope(Ui& region, const MenuIds& ids) {
    Context& ctx = region.ctx();
    const WidgetId state_id = menu_keyboard_key(ids.menu);
    const MenuKeyboardState* old = ctx.memory().find<MenuKeyboardState>(state_id);
    // Both values are copied before the resets below, because `finish_menu_scope` compares against
    // the old width and may have to put the pending move back.
    const ScopeStart start{state_id, old ? std::max(old->width, kMenuMinWidth) : kMenuMinWidth,
                           old ? old->pending_move : PendingMove::None};
    if (old == nullptr) ctx.memory().write(state_id, MenuKeyboardState{});
    MenuKeyboardState& state = *ctx.memory().find_mut<MenuKeyboardState>(state_id);
    state.rows.clear();  // the capacity stays for the next pass
    // `register_menu_row` accepts rows only while this stamp matches the current pass.
    state.frame = ctx.cumulative_pass_number();
    state.bar = ids.bar;
    state.measured_width = 0.0f;
    state.closed_by_keyboard = false;
    state.pending_move = PendingMove::None;
    if (ctx.input().pointer().moved_this_frame()) state.keyboard_active = false;

    std::optional<WidgetId> root;
    // The root heading is handed down level by level, so a submenu at any depth can find the bar
    // heading its chain hangs from.
    if (ids.parent_menu) root = read_parent_root_heading(ctx, *ids.parent_menu);
    store_root_heading(ctx, state_id, root.value_or(ids.heading));
    return start;
}

void finish_menu_scope(Ui& region, const MenuIds& ids, const ScopeStart& start) {
    Context& ctx = region.ctx();
    settle_width(region, start.state_id, start.old_width);
    if (!region.is_visible() || ctx.will_discard()) {
        set_pending_move(ctx, start.state_id, start.pending);  // tried again in a pass that handles keys
        return;
    }
    // Tested ahead of the focus check, so Escape closes the menu even when the focus is on
    // something outside it.
    if (consume_key_press(ctx, Key::Escape)) {
        close_menu_level(region, ids);
        return;
    }
    const std::optional<WidgetId> focused = toolkit::focused_id(ctx);
    const MenuKeyboardState* state = ctx.memory().find<MenuKeyboardState>(start.state_id);
    if (state == nullptr) return;
    // No focus at all passes, and so does focus on the heading, which is where `activate_menu`
    // puts it when a key opens the menu.
    if (focused && *focused != ids.heading && !has_row(*state, *focused)) return;  // the keys belong elsewhere

    ChosenKey key;
    // A pending move goes ahead of any pressed key, which then stays in the input.
    if (start.pending != PendingMove::None) {
        key = {KeyAction::Move, start.pending == PendingMove::First ? FocusMode::First : FocusMode::Last, false};
    } else {
        key = choose_key(ctx);
    }
    switch (key.action) {
        case KeyAction::None:
            return;
        case KeyAction::Left:
            toolkit::cancel_directional_focus_move(ctx);
            if (ids.parent_menu) close_menu_level(region, ids);
            else move_bar_focus(region, ids, true);
            return;
        // On a focused, enabled submenu row, `take_heading_open_key` has already taken Right while
        // the content was drawn, so here it means leaving for the next bar menu.
        case KeyAction::Right:
            toolkit::cancel_directional_focus_move(ctx);
            move_bar_focus(region, ids, false);
            return;
        case KeyAction::Move:
            break;
    }
    toolkit::cancel_directional_focus_move(ctx);
    // A focused heading is not among the rows, so Down from it gives the first enabled row and Up
    // the last.
    const std::optional<WidgetId> target = next_focus_target(state->rows, focused, key.mode, key.backwards);
    if (target) {
        focus_menu_row(ctx, *target);
        ctx.request_repaint();
    } else if (start.pending != PendingMove::None) {
        set_pending_move(ctx, start.state_id, start.pending);  // the rows of a new menu come in its next pass
    }
    mark_keyboard_active(ctx, start.state_id);
}

void prepare_menu_body(Ui& region, const KitTheme& theme, const MenuIds& ids) {
    apply_menu_settings(theme, region.style_mut());
    region.set_min_width(menu_min_width(region.ctx(), ids.menu));
}

void discard_hover_measuring(Ui& region, const BarOpenRequest& request) {
    if (request.kind == BarOpenKind::Switched && region.is_sizing_pass()) {
        region.ctx().request_discard("measure the newly hovered menu");
    }
}

}  // namespace menu_detail
}  // namespace veltrane::ui_kit
