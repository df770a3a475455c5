#pragma once
// Popups: areas on the foreground layer anchored to a widget, with one popup open at a time. A popup
// takes its preferred alignment, or the first alternative at which its size remembered from the last
// showing fits on screen (a popup shown for the first time takes the preferred one and may move in the
// next frame). It closes on Escape and by its close behaviour; the click that opened it is ignored.

#include <optional>
#include <vector>

#include "toolkit/ui/area.h"
#include "toolkit/ui/frame.h"

namespace veltrane::toolkit {

// Where a popup sits against its anchor: the popup's `child` point on the anchor's `parent` point.
struct RectAlign {
    Align2 parent;
    Align2 child;

    static constexpr RectAlign below_left() { return {Align2::left_bottom(), Align2::left_top()}; }
    static constexpr RectAlign below_right() { return {Align2::right_bottom(), Align2::right_top()}; }
    static constexpr RectAlign above_left() { return {Align2::left_top(), Align2::left_bottom()}; }
    static constexpr RectAlign above_right() { return {Align2::right_top(), Align2::right_bottom()}; }
    static constexpr RectAlign right_top() { return {Align2::right_top(), Align2::left_top()}; }
    static constexpr RectAlign right_bottom() { return {Align2::right_bottom(), Align2::left_bottom()}; }
    static constexpr RectAlign left_top() { return {Align2::left_top(), Align2::right_top()}; }
    static constexpr RectAlign left_bottom() { return {Align2::left_bottom(), Align2::right_bottom()}; }
    // The eight alignments above, tried in this order after the preferred one.
    static std::vector<RectAlign> all();

    // The popup's rect for an anchor, the popup's size and the gap kept from the anchor.
    Rect place(const Rect& anchor, Vec2 size, float gap) const;
    friend constexpr bool operator==(RectAlign, RectAlign) = default;
};

// The preferred alignment, or the first alternative at which `size` fits inside `screen`; below-left when
// none fits; the preferred one when the size is unknown.
RectAlign choose_alignment(RectAlign preferred, const std::vector<RectAlign>& alternatives, const Rect& anchor,
                           std::optional<Vec2> size, float gap, const Rect& screen);

// Open state, one popup at a time.
bool is_popup_open(Context& ctx, WidgetId id);
void open_popup(Context& ctx, WidgetId id);
void close_popup(Context& ctx, WidgetId id);
void toggle_popup(Context& ctx, WidgetId id);
void close_all_popups(Context& ctx);
// Whether a popup is open now or was at the start of this pass (so a popup closed by Escape in this pass
// still counts for whoever reads Escape after it).
bool any_popup_open(Context& ctx);

namespace popup_detail {
// Opens or closes by the toggle response; true when the popup ignores clicks this pass.
bool apply_toggle(Context& ctx, WidgetId id, const std::optional<Response>& toggle);
// The close rules after the content ran.
void apply_close_rules(Context& ctx, WidgetId id, const Rect& rect, PopupCloseBehavior behavior, bool ignore_clicks);
// Notes that a menu region was shown in this pass.
void note_menu_shown(Context& ctx, WidgetId menu);
}  // namespace popup_detail

struct Popup {
    WidgetId id = WidgetId::from_text("toolkit.popup");
    Rect anchor;
    RectAlign align = RectAlign::below_left();
    std::vector<RectAlign> alternatives = RectAlign::all();
    float gap = 0.0f;
    PopupCloseBehavior close_behavior = PopupCloseBehavior::CloseOnClick;
    std::optional<Response> toggle_on_click_of;  // the response whose click toggles the popup
    bool force_show = false;                      // shown this frame whatever the open state
    RegionKind kind = RegionKind::Popup;
    std::optional<MenuConfig> menu_config;
    std::function<void(Style&)> style;
    std::optional<Frame> frame;  // none: the style's popup frame
    Layout layout = Layout::top_down().with_cross_justify(true);
    std::optional<float> min_width;

    // Anchored below a widget with left edges aligned.
    static Popup below(WidgetId id, const Response& anchor_response);

    // Runs `content` in the popup when it is open (or forced) and returns what it returned.
    template <typename F>
    auto show(Context& ctx, F&& content) -> std::optional<decltype(run_content(content, std::declval<Ui&>()))> {
        const bool ignore_clicks = popup_detail::apply_toggle(ctx, id, toggle_on_click_of);
        const bool open = is_popup_open(ctx, id);
        if (!open && !force_show) return std::nullopt;
        Area area = make_area(ctx);
        auto out = area.show(ctx, [&](Ui& ui) {
            if (min_width) ui.set_min_width(*min_width);
            const Frame f = frame.value_or(Frame::popup(ui.style()));
            return f.show(ui, content).second;
        });
        if (kind == RegionKind::Menu) popup_detail::note_menu_shown(ctx, id);
        if (open) popup_detail::apply_close_rules(ctx, id, out.rect, close_behavior, ignore_clicks);
        return std::move(out.inner);
    }

private:
    Area make_area(Context& ctx) const;
};

// A context menu: opened by a secondary click on the response, shown at the pointer.
template <typename F>
auto context_menu(Context& ctx, const Response& response, F&& content) {
    Popup popup;
    popup.id = response.id.child("context-menu");
    if (response.secondary_clicked && response.interact_pointer_pos) {
        open_popup(ctx, popup.id);
        ctx.memory().write(popup.id, *response.interact_pointer_pos);
    }
    const Vec2 at = ctx.memory().read_or_default<Vec2>(popup.id);
    popup.anchor = {at, at};
    popup.kind = RegionKind::Menu;
    popup.menu_config = MenuConfig{};
    return popup.show(ctx, std::forward<F>(content));
}

}  // namespace veltrane::toolkit
