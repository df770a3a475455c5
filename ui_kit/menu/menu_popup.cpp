/*
 * Turns a heading into either a bar button with a popup or a submenu row inside a menu, and moves
 * the focus between menu levels and bar headings. `begin_heading` works out the ids, draws the
 * heading, reads its keys and fills a `HeadingPass` that says how the menu is to be shown;
 * `finish_heading` follows once it is known whether the menu was shown. Headings and menus talk
 * through records in the context's memory, such as the bar's activation target, which
 * `move_bar_focus` leaves for another heading to pick up.
 */
#include "ui_kit/menu/menu_popup.h"

#include <algorithm>

#include "toolkit/ui/area.h"
#include "toolkit/ui/button.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/interaction.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/menu/menu_row.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::ui_kit {

using toolkit::Context;
using toolkit::Response;
using toolkit::Ui;
using toolkit::WidgetId;

namespace {

// The heading: a submenu's row in the look of the menu's rows (lit while open), or the toolkit button of a
// bar heading, selected while its menu shows. A bar heading that holds the keyboard focus without the
// pointer on it keeps a clear fill: the focus ring marks it instead.
Response draw_heading(Ui& region, const std::string& label, const KitTheme& theme, bool in_menu, bool open) {
    if (in_menu) return menu_detail::show_submenu_row(region, label, open);
    Context& ctx = region.ctx();
    const WidgetId heading = region.next_auto_id();
    toolkit::Button button(label);
    if (!open) {
        // This pass's response exists only after drawing, so the fill is chosen from the previous
        // one. A heading without one keeps its normal fill.
        const std::optional<Response> last = toolkit::previous_response(ctx, heading);
        if (last && last->has_focus && !last->hovered && !last->is_pointer_button_down_on) {
            button.fill = toolkit::Color32::transparent();
        }
        return button.show(region);
    }
    toolkit::Style& style = region.style_mut();
    // The region's style is shared with whatever is drawn next, so the selection colours are put
    // back after the button.
    const toolkit::Selection saved_selection = style.visuals.selection;
    style.visuals.selection.bg_fill = theme.accent_tint;
    style.visuals.selection.stroke = {1.0f, theme.accent_strong};
    button.selected = region.is_enabled();
    const Response response = button.show(region);
    region.style_mut().visuals.selection = saved_selection;
    return response;
}

// Down or Up on a focused bar heading, Right on a focused submenu row: the key opens the menu and says
// which row gets the focus.
PendingMove take_heading_open_key(Ui& region, const Response& response, bool in_menu, bool& activate) {
    // `activate` is left as it came in, so a heading activated by the bar still opens, with its
    // first row to be focused.
    if (!response.enabled || !response.has_focus) return PendingMove::First;
    Context& ctx = region.ctx();
    if (in_menu) {
        if (consume_key_press(ctx, toolkit::Key::ArrowRight)) activate = true;
        return PendingMove::First;
    }
    if (consume_key_press(ctx, toolkit::Key::ArrowUp)) {
        activate = true;
        return PendingMove::Last;
    }
    if (consume_key_press(ctx, toolkit::Key::ArrowDown)) activate = true;
    return PendingMove::First;
}

// A popup is opened by its own id, but a submenu is open only as the open item of its parent menu,
// which is why `parent_menu` must be set when `in_menu` is.
void activate_menu(Ui& region, const menu_detail::HeadingPass& pass) {
    Context& ctx = region.ctx();
    focus_and_repaint(ctx, pass.ids.heading);
    if (pass.in_menu) {
        toolkit::mark_menu_shown(ctx, pass.ids.menu);
        toolkit::set_menu_open_item(ctx, *pass.ids.parent_menu, pass.ids.menu);
    } else {
        toolkit::open_popup(ctx, pass.ids.menu);
    }
}

// The bar's activation left for this heading by `move_bar_focus` or the bar's own Left and Right; taken once.
bool take_bar_activation(Context& ctx, const MenuIds& ids) {
    if (!ids.bar) return false;
    MenuBarState* state = ctx.memory().find_mut<MenuBarState>(menu_bar_key(*ids.bar));
    // A target meant for another heading stays in place until that heading is drawn.
    if (state == nullptr || state->activation_target != ids.heading) return false;
    // Cleared before `begin_heading` looks at the enabled state, so a disabled heading uses up the
    // activation without opening.
    state->activation_target.reset();
    return true;
}

// A bar's open request naming this heading; kind None for any other heading or a disabled one.
BarOpenRequest read_bar_open_request(Context& ctx, const MenuIds& ids, bool enabled) {
    if (!ids.bar) return {};
    const MenuBarState* state = ctx.memory().find<MenuBarState>(menu_bar_key(*ids.bar));
    if (state == nullptr || state->open_request.heading != ids.heading || !enabled) return {};
    return state->open_request;
}

// A submenu entered from the keyboard stays open while the pointer rests on another row of its parent;
// a keyboard click on its open row still closes it.
void keep_submenu_open(Context& ctx, const MenuIds& ids, bool key_clicked, bool open) {
    const MenuKeyboardState* state = ctx.memory().find<MenuKeyboardState>(menu_keyboard_key(ids.menu));
    // `open` is the state from before this pass's click, so a key click on an open row is a
    // request to close it and must not be overridden here.
    if (state == nullptr || (key_clicked && open)) return;
    if (state->keyboard_active && !state->closed_by_keyboard) {
        toolkit::set_menu_open_item(ctx, *ids.parent_menu, ids.menu);
    }
}

void paint_heading_focus(Ui& region, const Response& response, const KitTheme& theme, bool was_open) {
    Context& ctx = region.ctx();
    // A pointer click that closed the menu ends its keyboard navigation.
    if (was_open && response.clicked_by_pointer()) toolkit::surrender_focus(ctx, response.id);
    // Runs after the surrender above, so a heading just closed by a pointer click gets no ring.
    if (!toolkit::has_focus(ctx, response.id) || response.hovered || !region.is_visible()) return;
    region.painter().rect_stroke(toolkit::expand_rect(response.rect, -0.75f), toolkit::CornerRadius::same(5),
                                 {1.0f, theme.accent_strong}, toolkit::StrokeKind::Inside);
}

}  // namespace

