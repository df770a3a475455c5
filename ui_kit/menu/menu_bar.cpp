/*
 * Runs the shared behaviour of a menu bar around the drawing of its headings: begin_menu_bar comes
 * first, the headings are drawn and listed in the bar's state, and finish_menu_bar comes last with
 * the same BarPass. Hover switching and arrow keys work from the previous pass's headings, because
 * the current ones are not drawn yet. The closing step therefore checks the decision against what
 * was really drawn, and undoes or completes it. The rest measures the strip and keeps the open
 * submenu of each popup.
 */
#include "ui_kit/menu/menu_bar.h"

#include <algorithm>
#include <variant>

#include "toolkit/input/input_state.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/interaction.h"
#include "toolkit/ui/ui_state.h"
#include "ui_kit/menu/menu_navigation.h"
#include "ui_kit/menu/menu_popup.h"
#include "ui_kit/text_painting.h"

namespace veltrane::ui_kit {

using toolkit::Context;
using toolkit::Ui;
using toolkit::WidgetId;

namespace {

constexpr float kHeadingRoom = 14.0f;  // points per heading beside its label
constexpr float kHeadingGap = 1.0f;    // points between headings

// A click or key in the same pass makes this false, so that input is not mixed with a hover
// switch. It is true for no events at all; the caller also asks whether the pointer moved.
bool only_pointer_motion(const std::vector<toolkit::Event>& events) {
    return std::all_of(events.begin(), events.end(), [](const toolkit::Event& e) {
        return std::holds_alternative<toolkit::PointerMovedEvent>(e) || std::holds_alternative<toolkit::PointerGoneEvent>(e);
    });
}

// The pointer refers into the list and is good only until the list changes.
const NavEntry* find_entry(const std::vector<NavEntry>& list, WidgetId id) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const NavEntry& e) { return e.id == id; });
    return it == list.end() ? nullptr : &*it;
}

// False also for no id and for a heading that is not in the list, so a heading that vanished
// counts as disabled.
bool enabled_in(const std::vector<NavEntry>& list, std::optional<WidgetId> id) {
    const NavEntry* entry = id ? find_entry(list, *id) : nullptr;
    return entry != nullptr && entry->enabled;
}

// While one menu is open, the pointer moving onto another enabled heading opens that one instead. With a
// pass left, the switch is made now (the new menu discards its measuring pass); else after the headings.
void note_hover_switch(Ui& bar, const std::vector<NavEntry>& headings, menu_detail::BarPass& pass) {
    Context& ctx = bar.ctx();
    std::optional<WidgetId> open;
    std::optional<WidgetId> hovered;
    for (const NavEntry& heading : headings) {
        if (!open && toolkit::is_popup_open(ctx, heading_popup_id(heading.id))) open = heading.id;
        if (!hovered && heading.enabled) {
            // This pass has no response for the heading yet, so the hover state comes from the one
            // before.
            const std::optional<toolkit::Response> last = toolkit::previous_response(ctx, heading.id);
            if (last && last->hovered) hovered = heading.id;
        }
    }
    // With no menu open, hovering does nothing: the first menu has to be opened in another way.
    if (!open || !hovered || *open == *hovered) return;
    pass.hovered = hovered;
    pass.previous = open;
    pass.focus_before = toolkit::focused_id(ctx);
    // With a maximum of 2 passes, the first one (0 + 1 < 2) switches at once, while the second (1
    // + 1 < 2 fails) has to wait for the headings.
    if (ctx.completed_passes() + 1 < ctx.max_passes()) {
        // Saved before the old popup is replaced, so that undo_switch can give the old menu its
        // submenu back.
        pass.saved_item = take_open_submenu(ctx, heading_popup_id(*open));
        menu_bar_state(ctx, pass.key).activation_target.reset();
        toolkit::open_popup(ctx, heading_popup_id(*hovered));  // one popup at a time: the old one closes
        focus_and_repaint(ctx, *hovered);
        pass.kind = BarOpenKind::Switched;
    } else {
        pass.kind = BarOpenKind::AfterHeadings;
    }
}

