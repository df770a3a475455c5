/*
 * Finds, creates and changes the records of menus and bars in context memory, each under a key
 * derived from a menu or bar id. The menu functions take the finished record key, except
 * `mark_menu_opened`, `mark_menu_closed` and `read_parent_root_heading`, which take the menu id
 * and derive the key themselves. A bar's state and its completed heading list have separate keys,
 * so writing one leaves the other alone.
 */
#include "ui_kit/menu/menu_records.h"

namespace veltrane::ui_kit {

using toolkit::Context;
using toolkit::WidgetId;

namespace {

// The bar's heading list of the last completed pass, kept under a key of its own.
struct CompletedBarList {
    std::vector<NavEntry> headings;
};

// Writes a default record when none exists and looks it up again, so the caller changes the stored
// record through the reference and needs no second write.
MenuKeyboardState& keyboard_state(Context& ctx, WidgetId state_id) {
    if (MenuKeyboardState* state = ctx.memory().find_mut<MenuKeyboardState>(state_id)) return *state;
    ctx.memory().write(state_id, MenuKeyboardState{});
    return *ctx.memory().find_mut<MenuKeyboardState>(state_id);
}

// The root heading is a value of its own in memory; a wrapper keeps it apart from other ids stored there.
struct RootHeading {
    WidgetId id;
};

}  // namespace

WidgetId menu_keyboard_key(WidgetId menu) { return menu.child("lumbra-menu-navigation"); }
WidgetId root_heading_key(WidgetId keyboard_key) { return keyboard_key.child("root-heading"); }
WidgetId menu_bar_key(WidgetId bar) { return bar.child("lumbra-menu-bar-navigation"); }
WidgetId completed_bar_list_key(WidgetId bar_key) { return bar_key.child("complete"); }
WidgetId heading_popup_id(WidgetId heading) { return heading.child("popup"); }
WidgetId submenu_id(WidgetId row) { return row.child("submenu"); }

// Hands out a copy: changing it does not touch the record, which the setters below do.
std::optional<MenuKeyboardState> read_menu_keyboard_state(Context& ctx, WidgetId state_id) {
    return ctx.memory().read<MenuKeyboardState>(state_id);
}

void set_menu_width(Context& ctx, WidgetId state_id, float width) { keyboard_state(ctx, state_id).width = width; }

void mark_keyboard_active(Context& ctx, WidgetId state_id) { keyboard_state(ctx, state_id).keyboard_active = true; }

void set_pending_move(Context& ctx, WidgetId state_id, PendingMove move) {
    keyboard_state(ctx, state_id).pending_move = move;
}

void store_root_heading(Context& ctx, WidgetId state_id, WidgetId heading) {
    ctx.memory().write(root_heading_key(state_id), RootHeading{heading});
}

// Takes the menu id where `store_root_heading` takes the record key; applying `menu_keyboard_key`
// here makes both reach the same entry.
std::optional<WidgetId> read_parent_root_heading(Context& ctx, WidgetId parent_menu) {
    const RootHeading* root = ctx.memory().find<RootHeading>(root_heading_key(menu_keyboard_key(parent_menu)));
    if (root == nullptr) return std::nullopt;
    return root->id;
}

void mark_menu_opened(Context& ctx, WidgetId menu, PendingMove move) {
    MenuKeyboardState& state = keyboard_state(ctx, menu_keyboard_key(menu));
    state.keyboard_active = true;
    // Without this reset the mark of an earlier keyboard close would outlast the reopening.
    state.closed_by_keyboard = false;
    state.pending_move = move;
}

void mark_menu_closed(Context& ctx, WidgetId menu) {
    MenuKeyboardState& state = keyboard_state(ctx, menu_keyboard_key(menu));
    state.keyboard_active = false;
    state.closed_by_keyboard = true;
}

MenuBarState& menu_bar_state(Context& ctx, WidgetId bar_key) {
    if (MenuBarState* state = ctx.memory().find_mut<MenuBarState>(bar_key)) return *state;
    ctx.memory().write(bar_key, MenuBarState{});
    return *ctx.memory().find_mut<MenuBarState>(bar_key);
}

// `list` must not be the stored vector itself, because `assign` may not read from the elements it
// replaces.
void store_completed_bar_list(Context& ctx, WidgetId bar_key, const std::vector<NavEntry>& list) {
    const WidgetId key = completed_bar_list_key(bar_key);
    if (CompletedBarList* stored = ctx.memory().find_mut<CompletedBarList>(key)) {
        stored->headings.assign(list.begin(), list.end());  // keeps the capacity
        return;
    }
    ctx.memory().write(key, CompletedBarList{list});
}

// Points at the stored vector, whose contents the next store replaces in place; null means no list
// is stored, which differs from an empty one.
const std::vector<NavEntry>* completed_bar_list(Context& ctx, WidgetId bar_key) {
    const CompletedBarList* stored = ctx.memory().find<CompletedBarList>(completed_bar_list_key(bar_key));
    return stored == nullptr ? nullptr : &stored->headings;
}

}  // namespace veltrane::ui_kit
