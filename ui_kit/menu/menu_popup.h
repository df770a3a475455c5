#pragma once
// Kit menus: a heading button that owns a popup. `show_menu_popup` draws the heading (a bar heading, or a
// row with "⏵" inside an open menu, which makes it a submenu), decides whether its popup is open, opens
// it from the pointer, the keyboard (Down, Up, Right on a focused heading; Enter clicks it) and the menu
// bar, and shows the caller's content inside the toolkit's menu popup under the kit theme and menu style,
// through the keyboard step of menu_navigation.h. Ids: the heading is the region's next automatic id; a
// top-level menu is heading + "popup", a submenu heading + "submenu". UI thread only.

#include <string>
#include <utility>

#include "toolkit/ui/menu.h"
#include "toolkit/ui/popup.h"
#include "ui_kit/menu/menu_navigation.h"

namespace veltrane::ui_kit {

// Closes one menu level from the keyboard and gives the focus back to the heading that opened it.
void close_menu_level(toolkit::Ui& region, const MenuIds& ids);
// Closes the current bar menu and opens the previous or next enabled one (wrapping), first row focused.
void move_bar_focus(toolkit::Ui& region, const MenuIds& ids, bool backwards);
// Enters a row into the enclosing menu's rows of this pass (nothing outside a menu or for a stale record).
void register_menu_row(toolkit::Ui& region, const toolkit::Response& row);
// Focuses the widget (`focus_menu_row`) and asks for a repaint.
void focus_and_repaint(toolkit::Context& ctx, toolkit::WidgetId id);
// The toolkit's menu popup anchored below the response, left edges aligned, gap 0, rows top to bottom at
// full width, toggled by the response's click; it ignores clicks in the frame of that click, else closes
// by `close_behavior`.
toolkit::Popup heading_popup(const toolkit::Response& response, toolkit::WidgetId popup,
                             toolkit::PopupCloseBehavior close_behavior);

namespace menu_detail {
// What the heading's pass decided before its popup shows.
struct HeadingPass {
    KitTheme theme;
    MenuIds ids;
    toolkit::Response response;
    bool in_menu = false;     // a submenu row
    bool open = false;        // open before the heading was drawn
    bool key_clicked = false;  // clicked by the keyboard
    bool show_popup = true;   // false: a submenu closed from the keyboard stays closed under a still pointer
    bool force_show = false;  // shown this frame so that it gets measured
    BarOpenRequest request{};
    toolkit::MenuConfig config{};
    float submenu_gap = 0.0f;
};
HeadingPass begin_heading(toolkit::Ui& region, const std::string& label);
void finish_heading(toolkit::Ui& region, const HeadingPass& pass, bool shown);
}  // namespace menu_detail

// Draws the heading and, when open, the popup with `content(Ui&)` (at most once per frame). Returns the
// heading's response and whether the popup showed in this frame.
template <typename F>
std::pair<toolkit::Response, bool> show_menu_popup(toolkit::Ui& region, const std::string& label, F&& content) {
    menu_detail::HeadingPass pass = menu_detail::begin_heading(region, label);
    bool shown = false;
    if (pass.show_popup) {
        auto body = menu_popup_contents(pass.request, pass.theme, pass.ids, content);
        if (pass.in_menu) {
            shown = toolkit::submenu_popup(region, pass.response, pass.ids.menu, pass.config, pass.submenu_gap, body)
                        .has_value();
        } else {
            toolkit::Popup popup = heading_popup(pass.response, pass.ids.menu, pass.config.close_behavior);
            popup.style = pass.config.style;
            popup.menu_config = pass.config;
            popup.force_show = pass.force_show;
            shown = popup.show(region.ctx(), body).has_value();
        }
    }
    menu_detail::finish_heading(region, pass, shown);
    return {pass.response, shown};
}

}  // namespace veltrane::ui_kit