// Left and Right on a focused heading move the focus along the bar; an open menu goes along.
void move_between_headings(Context& ctx, WidgetId key, const std::vector<NavEntry>& headings) {
    const std::optional<WidgetId> focused = toolkit::focused_id(ctx);
    // Leaves before the arrow keys are consumed, so they remain available to whatever else has the
    // focus.
    if (!focused || find_entry(headings, *focused) == nullptr) return;
    // Left is tried first; when both keys are pressed, Right is not consumed here.
    bool backwards = false;
    if (consume_key_press(ctx, toolkit::Key::ArrowLeft)) backwards = true;
    else if (!consume_key_press(ctx, toolkit::Key::ArrowRight)) return;
    const std::optional<WidgetId> target = next_focus_target(headings, focused, FocusMode::Step, backwards);
    if (!target) return;
    if (toolkit::is_popup_open(ctx, heading_popup_id(*focused))) {
        // The old menu is closed here but the new one is not opened; its heading is left in the
        // bar's state as the activation target.
        toolkit::close_popup(ctx, heading_popup_id(*focused));
        menu_bar_state(ctx, key).activation_target = *target;
    }
    focus_menu_row(ctx, *target);
    ctx.request_repaint();
}

// A switch whose target was drawn disabled: the old menu reopens with its submenu and the focus returns.
void undo_switch(Ui& bar, const menu_detail::BarPass& pass, const std::vector<NavEntry>& headings) {
    Context& ctx = bar.ctx();
    toolkit::close_popup(ctx, heading_popup_id(*pass.hovered));
    toolkit::surrender_focus(ctx, *pass.hovered);
    // The old menu comes back only if its own heading was drawn enabled and no other popup has
    // opened meanwhile.
    if (enabled_in(headings, pass.previous) && !toolkit::ui_state(ctx).open_popup) {  // none open now
        const WidgetId popup = heading_popup_id(*pass.previous);
        // The submenu link is restored first, because raise_menu_chain follows it to find the
        // deeper menus.
        set_open_submenu(ctx, popup, pass.saved_item);
        raise_menu_chain(ctx, popup);
        toolkit::open_popup(ctx, popup);
        if (pass.focus_before) {
            MenuBarState& state = menu_bar_state(ctx, pass.key);
            // The focus is not moved now. The next begin_menu_bar does that, provided the reopened
            // popup is still open.
            state.restore_heading = pass.previous;
            state.restore_focus = pass.focus_before;
        }
    }
    ctx.request_discard("menu hover target became disabled this pass");
    ctx.request_repaint();
}

}  // namespace

float sum_text_widths(const Ui& region, std::span<const std::string> labels, const toolkit::FontId& font, float start) {
    const toolkit::Painter painter = region.painter();
    for (const std::string& label : labels) start += measure_text(painter, label, font);
    return start;
}

float menu_strip_width(const Ui& region, std::span<const std::string> labels) {
    // Without this, zero headings would count minus one gap and give a negative width.
    if (labels.empty()) return 0.0f;
    const auto& styles = region.style().text_styles;
    const auto button = styles.find(toolkit::TextStyle::Button);
    const toolkit::FontId font = button != styles.end() ? button->second : toolkit::FontId{14.0f, {}};
    const float n = static_cast<float>(labels.size());
    // Gaps lie between headings, so there is one fewer than labels: widths of 40, 30 and 50 give
    // 120 + 3 * 14 + 2 * 1 = 164. The sum starts at -0.0 because adding that changes no float, not
    // even in sign.
    return sum_text_widths(region, labels, font, -0.0f) + kHeadingRoom * n + kHeadingGap * (n - 1.0f);
}

std::optional<WidgetId> take_open_submenu(Context& ctx, WidgetId popup) { return toolkit::take_menu_open_item(ctx, popup); }

void set_open_submenu(Context& ctx, WidgetId popup, std::optional<WidgetId> item) {
    toolkit::set_menu_open_item(ctx, popup, item);
}

void clear_open_submenu(Context& ctx, WidgetId popup) { toolkit::clear_menu_open_item(ctx, popup); }

std::optional<WidgetId> read_open_submenu(Context& ctx, WidgetId popup) { return toolkit::menu_open_item(ctx, popup); }

