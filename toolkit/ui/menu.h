#pragma once
// Menus: the per-menu state (the open item, a submenu, and the passes the menu was shown in), submenu
// popups that open from a row of a menu by click or hover, and the menu bar layout.

#include <optional>

#include "toolkit/ui/popup.h"

namespace veltrane::toolkit {

// The menu's open item. An item whose menu was not shown in the previous pass counts as none (unless it
// was set in this pass).
std::optional<WidgetId> menu_open_item(Context& ctx, WidgetId menu);
void set_menu_open_item(Context& ctx, WidgetId menu, std::optional<WidgetId> item);
std::optional<WidgetId> take_menu_open_item(Context& ctx, WidgetId menu);
void clear_menu_open_item(Context& ctx, WidgetId menu);
// Marks the menu region shown in this pass.
void mark_menu_shown(Context& ctx, WidgetId menu);

namespace menu_detail {
// Applies the click and hover rules of a submenu row; true when the submenu shows.
bool update_submenu(Ui& row_region, const Response& row, WidgetId submenu);
Area submenu_area(Context& ctx, const Response& row, WidgetId submenu, float gap, const std::optional<MenuConfig>& config);
}  // namespace menu_detail

// The submenu of a row in an open menu. It becomes the parent menu's open item when the region is enabled
// and either the row is clicked while the submenu is not open, or the pointer rests on the row (grown by
// half the item spacing) while the parent has no open submenu; the pointer moving onto another part of
// the parent closes it. Shown to the right of the row, top edges aligned, `gap` apart.
template <typename F>
auto submenu_popup(Ui& row_region, const Response& row, WidgetId submenu, MenuConfig config, float gap, F&& content)
    -> std::optional<decltype(run_content(content, std::declval<Ui&>()))> {
    Context& ctx = row_region.ctx();
    if (!menu_detail::update_submenu(row_region, row, submenu)) return std::nullopt;
    mark_menu_shown(ctx, submenu);
    if (row.clicked || row.is_pointer_button_down_on) ctx.move_layer_to_top({LayerOrder::Foreground, submenu});
    Area area = menu_detail::submenu_area(ctx, row, submenu, gap, config);
    auto out = area.show(ctx, [&](Ui& ui) {
        if (config.style) config.style(ui.style_mut());
        return Frame::menu(ui.style()).show(ui, content).second;
    });
    return std::move(out.inner);
}

// The menu bar: a row across the available width, at least one interaction height high, marked as a
// menu region with the bar flag so that menus opened in it are top-level menus.
template <typename F>
auto menu_bar(Ui& ui, F&& content, std::function<void(Style&)> style = {}) {
    MenuConfig config;
    config.bar = true;
    config.style = style;
    const Vec2 size{ui.available_size().x, ui.style().spacing.interact_size.y};
    const Rect frame = ui.available_rect();
    Ui bar = ui.child(Rect::from_min_size(frame.min, {size.x, std::max(frame.height(), size.y)}),
                      Layout::left_to_right(Align::Center), RegionKind::Plain, config);
    if (style) style(bar.style_mut());
    bar.set_min_width(size.x);
    bar.set_min_height(size.y);
    auto result = run_content(content, bar);
    ui.advance_cursor_after_rect(bar.min_rect());
    return result;
}

}  // namespace veltrane::toolkit
