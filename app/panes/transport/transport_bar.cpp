/*
 * Draws the transport buttons, a separator, the timeline and the listen controls in one row and
 * shares out its width. draw_transport_bar draws the buttons first, measures what is left, holds
 * back the fixed parts and a reserve for the timeline, and lets fit_optional_widths decide which
 * optional elements get their wide form. The timeline then takes what the chosen forms leave over,
 * down to a minimum. transport_buttons settles each button's look and its request together, so the
 * drawing loop only forwards the stored action.
 */
#include "app/panes/transport/transport_bar.h"

#include "app/text/app_catalog.h"
#include "app/views/common/button_measure.h"
#include "app/views/listen/listen_chips.h"
#include "app/views/listen/listen_controls.h"
#include "app/views/timeline/passage_chips.h"
#include "app/views/timeline/timeline.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/icons/icon_id.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {

namespace {

using toolkit::Color32;

constexpr float kButtonSpacing = 2.0f;
constexpr float kTransportIconChipWidth = 28.0f;
// Room kept beside the optional elements: the readout and its gap (87) and the separator with its
// spacing (12), plus six item spacings.
constexpr float kReservedFixed = 87.0f + 12.0f;
constexpr float kCancelButtonWidth = 28.0f;
// Kept for the timeline while the wide forms are chosen, and the least it ever gets.
constexpr float kTimelineReserve = 216.0f;
constexpr float kTimelineMinimum = 88.0f;

constexpr toolkit::Vec2 kSeparatorSize{7.0f, 18.0f};

// Width that is spoken for whichever forms are chosen. At a spacing of 5 it is 6 * 5 + 99 = 129;
// during a job the cancel button and its gap raise it to 129 + 28 + 5 = 162.
float reserved_width(const StudioView& view, float spacing) {
    return 6.0f * spacing + kReservedFixed + (view.job_active ? kCancelButtonWidth + spacing : 0.0f);
}

}  // namespace

// `dark` changes only the accents; fills and glyph colours are the same in both themes.
std::array<TransportButton, 3> transport_buttons(const StudioView& view, bool dark) {
    const Color32 dark_glyph = Color32::from_rgb(0x16, 0x22, 0x26);
    const bool looping = view.selection.has_value();
    // Loop looks selected for a passage as well as for repeat, but the passage decides the click:
    // with both present, the request clears the selection and leaves repeat alone.
    const bool loop_selected = looping || view.repeat;
    return {{
        {app_text(view.language, view.playing ? "Pause" : "Play"), (view.playing ? ui_kit::IconId::Pause : ui_kit::IconId::Play), 42.0f,
         dark ? Color32::from_rgb(0x39, 0xF0, 0xD6) : Color32::from_rgb(0x00, 0x77, 0x6B),
         Color32::from_rgb(0x72, 0xD9, 0xC6), dark_glyph, view.playing, ui_action::PlayPause{}},
        {app_text(view.language, "Stop"), ui_kit::IconId::Stop, 31.0f,
         dark ? Color32::from_rgb(0xB2, 0xB3, 0xC1) : Color32::from_rgb(0x4A, 0x4B, 0x56),
         Color32::from_rgb(0xE5, 0xDB, 0xBF), dark_glyph, false, ui_action::Stop{}},
        // With a passage looping, Loop leaves the loop and playing goes on; otherwise it toggles repeat.
        {app_text(view.language, looping ? "Leave the loop and keep playing" : "Loop"), ui_kit::IconId::Repeat, 34.0f,
         dark ? Color32::from_rgb(0x4B, 0xAD, 0xFF) : Color32::from_rgb(0x17, 0x72, 0xB6),
         Color32::from_rgb(0x45, 0x4D, 0x55),
         loop_selected ? Color32::from_rgb(0x7C, 0xD7, 0xFF) : Color32::from_rgb(0xE0, 0xE6, 0xE2), loop_selected,
         looping ? UiAction{ui_action::SetSelection{std::nullopt}} : UiAction{ui_action::ToggleRepeat{}}},
    }};
}

