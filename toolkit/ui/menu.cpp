/*
 * Remembers which submenu of each menu is open and turns clicks and pointer moves on a row into
 * changes of that state. The state lies in the menus map of UiState, keyed by menu id, and an open
 * item only counts while the menu's pass stamps are fresh. submenu_popup runs update_submenu
 * first, then marks the submenu as shown and places it with submenu_area.
 */
#include "toolkit/ui/menu.h"

#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/ui_state.h"

namespace veltrane::toolkit {

std::optional<WidgetId> menu_open_item(Context& ctx, WidgetId menu) {
    UiState& state = ui_state(ctx);
    const auto it = state.menus.find(menu.value());
    if (it == state.menus.end() || !it->second.open_item) return std::nullopt;
    const MenuState& m = it->second;
    const uint64_t pass = ctx.cumulative_pass_number();
    // The menu may or may not have been marked yet in this pass. In pass 8, shown_pass 7 means not
    // marked yet, while shown_pass 8 with previous_shown_pass 7 means already marked; both count
    // as shown in pass 7.
    const bool shown_last_pass = m.shown_pass + 1 == pass || (m.shown_pass == pass && m.previous_shown_pass + 1 == pass);
    if (!shown_last_pass && m.item_set_pass != pass) return std::nullopt;
    return m.open_item;
}

void set_menu_open_item(Context& ctx, WidgetId menu, std::optional<WidgetId> item) {
    MenuState& m = ui_state(ctx).menus[menu.value()];
    if (m.open_item != item) ctx.request_repaint();
    m.open_item = item;
    // Stamped even when the item is unchanged, so an item set before the menu is marked shown is
    // valid in this pass.
    m.item_set_pass = ctx.cumulative_pass_number();
}

std::optional<WidgetId> take_menu_open_item(Context& ctx, WidgetId menu) {
    const std::optional<WidgetId> item = menu_open_item(ctx, menu);
    clear_menu_open_item(ctx, menu);
    return item;
}

void clear_menu_open_item(Context& ctx, WidgetId menu) { set_menu_open_item(ctx, menu, std::nullopt); }

void mark_menu_shown(Context& ctx, WidgetId menu) { popup_detail::note_menu_shown(ctx, menu); }

namespace menu_detail {
namespace {

// Whether the point lies on the menu's area as it was last shown.
bool over_menu(Context& ctx, WidgetId menu, Vec2 pos) {
    const std::optional<AreaMemory> area = area_memory(ctx, menu);
    return area && area->size && Rect::from_min_size(area->pos, *area->size).contains(pos);
}

}  // namespace

bool update_submenu(Ui& region, const Response& row, WidgetId submenu) {
    Context& ctx = region.ctx();
    const WidgetId parent = region.menu_root().id();
    if (region.is_enabled()) {
        const std::optional<WidgetId> open = menu_open_item(ctx, parent);
        const std::optional<Vec2> pointer = ctx.input().pointer().latest_pos;
        // Half the spacing on each side makes neighbouring rows meet: with a vertical spacing of
        // 4, each row gains 2 above and below.
        const Rect grown = expand_rect(row.rect, region.item_spacing() * 0.5f);
        const bool on_row = pointer && grown.contains(*pointer) && row.contains_pointer;
        if (row.clicked && open != submenu) {
            set_menu_open_item(ctx, parent, submenu);
        } else if (!open && on_row) {
            set_menu_open_item(ctx, parent, submenu);
        } else if (open == submenu && pointer && ctx.input().pointer().moved_this_frame() && !grown.contains(*pointer) &&
                   !row.clicked && over_menu(ctx, parent, *pointer)) {
            // The pointer moved onto another row of the parent.
            clear_menu_open_item(ctx, parent);
        }
        // Popup::show applies its close rules after the content has run, and they skip clicks in a
        // pass with this mark, so a click on a submenu's row leaves the surrounding popup open.
        if (row.clicked) ui_state(ctx).submenu_heading_clicked_pass = ctx.cumulative_pass_number();
    }
    return menu_open_item(ctx, parent) == submenu;
}

Area submenu_area(Context& ctx, const Response& row, WidgetId submenu, float gap, const std::optional<MenuConfig>& config) {
    const std::optional<AreaMemory> remembered = area_memory(ctx, submenu);
    const std::optional<Vec2> size = remembered ? remembered->size : std::nullopt;
    const RectAlign chosen = choose_alignment(RectAlign::right_top(), RectAlign::all(), row.rect, size, gap, ctx.input().screen_rect());
    Area area;
    area.id = submenu;
    area.order = LayerOrder::Foreground;
    // Without a remembered size the preferred right-top alignment is used, whose min corner
    // doesn't depend on the size.
    area.fixed_pos = chosen.place(row.rect, size.value_or(Vec2{}), gap).min;
    area.constrain = false;
    area.kind = RegionKind::Menu;
    area.menu_config = config;
    area.layout = Layout::top_down().with_cross_justify(true);
    area.fit_remembered_width = true;
    return area;
}

}  // namespace menu_detail
}  // namespace veltrane::toolkit
