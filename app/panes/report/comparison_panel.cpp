/*
 * Lays out one frame of the comparison and draws its top row. draw_comparison_panel cuts the area
 * into that row, a region for the two version rows and a tone band at the bottom edge, then hands
 * the measured report pair to draw_version_rows and draw_tone_band in a ComparisonFrame. While
 * there is no pair, a centred notice takes the place of both. Clicks are appended to the action
 * list, and the next frame is drawn again from the view.
 */
#include "app/panes/report/comparison_panel.h"

#include <string>
#include <variant>

#include "app/panes/report/comparison_stats.h"
#include "app/state/page_state.h"
#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/button_measure.h"
#include "app/views/common/report_colours.h"
#include "app/views/common/text_line.h"
#include "app/views/timeline/play_time.h"
#include "engine/audition/comparison_worker.h"
#include "toolkit/text/utf8.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button.h"
#include "ui_kit/components/icon_button.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Rect;

// The excerpt the comparison measured, when the source is a loaded track.
std::optional<Passage> track_excerpt(const StudioView& view) {
    // Empty for hosted or live views and outside a proposals session. The session's own passage
    // may be empty too, so callers test the result before they dereference it.
    if (view.hosted || view.live || !view.proposals) return std::nullopt;
    return view.proposals->passage;
}

void show_excerpt_control(toolkit::Ui& row, const StudioView& view, const Passage& excerpt, float inner_width,
                          UiActions& actions) {
    // The selection must equal the excerpt exactly. A track playing with another selection
    // therefore still shows "Play excerpt", and a click then selects the excerpt instead of
    // pausing.
    const bool selected = view.selection && *view.selection == excerpt;
    const bool playing = view.playing && selected;
    ui_kit::ButtonSpec spec;
    spec.label = app_text(view.language, playing ? "Pause" : "Play excerpt");
    spec.leading_icon = (playing ? ui_kit::IconId::Pause : ui_kit::IconId::Play);
    spec.selected = playing;
    bool clicked = false;
    // The text button stays while it is narrower than 32% of the row, which is 160 points in a row
    // 500 wide. Past that an icon button with the same label and glyph replaces it, leaving room
    // for the description.
    if (app::text_width(spec, row) < 0.32f * inner_width) {
        clicked = ui_kit::show_button(row, spec).clicked;
    } else {
        ui_kit::IconButtonOptions icon;
        icon.label = spec.label;
        icon.glyph = *spec.leading_icon;
        icon.selected = playing;
        clicked = ui_kit::icon_button(row, icon).clicked;
    }
    if (!clicked) return;
    // With the excerpt already selected the click toggles playback; otherwise SetSelection is the
    // one action sent.
    if (selected) {
        actions.push_back(ui_action::PlayPause{});
    } else {
        actions.push_back(ui_action::SetSelection{excerpt});
    }
}

// Passage bounds are fractions of the track, so they are multiplied by the duration. For 0.25 to
// 0.375 of a 200-second track the regular text gives the play times of 50 and 75 seconds, and the
// compact text gives the length, 25.0 s.
std::string excerpt_text(const StudioView& view, const std::optional<Passage>& excerpt, bool compact) {
    if (!excerpt) return {};
    if (!compact) {
        return app_text(view.language, "Excerpt") + "  " + app::format_play_time(excerpt->start * view.duration, view.language) + " – " +
               app::format_play_time(excerpt->end * view.duration, view.language);
    }
    return format_decimal(view.language, (excerpt->end - excerpt->start) * view.duration, 1) + " " + app_text(view.language, "s");
}

void show_description(toolkit::Ui& ui, const StudioView& view, const Rect& rect, bool compact,
                      const ReportColours& colours, UiActions& actions) {
    // While bypass is on and a proposal is chosen, the resume button takes the whole description
    // area. Its action sets the Bypass parameter back to 0.
    if (bypass_on(view) && !view.my_version) {
        toolkit::Ui area = ui.child(rect, toolkit::Layout::left_to_right(toolkit::Align::Center), "resume");
        ui_kit::ButtonSpec resume;
        resume.label = app_text(view.language, "Resume processing");
        resume.leading_icon = ui_kit::IconId::Power;
        resume.selected = true;
        if (ui_kit::show_button(area, resume).clicked) {
            actions.push_back(ui_action::Audition{audition::SetValue{0.0f, ParamId::Bypass}});
        }
        return;
    }
    const ProposalsView& proposals = *view.proposals;
    const bool has_comparison = proposals.results || proposals.comparison_running;
    // Without a passage the text names the input. With one, it does so just for a hosted or live
    // source that has neither results nor a comparison running.
    const bool tuned_to_input = (!has_comparison && (view.hosted || view.live)) || !proposals.passage;
    const std::string first = app_text(view.language, tuned_to_input ? "Tuned to this input" : "Tuned to this track");
    // No selected proposal counts as index 0, "Balanced". The level-and-dynamics line appears for
    // that proposal alone, and then just when the session has no tone fit.
    const bool balanced = view.proposal_selected.value_or(0) == 0;
    const std::string second =
        app_text(view.language, !balanced || proposals.tone_fit ? "Switch between versions. Fine-tune below." : "Using level and dynamics only");

    // Registered before the visibility test, so the description exists in an invisible pass too.
    // It holds both lines and the source label, which the compact layout does not paint in full.
    const toolkit::Response hover = ui.interact(rect, ui.id().child("assist.description"), toolkit::Sense::hover());
    const std::string described = first + "    " + view.source_label + "\n" + second;
    ui_kit::describe_control(ui, hover.id, toolkit::AccessRole::Label, described);
    toolkit::show_hover_text(ui, hover, described);
    if (!ui.is_visible()) return;
    const toolkit::Painter painter = ui.painter();
    if (compact) {
        layout_text_line(painter, rect, toolkit::Align2::left_center(), first, 12.0f, colours.strong);
        return;
    }
    // The two lines stand either side of the centre with a small gap between them.
    const float cy = 0.5f * (rect.min.y + rect.max.y);
    layout_text_line(painter, {rect.min, {rect.max.x, cy - 1.0f}}, {toolkit::Align::Min, toolkit::Align::Max},
                     first + "   ·   " + view.source_label, 13.0f, colours.strong);
    layout_text_line(painter, {{rect.min.x, cy + 1.0f}, rect.max}, {toolkit::Align::Min, toolkit::Align::Min}, second,
                     11.5f, colours.secondary);
}

}  // namespace

