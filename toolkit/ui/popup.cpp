/*
 * Places popups against their anchor and keeps the single open_popup slot of UiState that says
 * which one is open. Popup::show applies the toggle, builds the area with make_area, runs the
 * content, and only then applies the close rules, which need the area's final rectangle and any
 * submenu click noted by the content. Menu popups also get pass stamps here, which menu_open_item
 * reads to tell whether an open item is still current.
 */
#include "toolkit/ui/popup.h"

#include "toolkit/ui/layer_transform.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/ui_state.h"

namespace veltrane::toolkit {
namespace {

Vec2 point_of(const Rect& r, Align2 a) {
    const auto pick = [](Align al, float lo, float hi) { return al == Align::Min ? lo : al == Align::Max ? hi : (lo + hi) * 0.5f; };
    return {pick(a.x, r.min.x, r.max.x), pick(a.y, r.min.y, r.max.y)};
}

bool fits(const Rect& r, const Rect& screen) {
    return r.min.x >= screen.min.x && r.min.y >= screen.min.y && r.max.x <= screen.max.x && r.max.y <= screen.max.y;
}

}  // namespace

std::vector<RectAlign> RectAlign::all() {
    return {below_left(), below_right(), above_left(), above_right(), right_top(), right_bottom(), left_top(), left_bottom()};
}

Rect RectAlign::place(const Rect& anchor, Vec2 size, float gap) const {
    // With an anchor from (10, 10) to (60, 30) and a gap of 4, below_left starts at (10, 30) and
    // moves to (10, 34). right_top shares the top edge on both sides, so the vertical tests fail
    // and the gap goes to x, giving (64, 10).
    Vec2 at = point_of(anchor, parent);
    // The gap points away from the anchor on the axis where the popup leaves it.
    if (parent.y == Align::Max && child.y == Align::Min) at.y += gap;
    else if (parent.y == Align::Min && child.y == Align::Max) at.y -= gap;
    else if (parent.x == Align::Max && child.x == Align::Min) at.x += gap;
    else if (parent.x == Align::Min && child.x == Align::Max) at.x -= gap;
    return child.anchor_size(at, size);
}

RectAlign choose_alignment(RectAlign preferred, const std::vector<RectAlign>& alternatives, const Rect& anchor,
                           std::optional<Vec2> size, float gap, const Rect& screen) {
    if (!size) return preferred;
    if (fits(preferred.place(anchor, *size, gap), screen)) return preferred;
    for (const RectAlign& alternative : alternatives) {
        if (fits(alternative.place(anchor, *size, gap), screen)) return alternative;
    }
    // Reached when neither the preferred alignment nor an alternative fits, for instance when the
    // popup is larger than the screen; it then sticks out.
    return RectAlign::below_left();
}

bool is_popup_open(Context& ctx, WidgetId id) { return ui_state(ctx).open_popup == id; }

void open_popup(Context& ctx, WidgetId id) {
    UiState& state = ui_state(ctx);
    // Returning early keeps popup_opened_pass at the pass of the real opening; a fresh stamp on
    // each call would make the popup ignore clicks for as long as it was reopened. Opening a
    // different id replaces the popup in the slot.
    if (state.open_popup == id) return;
    state.open_popup = id;
    state.popup_opened_pass = ctx.cumulative_pass_number();
    ctx.request_repaint();
}

void close_popup(Context& ctx, WidgetId id) {
    UiState& state = ui_state(ctx);
    if (state.open_popup != id) return;
    state.open_popup.reset();
    ctx.request_repaint();
}

void toggle_popup(Context& ctx, WidgetId id) {
    if (is_popup_open(ctx, id)) close_popup(ctx, id);
    else open_popup(ctx, id);
}

void close_all_popups(Context& ctx) {
    UiState& state = ui_state(ctx);
    if (state.open_popup) ctx.request_repaint();
    state.open_popup.reset();
}

bool any_popup_open(Context& ctx) {
    const UiState& state = ui_state(ctx);
    // The pass-start flag lets show_close decisions made after a popup closes, such as a modal's
    // on Escape, still see it.
    return state.open_popup.has_value() || state.popup_open_at_pass_start;
}

namespace popup_detail {

bool apply_toggle(Context& ctx, WidgetId id, const std::optional<Response>& toggle) {
    if (toggle && toggle->clicked) toggle_popup(ctx, id);
    const UiState& state = ui_state(ctx);
    // True for an opening by any route in this pass, not just by the toggle, so a context menu
    // also survives the click that opened it.
    return state.open_popup == id && state.popup_opened_pass == ctx.cumulative_pass_number();
}

void apply_close_rules(Context& ctx, WidgetId id, const Rect& rect, PopupCloseBehavior behavior, bool ignore_clicks) {
    UiState& state = ui_state(ctx);
    // The content may already have closed this popup or opened another one, in which case there is
    // nothing to do.
    if (state.open_popup != id) return;
    if (ctx.input().key_pressed(Key::Escape)) {
        close_popup(ctx, id);
        return;
    }
    if (ignore_clicks || behavior == PopupCloseBehavior::IgnoreClicks) return;
    for (const ReleaseRecord& release : state.releases) {
        if (!release.is_click || release.button != PointerButton::Primary) continue;
        if (state.submenu_heading_clicked_pass == ctx.cumulative_pass_number()) continue;
        bool inside = rect.contains(release.pos);
        // The popup's own submenus, which lie above it, count as inside it (a modal beneath it does not).
        const size_t own_rank = ctx.layer_rank({LayerOrder::Foreground, id});
        for (const AreaRecord& area : state.areas) {
            // An area counts as inside when it ranks at or above this popup on the foreground
            // order. The release position is converted for each area's layer before the test.
            inside = inside || (area.layer.order == LayerOrder::Foreground && ctx.layer_rank(area.layer) >= own_rank &&
                                 area.rect.contains(screen_to_layer(ctx, area.layer, release.pos)));
        }
        // CloseOnClick closes on a primary click wherever it lands; the remaining behaviour closes
        // only on a click outside.
        if (behavior == PopupCloseBehavior::CloseOnClick || !inside) {
            close_popup(ctx, id);
            return;
        }
    }
}

void note_menu_shown(Context& ctx, WidgetId menu) {
    MenuState& m = ui_state(ctx).menus[menu.value()];
    const uint64_t pass = ctx.cumulative_pass_number();
    // A second call in the same pass must not shift the stamps. Shown in passes 7 and 8, the pair
    // is 8 and 7; shifting again would give 8 and 8, and menu_open_item would take the menu as not
    // shown in pass 7.
    if (m.shown_pass == pass) return;
    m.previous_shown_pass = m.shown_pass;
    m.shown_pass = pass;
}

}  // namespace popup_detail

Popup Popup::below(WidgetId id, const Response& anchor_response) {
    Popup popup;
    popup.id = id;
    popup.anchor = anchor_response.rect;
    return popup;
}

Area Popup::make_area(Context& ctx) const {
    const std::optional<AreaMemory> remembered = area_memory(ctx, id);
    const std::optional<Vec2> size = remembered ? remembered->size : std::nullopt;
    const RectAlign chosen = choose_alignment(align, alternatives, anchor, size, gap, ctx.input().screen_rect());
    Area area;
    area.id = id;
    area.order = LayerOrder::Foreground;
    // An unknown size counts as zero, so only the min corner of the result is used. For an
    // alignment by the popup's right or bottom edge, that corner moves once the size is
    // remembered.
    area.fixed_pos = chosen.place(anchor, size.value_or(Vec2{}), gap).min;
    area.pivot = Align2::left_top();
    area.constrain = false;
    area.kind = kind;
    area.menu_config = menu_config;
    area.layout = layout;
    area.style = style;
    area.fit_remembered_width = true;
    return area;
}

}  // namespace veltrane::toolkit
