/*
 * Fills one row from left to right with a running x. The tone reading is painted first, then the
 * legend, and the buttons take the width that remains. The text painters take the x where they may
 * start, leave out what would cross the row's limit and return the x for the next item. The
 * buttons sit in a child Ui laid from right to left whose left edge is the x the legend returned.
 * Tab and depth clicks are written straight into the tab state, while reference actions are
 * appended to the action list.
 */
#include "app/panes/plot/plot_tab_strip.h"

#include <algorithm>
#include <string>

#include "app/state/dialog_kind.h"
#include "app/text/app_catalog.h"
#include "app/text/studio_names.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/common/text_line.h"
#include "engine/analysis/live_view_state.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Align2;
using toolkit::Rect;
using toolkit::Stroke;

constexpr float kRowInset = 17.0f;
// Measured from the rectangle's top. The tone reading, the legend and the buttons all derive their
// y from it, so moving one moves the others.
constexpr float kRowCentre = 21.0f;
constexpr float kButtonRoom = 86.0f;  // kept free for the buttons at the right
constexpr float kContourLegendWidth = 720.0f;
// The name is drawn when more than this is left beside both buttons.
constexpr float kReferenceNameRoom = 100.0f;
constexpr ui_kit::IconId kCloseIcon = ui_kit::IconId::Close;
constexpr ui_kit::IconId kMatchToneIcon = ui_kit::IconId::LevelBars;
constexpr ui_kit::IconId kDepthIcon = ui_kit::IconId::Layers;
constexpr ui_kit::IconId kOpenReferenceIcon = ui_kit::IconId::FileAudio;

toolkit::FontId tab_prop(float size) { return {size, toolkit::proportional_family()}; }

// A row ending at x 1180 has its limit at 1094.
float row_limit(const Rect& row) { return row.max.x - kButtonRoom; }

// Paints the text at x on the row's centre line when it ends before the limit; returns where the next
// reading starts.
float reading_text(const toolkit::Painter& painter, float x, float y, float limit, const std::string& text,
                   toolkit::Color32 colour) {
    const auto galley = painter.layout_no_wrap(text, tab_prop(12.0f), colour);
    const float width = galley->size().x;
    // Returning x unchanged leaves the place free, so a shorter reading after this one may still
    // take it. Text that ends exactly at the limit is painted.
    if (x + width > limit) return x;
    painter.galley({x, y - 0.5f * galley->size().y}, galley, colour);
    return x + width + 14.0f;
}

float paint_tab_legend(const toolkit::Painter& painter, const std::vector<LegendEntry>& entries, const AnalysisPalette& colours,
                   ui_kit::LanguageCode language, float x, float y, float limit) {
    // An entry that does not fit is passed over rather than ending the loop, so a shorter one
    // later in the order may still appear.
    for (const LegendEntry& entry : entries) {
        if (!entry.shown) continue;
        const auto galley = painter.layout_no_wrap(app_text(language, entry.text), tab_prop(11.0f), colours.secondary_text);
        const float width = galley->size().x;
        // The text starts 18 after x and keeps 1 clear of the limit: with x 1000 and a limit of
        // 1094, a text 75 wide is drawn and one 76 wide is skipped.
        if (x + width + 19.0f > limit) continue;
        if (entry.dashed) {
            // Two dashes of 5 with a gap of 2 span the same 12 as the solid sample, so the texts
            // line up either way.
            painter.line_segment({x, y}, {x + 5.0f, y}, Stroke{1.5f, entry.colour});
            painter.line_segment({x + 7.0f, y}, {x + 12.0f, y}, Stroke{1.5f, entry.colour});
        } else {
            painter.line_segment({x, y}, {x + 12.0f, y}, Stroke{2.0f, entry.colour});
        }
        painter.galley({x + 18.0f, y - 0.5f * galley->size().y}, galley, colours.secondary_text);
        x += 18.0f + width + 15.0f;
    }
    return x;
}

toolkit::Response strip_icon_button(toolkit::Ui& row, ui_kit::IconId icon, std::string label, bool selected) {
    ui_kit::IconButtonOptions options;
    options.glyph = icon;
    options.label = std::move(label);
    options.selected = selected;
    options.size = ui_kit::IconButtonSize::Medium;
    return ui_kit::icon_button(row, options);
}

// The row runs from right to left, so the order of the calls is the order inward from the right
// edge: close, match, then the name in what is left.
void reference_buttons(toolkit::Ui& row, const StudioView& view, StageTabState& tabs, UiActions& actions,
                       const AnalysisPalette& colours) {
    const ui_kit::LanguageCode language = view.language;
    if (strip_icon_button(row, kCloseIcon, app_text(language, "Close"), false).clicked) {
        actions.push_back(ui_action::RemoveReference{});
    }
    ui_kit::ButtonSpec match;
    match.label = app_text(language, "Match tone");
    match.size = ui_kit::ControlSize::Medium;
    // Measured before anything is added, because the choice between text and icon must be made
    // before the button takes its room. The close button has already taken its share of the row.
    const float match_width =
        ui_kit::button_layout(match, row, ui_kit::theme_for_ui(row), colours.text).widths.width;
    const bool as_text = match_width <= row.available_size().x;
    const toolkit::Response matched = as_text ? ui_kit::show_button(row, match)
                                              : strip_icon_button(row, kMatchToneIcon, match.label, false);
    if (matched.clicked) {
        actions.push_back(ui_action::MatchTone{});
        // Takes effect on the next frame's page: spectrum_page has chosen its branch and plot
        // scale before it calls the strip.
        tabs.selected = kToneTab;
    }
    const Rect left = row.available_rect();
    if (left.width() > kReferenceNameRoom) {
        // The inset of 8 on both sides leaves the name more than 84 of width.
        layout_text_line(row.painter(), Rect{{left.min.x + 8.0f, left.min.y}, {left.max.x - 8.0f, left.max.y}},
                         Align2::right_center(), view.reference_name, 11.0f, colours.violet);
    }
}