void draw_centre_notice(toolkit::Ui& ui, const StudioView& view, const Rect& rect, std::string_view text) {
    if (!ui.is_visible()) return;
    const ReportColours colours = report_colours(ui_kit::theme_for_ui(ui).dark);
    const toolkit::Painter painter = ui.painter();
    const float cx = 0.5f * (rect.min.x + rect.max.x);
    const float cy = 0.5f * (rect.min.y + rect.max.y);
    // The icon's box ends exactly at the vertical centre, and the text is centred 17 points below
    // it.
    ui_kit::paint_icon(ui_kit::IconId::Waveform, painter, Rect::from_min_size({cx - 16.0f, cy - 32.0f}, {32, 32}),
                       colours.accent);
    layout_text_line(painter, {{rect.min.x, cy + 7.0f}, {rect.max.x, cy + 27.0f}}, toolkit::Align2::center_center(),
                     app_text(view.language, text), 13.0f, colours.secondary);
}

void draw_comparison_panel(toolkit::Ui& ui, const StudioView& view, const PageState& /*page*/, UiActions& actions) {
    // show_description and the rows' playhead dereference the proposals without a test of their
    // own, so this check has to come first.
    if (!view.proposals) return;
    const Rect area = ui.available_rect();
    const bool compact = comparison_is_compact(area.size());
    const float margin = compact ? 14.0f : 23.0f;
    const ComparisonLayout layout{compact, area.min.x + margin, area.max.x - margin, compact ? 118.0f : 146.0f,
                                  compact ? 11.0f : 12.0f};
    const ReportColours colours = report_colours(ui_kit::theme_for_ui(ui).dark);
    const ProposalsView& proposals = *view.proposals;
    const std::optional<Passage> excerpt = track_excerpt(view);

    const Rect top_row{{layout.inner_left, area.min.y},
                       {layout.inner_right, area.min.y + (compact ? 43.0f : 56.0f)}};
    // Filled from the right: the excerpt control sits at the edge, the note to its left, and the
    // description takes what is left. The order of these calls is therefore the layout.
    toolkit::Ui row = ui.child(top_row, toolkit::Layout::right_to_left(toolkit::Align::Center), "top.row");
    row.set_item_spacing({9.0f, row.item_spacing().y});
    if (excerpt) show_excerpt_control(row, view, *excerpt, top_row.width(), actions);
    const std::string excerpt_note = excerpt_text(view, excerpt, compact);
    if (!excerpt_note.empty() && (proposals.results || proposals.comparison_running)) {
        // An estimate of 7 points per character plus 2, so "25.0 s" reserves 44. Counting in
        // UTF-32 makes the dash between the times one character rather than several bytes. The
        // space is taken before the visibility test, so the description keeps the same width in
        // either pass.
        const float width = 7.0f * static_cast<float>(toolkit::to_utf32(excerpt_note).size()) + 2.0f;
        const Rect slot = row.allocate_space({width, top_row.height()});
        if (ui.is_visible()) {
            layout_text_line(ui.painter(), slot, toolkit::Align2::right_center(), excerpt_note, 11.0f, colours.muted);
        }
    }
    // Read after the control and the note have taken their space; earlier it would still be the
    // full row.
    const float description_right = row.available_rect().max.x - 8.0f;
    show_description(ui, view, {top_row.min, {description_right, top_row.max.y}}, compact, colours, actions);

    // The results are a variant, and the shared pointer inside may itself be null. Both are tested
    // before the double dereference below.
    const auto* measured = proposals.results ? std::get_if<SharedReportPair>(&*proposals.results) : nullptr;
    if (!measured || !*measured) {
        // Results without a usable pair read as unavailable even if a comparison is still marked
        // as running. The notice is centred on the whole panel, not on the part below the top row.
        const bool running = proposals.comparison_running && !proposals.results;
        draw_centre_notice(ui, view, {{layout.inner_left, area.min.y}, {layout.inner_right, area.max.y}},
                           running ? "Measuring both versions" : "Comparison unavailable");
        return;
    }
    // Holds references to the view, the reports and the local colours, so it must not outlive this
    // call.
    const ComparisonFrame frame{view, **measured, colours, layout};
    const float band_height = compact ? 53.0f : 78.0f;
    // The band is fixed to the bottom but never starts above the top row's lower edge. In a
    // regular panel 400 high it covers 322 to 400 and the rows get 56 to 316. In a compact panel
    // the rows need a height above 150, since 43, 6 and 53 points are already taken and more than
    // 48 must remain; below that the band alone is drawn.
    const Rect band{{layout.inner_left, std::max(area.max.y - band_height, top_row.max.y)}, {layout.inner_right, area.max.y}};
    const Rect stats{{layout.inner_left, top_row.max.y}, {layout.inner_right, band.min.y - 6.0f}};
    if (stats.height() > 48.0f) draw_version_rows(ui, frame, stats, actions);
    if (band.height() > 0.0f) draw_tone_band(ui, frame, band);
}

}  // namespace veltrane
