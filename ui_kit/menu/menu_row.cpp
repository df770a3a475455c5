/*
 * Sizes, registers and paints one menu row. Normal rows and submenu headings both end in
 * `show_row_widget`, which measures the texts, reports the wanted width to the menu's record,
 * allocates the space and registers the row before it paints anything. A disabled row takes the
 * same path inside a disabled child region, from which the colours and the response follow.
 */
#include "ui_kit/menu/menu_row.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/animation/transition.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/menu/menu_popup.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Response;
using toolkit::Ui;
using toolkit::Vec2;

namespace {

const toolkit::FontId kLabelFont{13.0f, {}};
const toolkit::FontId kShortcutFont{12.0f, {}};
constexpr float kMenuIconSize = 16.0f;
constexpr float kIconCentre = 15.0f;   // from the left edge
constexpr float kLabelLeft = 30.0f;
constexpr float kShortcutRight = 9.0f;  // from the right edge

// Each stored channel × t, rounded: the hover tint's strength and the disabled texts' half strength.
Color32 scaled(Color32 colour, float t) { return lerp_colour(Color32::transparent(), colour, t); }

struct RowColours {
    Color32 label;
    Color32 icon;
    Color32 shortcut;
};

// A disabled region overrides danger and checked. Otherwise the check mark's accent wins over the
// danger colour for the icon, and only a plain row's icon brightens from muted to full text colour
// as `t` goes from 0 to 1.
RowColours row_colours(const KitTheme& theme, const MenuRow& row, bool region_enabled, float t) {
    if (!region_enabled) {
        const Color32 muted = scaled(theme.text_muted, 0.5f);
        return {muted, muted, muted};
    }
    const Color32 label = row.danger ? theme.danger : theme.text;
    Color32 icon = label;
    if (row.checked) icon = theme.accent_strong;
    else if (!row.danger) icon = lerp_colour(theme.text_muted, theme.text, t);
    return {label, icon, theme.text_muted};
}

// What a row shows beside its label: the shortcut (or a submenu's marker) at the right edge, whether it
// is drawn open (its submenu shows) and whether it has a leading icon.
struct RowParts {
    std::string right_text;
    bool open = false;
    bool with_icon = true;
};

Response show_row_widget(Ui& region, const MenuRow& row, const RowParts& parts) {
    toolkit::Context& ctx = region.ctx();
    const KitTheme theme = theme_for_ui(region);
    const std::string& shortcut = parts.right_text;
    const toolkit::Painter painter = region.painter();
    const auto label = painter.layout_no_wrap(row.label, kLabelFont, theme.text);
    const auto keys = shortcut.empty() ? nullptr : painter.layout_no_wrap(shortcut, kShortcutFont, theme.text_muted);

    // With a label of 100 points and a shortcut of 40 this gives 100 + 40 + 64 = 204; the label
    // starts at 30 and the shortcut ends 9 from the edge, so 25 points stay between them. A label
    // of 60 alone gives 124 and is raised to 200.
    const float desired =
        std::max(label->size().x + (keys ? keys->size().x : 0.0f) + kMenuRowRoom, kMenuRowMinWidth);
    // Reports the text's own need, not the stretched `width` below, so a row that fills a wide
    // region does not raise the menu's measure.
    report_menu_row_width(region, desired);
    // While a menu is measured its region reaches to the screen's edge: the row asks only for its own width.
    const float available = region.available_size().x;
    // Outside measuring the row fills the region but never gets narrower than its texts need: 204
    // wanted in 232 gives 232, in 180 it stays 204.
    const float width = region.is_sizing_pass() || !std::isfinite(available) ? desired : std::max(desired, available);
    const Response response = region.allocate_exact_size({width, kMenuRowHeight}, toolkit::Sense::clicks());
    // Registered before the visibility test, so a row that is clipped away still keeps its place
    // among the menu's rows.
    register_menu_row(region, response);
    describe_control(region, response.id, toolkit::AccessRole::Button, row.label, row.checked);
    if (!region.is_visible() || !toolkit::rects_intersect(region.clip_rect(), response.rect)) return response;

    const bool window_focus = toolkit::window_has_focus(ctx);
    const bool keyboard_focus = window_focus && response.has_focus;
    const bool lit = response.hovered || keyboard_focus || parts.open;
    // Runs for unlit rows too, with target 0, so the tint fades out after the pointer or focus
    // leaves.
    const float t = animate(ctx, response.id.child("hover"), lit ? 1.0f : 0.0f,
                            kHoverDuration, Easing::EaseOutCubic, theme.reduce_motion, true)
                        .value;
    const Rect& r = response.rect;
    // The half point cut off at top and bottom leaves one point between the tints of rows that
    // touch.
    if (t > 0.0f) {
        painter.rect_filled({{r.min.x, r.min.y + 0.5f}, {r.max.x, r.max.y - 0.5f}}, toolkit::CornerRadius::same(3),
                            scaled(theme.accent_tint, t));
    }
    if (keyboard_focus) {
        painter.rect_stroke(toolkit::expand_rect(r, -0.5f), toolkit::CornerRadius::same(4), {1.0f, theme.accent},
                            toolkit::StrokeKind::Inside);
    }
    const RowColours colours = row_colours(theme, row, region.is_enabled(), t);
    const float middle = (r.min.y + r.max.y) * 0.5f;
    // The 16-point icon around 15 spans 7 to 23 from the left edge, clear of the label at 30.
    const Vec2 icon_centre{r.min.x + kIconCentre, middle};
    if (parts.with_icon) {
        paint_icon(row.checked ? IconId::Check : row.icon, painter,
                   Rect::from_min_size(icon_centre - Vec2{kMenuIconSize, kMenuIconSize} * 0.5f, {kMenuIconSize, kMenuIconSize}),
                   colours.icon);
    }
    painter.galley({r.min.x + kLabelLeft, middle - label->size().y * 0.5f}, label, colours.label);
    if (keys) {
        // Right-aligned by its measured width: in a row 232 wide, a shortcut of 40 starts at 232 -
        // 9 - 40 = 183.
        painter.galley({r.max.x - kShortcutRight - keys->size().x, middle - keys->size().y * 0.5f}, keys,
                       colours.shortcut);
    }
    return response;
}

}  // namespace