void raise_menu_chain(Context& ctx, WidgetId popup) {
    // Walks from the given menu down through its open submenus. Each deeper layer is moved to the
    // top after its parent and so ends above it; the list of visited ids stops the walk if the
    // links form a loop.
    std::vector<WidgetId> seen;
    std::optional<WidgetId> menu = popup;
    while (menu && std::find(seen.begin(), seen.end(), *menu) == seen.end()) {
        seen.push_back(*menu);
        toolkit::mark_menu_shown(ctx, *menu);
        ctx.move_layer_to_top({toolkit::LayerOrder::Foreground, *menu});
        menu = read_open_submenu(ctx, *menu);
    }
}

namespace menu_detail {

BarPass begin_menu_bar(Ui& bar) {
    Context& ctx = bar.ctx();
    BarPass pass{menu_bar_key(bar.id())};
    const uint64_t now = ctx.cumulative_pass_number();
    MenuBarState& state = menu_bar_state(ctx, pass.key);
    // If the bar was last drawn in pass 7, pass 8 continues from it (7 + 1 < 8 fails), while pass
    // 9 drops the old headings and any pending restore.
    if (state.frame + 1 < now) {
        state.headings.clear();  // the bar was not shown in the previous pass
        state.restore_heading.reset();
    } else if (state.restore_heading) {
        const WidgetId reopened = *state.restore_heading;
        // Cleared before the check, so a restore is tried once even if the popup has closed since.
        state.restore_heading.reset();
        if (toolkit::is_popup_open(ctx, heading_popup_id(reopened)) && state.restore_focus) {
            focus_menu_row(ctx, *state.restore_focus);
            ctx.request_repaint();
        }
    }
    const std::optional<toolkit::Vec2> pointer = ctx.input().pointer().latest_pos;
    // A pointer at rest does not count as moved, so it cannot pull back a menu that the arrow keys
    // have just changed. The first known position does count.
    const bool moved = pointer && (!state.last_pointer || state.last_pointer->x != pointer->x ||
                                   state.last_pointer->y != pointer->y);
    state.last_pointer = pointer;
    // The previous pass's headings, kept while this pass's list is rebuilt.
    store_completed_bar_list(ctx, pass.key, state.headings);
    // Refers to the stored copy, since the list in the state is emptied below for this pass's
    // headings.
    const std::vector<NavEntry>& headings = *completed_bar_list(ctx, pass.key);
    if (moved && bar.is_enabled() && only_pointer_motion(ctx.input().events())) note_hover_switch(bar, headings, pass);
    move_between_headings(ctx, pass.key, headings);

    MenuBarState& reset = menu_bar_state(ctx, pass.key);
    reset.headings.clear();
    reset.frame = now;
    reset.open_request = {pass.hovered, pass.kind};
    return pass;
}

void finish_menu_bar(Ui& bar, const BarPass& pass) {
    Context& ctx = bar.ctx();
    const std::vector<NavEntry>& drawn = menu_bar_state(ctx, pass.key).headings;
    // The target was enabled in the previous pass but is now disabled or gone, so the early switch
    // cannot stand.
    if (pass.kind == BarOpenKind::Switched && !enabled_in(drawn, pass.hovered)) {
        undo_switch(bar, pass, drawn);
    } else if (pass.kind == BarOpenKind::AfterHeadings && enabled_in(drawn, pass.hovered) &&
               toolkit::is_popup_open(ctx, heading_popup_id(*pass.previous))) {
        // Reached only while the previous menu is still open; if it closed while the headings were
        // drawn, hovering must not open another.
        clear_open_submenu(ctx, heading_popup_id(*pass.previous));
        toolkit::open_popup(ctx, heading_popup_id(*pass.hovered));
        focus_menu_row(ctx, *pass.hovered);
        ctx.request_repaint();
    }
    // Replaces the previous pass's list, which was kept in place while the headings were being
    // drawn.
    store_completed_bar_list(ctx, pass.key, drawn);
    // Ends the request, so that nothing drawn after the bar still acts on it.
    menu_bar_state(ctx, pass.key).open_request.kind = BarOpenKind::None;
}

}  // namespace menu_detail
}  // namespace veltrane::ui_kit
