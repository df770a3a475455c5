#pragma once
// The menus' records in context memory (temporary, never persisted, never removed, so a menu that opens
// again starts from its old width): per menu, the rows, width and keyboard flags of the keyboard step
// (`MenuKeyboardState`, under the menu id + "lumbra-menu-navigation"); per menu bar, its headings and the
// switches between them (`MenuBarState`, under the bar id + "lumbra-menu-bar-navigation"). Every access
// below is one read-modify-write of the context memory on the UI thread; an absent record reads as its
// default and is created when written.

#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/context.h"

namespace veltrane::ui_kit {

// A row of a menu or a heading of a bar. Disabled entries keep their place but are never focus targets.
struct NavEntry {
    toolkit::WidgetId id;
    bool enabled = true;
    friend bool operator==(const NavEntry&, const NavEntry&) = default;
};

// A keyboard move waiting for a menu's rows to be known.
enum class PendingMove : uint8_t { First = 0, Last = 1, None = 2 };
// How `next_focus_target` picks: the first or last enabled entry, or a step from the current one.
enum class FocusMode : uint8_t { First = 0, Last = 1, Step = 2 };

// The four ids of one menu level.
struct MenuIds {
    toolkit::WidgetId heading;  // the widget that opened the menu: bar heading, submenu row, preset row
    toolkit::WidgetId menu;     // the menu's own region (popup or submenu id)
    std::optional<toolkit::WidgetId> parent_menu;  // the enclosing menu of a submenu
    std::optional<toolkit::WidgetId> bar;          // the menu bar the chain belongs to
};

struct MenuKeyboardState {
    std::vector<NavEntry> rows;  // registered in the current pass, in showing order; reused pass to pass
    uint64_t frame = 0;          // cumulative pass number of the last reset; rows count only while current
    std::optional<toolkit::WidgetId> bar;
    float measured_width = 0.0f;  // points: the widest row reported in this pass
    float width = 0.0f;           // points: the settled row width
    bool keyboard_active = false;
    bool closed_by_keyboard = false;
    PendingMove pending_move = PendingMove::None;
};

// A hover switch of the bar noted in the current pass.
enum class BarOpenKind : uint8_t {
    AfterHeadings = 0,  // no pass left to measure: carried out once the headings are drawn
    Switched = 1,       // switched before the headings were drawn
    None = 2,
};
struct BarOpenRequest {
    std::optional<toolkit::WidgetId> heading;
    BarOpenKind kind = BarOpenKind::None;
};

struct MenuBarState {
    std::vector<NavEntry> headings;  // registered in the current pass, in drawing order
    BarOpenRequest open_request;
    uint64_t frame = 0;
    std::optional<toolkit::WidgetId> activation_target;  // opens with its first row focused when drawn
    std::optional<toolkit::WidgetId> restore_heading;     // after an undone switch: the reopened heading
    std::optional<toolkit::WidgetId> restore_focus;       // and the widget that had the focus before
    std::optional<toolkit::Vec2> last_pointer;
};

// Keys.
toolkit::WidgetId menu_keyboard_key(toolkit::WidgetId menu);
toolkit::WidgetId root_heading_key(toolkit::WidgetId keyboard_key);
toolkit::WidgetId menu_bar_key(toolkit::WidgetId bar);
toolkit::WidgetId completed_bar_list_key(toolkit::WidgetId bar_key);
// The popup of a top-level heading, and the submenu of a submenu row.
toolkit::WidgetId heading_popup_id(toolkit::WidgetId heading);
toolkit::WidgetId submenu_id(toolkit::WidgetId row);

// Menu records, by the record's own id (`menu_keyboard_key`).
std::optional<MenuKeyboardState> read_menu_keyboard_state(toolkit::Context& ctx, toolkit::WidgetId state_id);
void set_menu_width(toolkit::Context& ctx, toolkit::WidgetId state_id, float width);
void mark_keyboard_active(toolkit::Context& ctx, toolkit::WidgetId state_id);
void set_pending_move(toolkit::Context& ctx, toolkit::WidgetId state_id, PendingMove move);
void store_root_heading(toolkit::Context& ctx, toolkit::WidgetId state_id, toolkit::WidgetId heading);
// The root heading stored for a parent menu (by the parent's menu id).
std::optional<toolkit::WidgetId> read_parent_root_heading(toolkit::Context& ctx, toolkit::WidgetId parent_menu);
// Opened from the keyboard or the bar: driven from the keyboard, with the move to make once rows show.
void mark_menu_opened(toolkit::Context& ctx, toolkit::WidgetId menu, PendingMove move);
// Closed from the keyboard: stays closed under a resting pointer.
void mark_menu_closed(toolkit::Context& ctx, toolkit::WidgetId menu);

// Bar records, by the bar key.
MenuBarState& menu_bar_state(toolkit::Context& ctx, toolkit::WidgetId bar_key);  // created when absent
void store_completed_bar_list(toolkit::Context& ctx, toolkit::WidgetId bar_key, const std::vector<NavEntry>& list);
const std::vector<NavEntry>* completed_bar_list(toolkit::Context& ctx, toolkit::WidgetId bar_key);

}  // namespace veltrane::ui_kit