void depth_buttons(toolkit::Ui& row, const StudioView& view, StageTabState& tabs, UiActions& actions) {
    const ui_kit::LanguageCode language = view.language;
    // The flag alone is not enough: on another tab the button stays unlit even when the flag says
    // the depth is shown.
    const bool depth_shown = tabs.selected == kOverviewTab && tabs.depth_hidden == 0;
    if (strip_icon_button(row, kDepthIcon, app_text(language, "Depth"), depth_shown).clicked) {
        if (tabs.selected == kOverviewTab) {
            tabs.depth_hidden = tabs.depth_hidden == 0 ? 1 : 0;
        } else {
            // From another tab the click always ends with the depth visible, even if it had been
            // hidden on the Overview before.
            tabs.selected = kOverviewTab;
            tabs.depth_hidden = 0;
        }
    }
    if (strip_icon_button(row, kOpenReferenceIcon, app_text(language, "Open reference"), false).clicked) {
        actions.push_back(ui_action::OpenDialog{DialogKind::Reference});
    }
}

}  // namespace

std::vector<LegendEntry> legend_entries(const AnalysisPalette& colours, uint8_t tab, bool processed_present,
                                        bool reference_loaded, float blend, float row_width) {
    const bool contour = tab == kContourTab;
    // With a reference on Contour, a row 719 wide drops both spectra and one 720 wide keeps them.
    const bool spectra = !(contour && row_width < kContourLegendWidth && reference_loaded);
    // The colours follow what spectrum_page paints. Original is teal while it is the fill and
    // takes the secondary text colour once the processed spectrum has the fill. Reference switches
    // to accent on Contour like its dashed line. Hidden entries are returned too, with shown
    // false.
    return {
        {"Original", processed_present ? colours.secondary_text : colours.teal, spectra, false},
        {"Processed", colours.teal, spectra && processed_present, false},
        {"Range", colours.violet, contour, true},
        {"Gain reduction", colours.gold, contour, false},
        {"Tone", ui_kit::mix_colours(colours.accent, colours.violet, blend), !contour, false},
        {"Reference", contour ? colours.accent : colours.violet, reference_loaded, true},
    };
}

float tone_legend(const ToneReading& reading, toolkit::Ui& ui, const AnalysisPalette& colours, const StudioView& view,
                  const Rect& row) {
    const ui_kit::LanguageCode language = view.language;
    const toolkit::Painter painter = ui.painter();
    const float y = row.min.y + kRowCentre;
    const float limit = row_limit(row);
    float x = row.min.x + kRowInset;
    x = reading_text(painter, x, y, limit, format_parameter_value(language, ParamId::PresenceFrequency, reading.probe_frequency),
                     colours.text);
    const std::string name = reading.active_gain_id ? std::string(parameter_label(language, *reading.active_gain_id))
                                                    : app_text(language, "Tone");
    // With an active gain the value comes from the effective patch; otherwise it is the curve's
    // gain carried by the reading.
    const float gain = reading.active_gain_id ? patch_value(view.program.effective, *reading.active_gain_id) : reading.curve_gain;
    // Formatted as Bass whichever gain is shown, so the gains share one format.
    x = reading_text(painter, x, y, limit, name + "  " + format_parameter_value(language, ParamId::Bass, gain),
                     reading.curve_colour);
    if (reading.state == 1) {
        // Compares addresses, so it depends on shown_spectrum returning a pointer to the live
        // view's own member; a copy would always read as Original. The null test must come first.
        const bool processed = view.live_view != nullptr && shown_spectrum(view) == &view.live_view->displayed_processed;
        x = reading_text(painter, x, y, limit,
                         app_text(language, processed ? "Processed" : "Original") + "  " +
                             format_level_db(language, reading.spectrum_level) + " " + app_text(language, "dB"),
                         colours.teal);
    }
    return x;
}

void plot_tab_strip(toolkit::Ui& ui, const StudioView& view, const Rect& rect, bool processed_present,
                    StageTabState& tabs, UiActions& actions, const ToneReading& reading) {
    const AnalysisPalette colours = analysis_palette(ui_kit::theme_for_ui(ui));
    const float y = rect.min.y + kRowCentre;
    float x = reading.state == 2 ? rect.min.x + kRowInset : tone_legend(reading, ui, colours, view, rect);
    const bool reference = view.reference != nullptr;
    const std::vector<LegendEntry> entries = legend_entries(colours, tabs.selected, processed_present, reference,
                                                            view.program.program.morph, rect.width());
    x = paint_tab_legend(ui.painter(), entries, colours, view.language, x, y, row_limit(rect));

    // The gap added after the last legend item can carry x past the limit. The min caps it, so the
    // buttons keep at least 78 of width (86 less the 8 at the right edge).
    const Rect buttons{{std::min(x, row_limit(rect)), y - 14.0f}, {rect.max.x - 8.0f, y + 14.0f}};
    toolkit::Ui row = ui.child(buttons, toolkit::Layout::right_to_left(), "legend.buttons");
    row.set_item_spacing({6.0f, 6.0f});
    if (reference) {
        reference_buttons(row, view, tabs, actions, colours);
    } else {
        depth_buttons(row, view, tabs, actions);
    }
}

}  // namespace veltrane
