#pragma once
// A kit menu opened by a secondary click on a widget: the popup (id: the widget's id with "popup") opens
// at the pointer and runs the content with the kit menu style and keyboard steps. The popup's open state
// and anchor are the toolkit's memory under that id. UI thread.
#include "toolkit/ui/popup.h"
#include "toolkit/ui/response.h"
#include "ui_kit/menu/menu_navigation.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {

// The popup id of a response's context menu.
inline toolkit::WidgetId context_menu_popup_id(const toolkit::Response& response) { return response.id.child("popup"); }

// Opens the menu on a secondary click of `response` and shows it while open; true while it is shown.
template <typename F>
bool context_menu_for_response(toolkit::Context& ctx, const toolkit::Response& response, F&& content) {
    const toolkit::WidgetId popup_id = context_menu_popup_id(response);
    if (response.secondary_clicked && response.interact_pointer_pos) {
        toolkit::open_popup(ctx, popup_id);
        ctx.memory().write(popup_id, *response.interact_pointer_pos);
    }
    toolkit::Popup popup;
    popup.id = popup_id;
    const toolkit::Vec2 at = ctx.memory().read_or_default<toolkit::Vec2>(popup_id);
    popup.anchor = {at, at};
    popup.kind = toolkit::RegionKind::Menu;
    popup.menu_config = toolkit::MenuConfig{};
    const KitTheme theme = theme_for_ctx(ctx);
    const MenuIds ids{response.id, popup_id, std::nullopt, std::nullopt};
    return popup
        .show(ctx, [&](toolkit::Ui& region) {
            with_scoped_theme(region, theme, nullptr, [&](toolkit::Ui& scoped) { show_menu_body(scoped, theme, ids, content); });
        })
        .has_value();
}

}  // namespace veltrane::ui_kit