// Closes one level only. For a submenu the focus returns to its row in the parent, so the parent's
// keys carry on from there.
void close_menu_level(Ui& region, const MenuIds& ids) {
    Context& ctx = region.ctx();
    if (ids.parent_menu) toolkit::clear_menu_open_item(ctx, *ids.parent_menu);
    else toolkit::close_popup(ctx, ids.menu);
    mark_menu_closed(ctx, ids.menu);
    focus_and_repaint(ctx, ids.heading);
}

void move_bar_focus(Ui& region, const MenuIds& ids, bool backwards) {
    // A menu that hangs from no bar, such as a context menu, has no neighbours to move to.
    if (!ids.bar) return;
    Context& ctx = region.ctx();
    const WidgetId bar_key = menu_bar_key(*ids.bar);
    MenuBarState& state = menu_bar_state(ctx, bar_key);
    // `state.headings` grows as the headings are drawn, so partway through a bar it lacks the
    // later ones. It serves only when there is no completed list.
    const std::vector<NavEntry>* completed = completed_bar_list(ctx, bar_key);
    const std::vector<NavEntry>& candidates = completed != nullptr ? *completed : state.headings;
    std::optional<WidgetId> current;
    // From inside a submenu the step starts at the bar heading of the whole chain, not at the
    // submenu's own row.
    if (ids.parent_menu) current = read_parent_root_heading(ctx, *ids.parent_menu);
    if (!current) current = ids.heading;
    const std::optional<WidgetId> target = next_focus_target(candidates, current, FocusMode::Step, backwards);
    if (!target) return;
    toolkit::close_popup(ctx, heading_popup_id(*current));
    // The target opens when its heading is next drawn and calls `take_bar_activation`. With a
    // single enabled heading the step wraps onto itself, so its menu is closed and then activated
    // again.
    state.activation_target = *target;
    focus_and_repaint(ctx, *target);
}

void register_menu_row(Ui& region, const Response& row) {
    if (!region.is_inside_menu()) return;
    Context& ctx = region.ctx();
    MenuKeyboardState* state = ctx.memory().find_mut<MenuKeyboardState>(menu_keyboard_key(region.menu_root().id()));
    // Rows are taken only for a menu whose scope has begun in this pass; an older record would mix
    // in rows of an earlier pass.
    if (state == nullptr || state->frame != ctx.cumulative_pass_number()) return;
    // A row registered twice keeps its first position and takes the latest enabled state. A second
    // entry would count as an extra stop for Up and Down.
    const auto it = std::find_if(state->rows.begin(), state->rows.end(), [&](const NavEntry& e) { return e.id == row.id; });
    if (it != state->rows.end()) it->enabled = row.enabled;
    else state->rows.push_back({row.id, row.enabled});
}

void focus_and_repaint(Context& ctx, WidgetId id) {
    focus_menu_row(ctx, id);
    ctx.request_repaint();
}

toolkit::Popup heading_popup(const Response& response, WidgetId popup, toolkit::PopupCloseBehavior close_behavior) {
    toolkit::Popup description = toolkit::Popup::below(popup, response);
    description.align = toolkit::RectAlign::below_left();
    description.gap = 0.0f;
    description.layout = toolkit::Layout::top_down().with_cross_justify(true);
    description.kind = toolkit::RegionKind::Menu;
    description.toggle_on_click_of = response;
    // The click that opens the popup must not close it again.
    description.close_behavior = response.clicked ? toolkit::PopupCloseBehavior::IgnoreClicks : close_behavior;
    return description;
}