std::array<OptionalWidth, 5> transport_optional_widths(const toolkit::Ui& row, const StudioView& view,
                                                       const ListenChips& chips) {
    const float spacing = row.item_spacing().x;
    // Each pair is narrow, then wide, in the order draw_transport_bar indexes them. The gain
    // badge's narrow width is 0, so it costs nothing when it gets no room.
    return {{
        {app::passage_chips_width(row, view, true), app::passage_chips_width(row, view, false)},
        {kTransportIconChipWidth, app::text_width(chips.match_level, row)},
        {kTransportIconChipWidth, app::text_width(chips.bypass, row)},
        {kTransportIconChipWidth, app::text_width(chips.listen_mode, row)},
        {0.0f, gain_badge_room(chips, spacing)},
    }};
}

void paint_bar_separator(toolkit::Ui& row) {
    // The slot is taken before the visibility test, so an invisible row is laid out the same as a
    // visible one.
    const toolkit::Response slot = row.allocate_exact_size(kSeparatorSize, toolkit::Sense::hover());
    if (!row.is_visible()) return;
    const bool dark = ui_kit::theme_for_ui(row).dark;
    // A slot from x = 100 to x = 107 puts the line at 103.5.
    const float x = (slot.rect.min.x + slot.rect.max.x) * 0.5f;
    row.painter().line_segment(
        {x, slot.rect.min.y}, {x, slot.rect.max.y},
        {1.0f, dark ? Color32::from_rgb(0x33, 0x38, 0x4B) : Color32::from_rgb(0xC8, 0xC7, 0xC7)});
}

void draw_transport_bar(toolkit::Ui& row, const StudioView& view, PageState& page, UiActions& actions) {
    // Saved because the buttons use a tighter gap. It has to be back on the row before the
    // measuring below, since transport_optional_widths reads the row's spacing while
    // reserved_width is given this saved value.
    const toolkit::Vec2 spacing = row.item_spacing();
    row.set_item_spacing({kButtonSpacing, spacing.y});
    for (const TransportButton& button : transport_buttons(view, ui_kit::theme_for_ui(row).dark)) {
        ui_kit::IconButtonOptions options;
        options.label = button.label;
        options.glyph = button.icon;
        options.min_width = button.min_width;
        options.tint = button.accent;
        options.fill_override = button.fill;
        options.icon_colour = button.glyph;
        options.selected = button.selected;
        options.style = ui_kit::ControlStyle::Ghost;
        options.size = ui_kit::IconButtonSize::Medium;
        if (ui_kit::icon_button(row, options).clicked) actions.push_back(button.action);
    }
    row.set_item_spacing(spacing);
    paint_bar_separator(row);

    const float reserved = reserved_width(view, spacing.x);
    const float available = row.available_size().x;
    const ListenChips chips = listen_chips(row, view);
    const std::array<OptionalWidth, 5> elements = transport_optional_widths(row, view, chips);
    // With 700 available and 129 reserved, 700 - 129 - 216 = 355 is offered to the optional
    // elements.
    const std::array<bool, 5> wide = fit_optional_widths(available - reserved - kTimelineReserve, elements);
    float taken = 0.0f;
    // Elements refused their wide form still occupy their narrow one, so both kinds count.
    for (size_t i = 0; i < elements.size(); ++i) taken += wide[i] ? elements[i].wide : elements[i].narrow;
    // The reserve is not subtracted again, so the timeline grows into unused room. With 700
    // available, 129 reserved and 300 taken it gets 271; with 400 available and 200 taken the rest
    // is 71, which is raised to 88.
    const float rest = available - reserved - taken;
    const float timeline = rest >= kTimelineMinimum ? rest : kTimelineMinimum;  // also when not a number

    // The first flag goes to the timeline, turned round: true there means the passage chips did
    // not get their wide form.
    app::draw_timeline(row, view, actions, timeline, !wide[0]);
    transport_listen_group(row, view, chips, page, actions,
                           ListenLayout{.compact_match_level = wide[1],
                                        .compact_bypass = wide[2],
                                        .compact_listen_mode = wide[3],
                                        .gain_badge = wide[4]});
}

}  // namespace veltrane