MenuRow menu_row_label(std::string text) {
    MenuRow row;
    row.label = std::move(text);
    return row;
}

// Either flag can disable the row. The row's own flag is turned into the parameter by one
// recursive call on a copy with `enabled` set, which ends the recursion.
Response show_menu_row(Ui& region, bool enabled, const MenuRow& row) {
    if (!row.enabled) {
        MenuRow enabled_row = row;
        enabled_row.enabled = true;
        return show_menu_row(region, false, enabled_row);
    }
    const RowParts parts{row.shortcut ? shortcut_label(active_language(region.ctx()), *row.shortcut) : std::string()};
    // A region that is already disabled needs no child, since the row takes its look from the
    // region.
    if (enabled || !region.is_enabled()) return show_row_widget(region, row, parts);
    // A disabled row is the normal row drawn in a disabled region over the same space, which the parent
    // then counts as used.
    Ui disabled = region.child(region.available_rect(), region.layout());
    // Disables the child only, so later rows in `region` keep their own state.
    disabled.disable();
    const Response response = show_row_widget(disabled, row, parts);
    region.advance_cursor_after_rect(disabled.min_rect());
    return response;
}

namespace menu_detail {

// Leaves the icon out but keeps the label at the same offset as other rows; `open` keeps the row
// lit while the pointer is inside the submenu.
Response show_submenu_row(Ui& region, const std::string& label, bool open) {
    return show_row_widget(region, menu_row_label(label), {"⏵", open, false});
}

}  // namespace menu_detail

void report_menu_row_width(Ui& region, float width) {
    if (!region.is_inside_menu() || !std::isfinite(width)) return;
    toolkit::Context& ctx = region.ctx();
    MenuKeyboardState* state = ctx.memory().find_mut<MenuKeyboardState>(menu_keyboard_key(region.menu_root().id()));
    // A record last reset in another pass is left alone, so widths of different passes do not mix.
    if (state == nullptr || state->frame != ctx.cumulative_pass_number()) return;
    // A NaN has to be replaced outright, because `std::max` with NaN as its first argument returns
    // that NaN and no later row could correct it. Otherwise the widest report wins: 204, then 260,
    // then 200 leaves 260.
    state->measured_width = std::isnan(state->measured_width) ? width : std::max(state->measured_width, width);
}

}  // namespace veltrane::ui_kit