namespace menu_detail {

// The order is fixed by what each step needs: the ids and the open state come before drawing
// because the look depends on them, and the keys come after because they need the response.
HeadingPass begin_heading(Ui& region, const std::string& label) {
    Context& ctx = region.ctx();
    const KitTheme theme = theme_for_ui(region);
    const bool in_menu = region.is_inside_menu();
    const Ui& root = region.menu_root();
    std::optional<WidgetId> parent_menu;
    std::optional<WidgetId> bar;
    if (in_menu) {
        parent_menu = root.id();
        // A submenu takes the bar from its parent's record, so Left and Right can still reach the
        // bar from deeper levels.
        if (const auto* parent = ctx.memory().find<MenuKeyboardState>(menu_keyboard_key(root.id()))) bar = parent->bar;
    } else if (root.menu_config() && root.menu_config()->bar) {
        bar = root.id();
    }
    const WidgetId heading = region.next_auto_id();
    const WidgetId menu = in_menu ? submenu_id(heading) : heading_popup_id(heading);
    const bool open = in_menu ? toolkit::menu_open_item(ctx, *parent_menu) == menu : toolkit::is_popup_open(ctx, menu);

    const Response response = draw_heading(region, label, theme, in_menu, open);
    HeadingPass pass{theme, MenuIds{heading, menu, parent_menu, bar}, response};
    pass.in_menu = in_menu;
    pass.open = open;

    if (in_menu) {
        // A submenu's heading is also a row of the parent menu, so the arrow keys stop on it.
        register_menu_row(region, response);
    } else {
        if (!response.enabled) toolkit::close_popup(ctx, menu);
        // Pushed in drawing order, which is the order Left and Right follow. Disabled headings are
        // listed too and skipped by `next_focus_target`.
        if (bar) menu_bar_state(ctx, menu_bar_key(*bar)).headings.push_back({heading, response.enabled});
    }
    const bool bar_activation = !in_menu && take_bar_activation(ctx, pass.ids);
    pass.key_clicked = response.clicked && response.fake_primary_click;
    bool activate = bar_activation && response.enabled;
    const PendingMove pending = take_heading_open_key(region, response, in_menu, activate);
    // A key click on a closed heading only needs the move recorded here, as the click itself opens
    // the menu. On an open one it closes the menu, so no move is left behind.
    if (activate || (pass.key_clicked && !open)) mark_menu_opened(ctx, menu, pending);
    if (activate) activate_menu(region, pass);

    const toolkit::MenuConfig* enclosing = region.nearest_menu_config();
    pass.config.style = menu_style_from_theme(theme);
    pass.config.close_behavior = enclosing ? enclosing->close_behavior : toolkit::PopupCloseBehavior::CloseOnClick;
    pass.config.bar = false;

    if (!in_menu) {
        pass.request = read_bar_open_request(ctx, pass.ids, response.enabled);
        const std::optional<toolkit::AreaMemory> remembered = toolkit::area_memory(ctx, menu);
        // Forces the popup only when the request waited for the headings and no size is remembered
        // for it yet.
        pass.force_show = pass.request.kind == BarOpenKind::AfterHeadings && !(remembered && remembered->size);
    } else {
        const MenuKeyboardState* own = ctx.memory().find<MenuKeyboardState>(menu_keyboard_key(menu));
        const bool pointer_still = !ctx.input().pointer().moved_this_frame();
        // Keeps a submenu closed by key from reappearing just because the pointer still rests on
        // its row. Moving the pointer, clicking the row or opening it by key shows it again.
        pass.show_popup = activate || response.clicked || !pointer_still || own == nullptr || !own->closed_by_keyboard;
        const toolkit::Style& style = region.style();
        const float stroke = style.visuals.window_stroke.width;
        // The mean of the left and right margins, each with its stroke, plus 2: margins of 6 and a
        // stroke of 1 give 14 * 0.5 + 2 = 9.
        pass.submenu_gap =
            (style.spacing.menu_margin.left + stroke + style.spacing.menu_margin.right + stroke) * 0.5f + 2.0f;
    }
    return pass;
}

// Asks the toolkit again whether the popup is open, since it may have changed since `pass.open`
// was read; the older value only tells that a click closed it.
void finish_heading(Ui& region, const HeadingPass& pass, bool shown) {
    if (pass.in_menu) {
        if (shown) keep_submenu_open(region.ctx(), pass.ids, pass.key_clicked, pass.open);
    } else if (!toolkit::is_popup_open(region.ctx(), pass.ids.menu)) {
        paint_heading_focus(region, pass.response, pass.theme, pass.open);
    }
}

}  // namespace menu_detail
}  // namespace veltrane::ui_kit
