#pragma once
// The keyboard step of every kit menu. `menu_keyboard_scope` runs the menu's content once per pass and
// around it keeps the menu's `MenuKeyboardState`: the rows register while they are drawn, then one width
// is settled for all rows, then the menu's keys are handled after the content, so an open submenu takes a
// key before its parent. Escape closes the innermost level; Home and End jump to the first and last
// enabled row; Up and Down step with wrap-around; Left closes a submenu or moves to the previous bar menu;
// Right moves to the next bar menu. Enter and Space are the toolkit's: they click the focused row.

#include <optional>
#include <span>
#include <utility>

#include "toolkit/input/key.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/menu/menu_records.h"
#include "ui_kit/theme/kit_theme.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {

inline constexpr float kMenuMinWidth = 232.0f;          // points
inline constexpr float kMenuWidthThreshold = 0.5f;      // points: smaller changes keep the settled width

// The enabled entry to focus: the first, the last, or one step on from `current` with wrap-around (a
// current id not among the enabled entries gives the first, or the last going backwards). None when no
// entry is enabled.
std::optional<toolkit::WidgetId> next_focus_target(std::span<const NavEntry> entries,
                                                   std::optional<toolkit::WidgetId> current, FocusMode mode,
                                                   bool backwards);
// Takes every press of the key made without modifiers out of this pass's input; true when one was taken.
bool consume_key_press(toolkit::Context& ctx, toolkit::Key key);
// Focuses the widget and cancels the toolkit's own arrow-key focus move of this pass.
void focus_menu_row(toolkit::Context& ctx, toolkit::WidgetId id);
// The menu's settled row width, at least 232 points.
float menu_min_width(toolkit::Context& ctx, toolkit::WidgetId menu);

namespace menu_detail {
struct ScopeStart {
    toolkit::WidgetId state_id;
    float old_width;
    PendingMove pending;
};
// Resets the record for this pass and stores the chain's root heading.
ScopeStart begin_menu_scope(toolkit::Ui& region, const MenuIds& ids);
// The width rule, then the keys.
void finish_menu_scope(toolkit::Ui& region, const MenuIds& ids, const ScopeStart& start);
// The menu style and the settled width, written into the body's region.
void prepare_menu_body(toolkit::Ui& region, const KitTheme& theme, const MenuIds& ids);
// A menu opened by a hover switch discards its measuring pass, so it shows at its size in this frame.
void discard_hover_measuring(toolkit::Ui& region, const BarOpenRequest& request);
}  // namespace menu_detail

// One pass of a menu: the record, the content (which draws the rows), the width rule and the keys. The
// preset context menu calls it directly; bar menus and submenus through `show_menu_body`.
template <typename F>
void menu_keyboard_scope(toolkit::Ui& region, const MenuIds& ids, F&& content) {
    const menu_detail::ScopeStart start = menu_detail::begin_menu_scope(region, ids);
    content(region);
    menu_detail::finish_menu_scope(region, ids, start);
}

// The body of a bar menu or submenu: the kit menu style and the settled width, then the keyboard step.
template <typename F>
void show_menu_body(toolkit::Ui& region, const KitTheme& theme, const MenuIds& ids, F&& content) {
    menu_detail::prepare_menu_body(region, theme, ids);
    menu_keyboard_scope(region, ids, std::forward<F>(content));
}

// The callback a menu popup hands to the toolkit: the body under the kit theme of the heading.
template <typename F>
auto menu_popup_contents(BarOpenRequest request, KitTheme theme, MenuIds ids, F& content) {
    return [request, theme, ids, &content](toolkit::Ui& region) {
        menu_detail::discard_hover_measuring(region, request);
        with_scoped_theme(region, theme, nullptr, [&](toolkit::Ui& scoped) { show_menu_body(scoped, theme, ids, content); });
    };
}

}  // namespace veltrane::ui_kit
