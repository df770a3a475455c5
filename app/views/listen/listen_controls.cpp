/*
 * Draws the listen chips in a bar's row and turns clicks on them into queued actions. The caller
 * passes chips built beforehand and a layout; show_chip then picks the icon or labelled form of
 * each chip, and listen_controls draws them from left to right and reads each response straight
 * after drawing. Both bar groups end in listen_controls, so a change there reaches the toolbar and
 * the transport bar alike. The chips and the view must describe the same frame, because the badge
 * text comes from the chips while the tooltips are worked out again from the view.
 */
#include "app/views/listen/listen_controls.h"

#include <optional>
#include <string>

#include "app/views/common/anchored_popup.h"
#include "app/views/common/meter_pieces.h"
#include "app/views/common/studio_commands.h"
#include "app/views/common/studio_menus.h"
#include "app/views/common/toolbar_buttons.h"
#include "app/views/listen/listen_chips.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {

namespace {

using toolkit::Color32;

constexpr float kGainBadgeHeight = 28.0f;
// Taken off the top and the bottom, so the painted frame is 28 - 2 * 2 = 24 points high inside the
// allocated 28.
constexpr float kGainBadgeInset = 2.0f;
constexpr float kGainTextSize = 11.0f;
const Color32 kGainFrameTint = Color32::from_rgb(0x89, 0xDB, 0xDC);
// The same colour that match_level_accent returns for the dark theme, used here in both themes.
const Color32 kGainText = Color32::from_rgb(0x39, 0xF0, 0xD6);

// A chip's full form: a 28-point glyph button whose label is its tooltip unless `tooltip` is given.
toolkit::Response icon_chip(toolkit::Ui& row, const ui_kit::ButtonSpec& compact, std::optional<Color32> accent,
                            const std::string& tooltip = {}) {
    // The icon-only form needs some glyph, so a spec without a leading icon falls back to Search.
    ui_kit::IconButtonOptions options = toolbar_icon_options(
        compact.label, compact.leading_icon.value_or(ui_kit::IconId::Search), compact.selected);
    options.tooltip = tooltip;
    // Without an accent the options keep the colours that toolbar_icon_options gave them; the
    // compact spec's own tint is not carried over.
    if (accent) {
        options.tint = accent;
        options.icon_colour = accent;
    }
    return ui_kit::icon_button(row, options);
}

// `full_accent` reaches the icon form alone, as the compact spec already holds its colours. An
// empty `tooltip` adds no hover text to the compact form, whose label is visible, while the icon
// form then shows its label as the tooltip.
toolkit::Response show_chip(toolkit::Ui& row, const ui_kit::ButtonSpec& compact, bool compact_form,
                            std::optional<Color32> full_accent, const std::string& tooltip) {
    if (!compact_form) return icon_chip(row, compact, full_accent, tooltip);
    const toolkit::Response response = ui_kit::show_button(row, compact);
    if (!tooltip.empty()) toolkit::show_hover_text(row, response, tooltip);
    return response;
}

void listen_mode_chip(toolkit::Ui& row, const StudioView& view, const ui_kit::ButtonSpec& compact, UiActions& actions,
                      bool compact_form) {
    const toolkit::Response chip = show_chip(row, compact, compact_form, std::nullopt, std::string{});
    uint8_t request = 0;
    // The popup's id is derived from the chip's id, which ties its open state to this chip and
    // keeps it distinct from the chip itself.
    toolkit::Popup popup = popup_for_response(row.ctx(), chip, chip.id.child("popup"), request);
    popup.show(row.ctx(), [&](toolkit::Ui& menu) { listen_mode_items(menu, view, actions); });
}

void gain_badge(toolkit::Ui& row, const std::string& gain) {
    const toolkit::Response badge =
        row.allocate_exact_size({kGainBadgeWidth, kGainBadgeHeight}, toolkit::Sense::hover());
    // The space is allocated before this test, so a hidden row still keeps the same layout and
    // skips just the painting.
    if (!row.is_visible()) return;
    const toolkit::Rect frame{{badge.rect.min.x, badge.rect.min.y + kGainBadgeInset},
                              {badge.rect.max.x, badge.rect.max.y - kGainBadgeInset}};
    const toolkit::Painter painter = row.painter();
    paint_inset_frame(painter, frame, kGainFrameTint);
    painter.text(toolkit::rect_center(frame), toolkit::Align2::center_center(), gain,
                 toolkit::FontId{kGainTextSize, toolkit::monospace_family()}, kGainText);
}

}  // namespace

// The layout flag is not looked at here, so the caller must check it. With a spacing of 5 the room
// is 63 + 5 = 68, or 0 without a gain text.
float gain_badge_room(const ListenChips& chips, float spacing) {
    return chips.gain ? kGainBadgeWidth + spacing : 0.0f;
}

void listen_controls(toolkit::Ui& row, const StudioView& view, const ListenChips& chips, PageState& page,
                     UiActions& actions, ListenLayout layout) {
    const bool dark = ui_kit::theme_for_ui(row).dark;
    listen_mode_chip(row, view, chips.listen_mode, actions, layout.compact_listen_mode);

    const toolkit::Response bypass =
        show_chip(row, chips.bypass, layout.compact_bypass, std::nullopt, bypass_tooltip(view));
    if (bypass.clicked) queue_command(StudioCommand::Bypass, view, page, actions);

    // This one value drives both the tooltip and the badge: when the badge is off, an available
    // gain moves into the tooltip instead of showing twice. It also guarantees that the gain
    // dereferenced at the end exists.
    const bool badge = layout.gain_badge && chips.gain.has_value();
    const toolkit::Response match = show_chip(row, chips.match_level, layout.compact_match_level,
                                              match_level_accent(dark), match_level_tooltip(view, badge));
    if (match.clicked) queue_command(StudioCommand::MatchLevel, view, page, actions);
    if (badge) gain_badge(row, *chips.gain);
}

void toolbar_listen_group(toolkit::Ui& row, const StudioView& view, const ListenChips& chips, PageState& page,
                          UiActions& actions, ListenLayout layout) {
    listen_controls(row, view, chips, page, actions, layout);
}

void transport_listen_group(toolkit::Ui& row, const StudioView& view, const ListenChips& chips, PageState& page,
                            UiActions& actions, ListenLayout layout) {
    // Cancel is drawn first, so it sits to the left of the chips and moves them right while a job
    // is active. Its action is pushed directly instead of going through queue_command.
    if (view.job_active) {
        if (toolbar_icon(row, view.language, "Cancel", ui_kit::IconId::Close, false).clicked)
            actions.push_back(ui_action::CancelJob{});
    }
    listen_controls(row, view, chips, page, actions, layout);
}

}  // namespace veltrane
