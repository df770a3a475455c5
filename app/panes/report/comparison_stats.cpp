/*
 * Draws the two version rows and the tone band from one ComparisonFrame. Row 0 is the user's
 * version with the first report and row 1 the proposal with the second; legends, colours,
 * envelopes and the heard row share this index order, so a change to one must be made in the
 * others. Pointer and accessibility handling runs before the visibility tests, and painting
 * follows it. The tone band takes its values from compare_tone_bands and shows them as text and as
 * a line either side of zero.
 */
#include "app/panes/report/comparison_stats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "app/panes/report/report_pieces.h"
#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/text_line.h"
#include "app/views/common/view_utilities.h"
#include "engine/audition/comparison_worker.h"
#include "studio_kit/components/analysis/paired_timeline.h"
#include "toolkit/context.h"
#include "toolkit/ui/tooltip.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/text_painting.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;

// Indexed together with the tone differences, so the names must stay in the band order used there.
constexpr std::array<const char*, 4> kToneBandNames{"Bass", "Low mids", "Upper mids", "Treble"};

// The user's version is heard while `my_version` is on; else the proposal.
size_t heard_row(const StudioView& view) { return view.my_version ? 0 : 1; }

std::optional<float> excerpt_playhead(const StudioView& view) {
    const std::optional<Passage>& excerpt = view.proposals->passage;
    // The negated comparison turns away empty, reversed and NaN ranges alike, which keeps the
    // division below defined.
    if (!excerpt || !(excerpt->end > excerpt->start)) return std::nullopt;
    // While playback is stopped, the playhead shows just when the excerpt is the current
    // selection.
    if (!view.playing && !(view.selection && *view.selection == *excerpt)) return std::nullopt;
    return (view.position - excerpt->start) / (excerpt->end - excerpt->start);
}

std::string version_name(const StudioView& view, size_t row) {
    if (row == 1) {
        static constexpr std::array<const char*, 3> kStyles{"Balanced", "Warm", "Punchy"};
        // A missing selection reads as 0, and the cap at 2 keeps a larger index inside the array.
        return app_text(view.language, kStyles[std::min<size_t>(view.proposal_selected.value_or(0), 2)]);
    }
    const Program& own = view.proposals->own_program;
    // A morph strictly between 0 and 1 has no single scene to name. At either end the selected
    // scene gives the name.
    if (own.morph > 0.0f && own.morph < 1.0f) return app_text(view.language, "Blend");
    return std::string(scene_display_name(view, own.selected_scene()));
}

// What one row needs for its legend. The rectangle is the full row, so the envelope beside the
// text is clickable too. The report is borrowed and dereferenced without a null test, so the
// caller must set it.
struct Legend {
    size_t row = 0;
    Rect rect;
    Color32 colour;
    bool highlighted = false;
    const MixReport* report = nullptr;
};

void paint_stats_legend(toolkit::Ui& ui, const ComparisonFrame& frame, const Legend& legend, const std::string& name) {
    const ReportColours& colours = frame.colours;
    const float h = legend.rect.height();
    const float c = 0.5f * (legend.rect.min.y + legend.rect.max.y);
    const float x = legend.rect.min.x + 2.0f;
    // Rows above 86 points in the regular layout get the large number. Otherwise the offset of the
    // outer lines is 30% of the row height held between 15 and 20: a row 60 high gives 18, which
    // puts the name 26 above the centre and the true peak 18 below it.
    const bool big = h > 86.0f && !frame.layout.compact;
    const float value_size = big ? 25.0f : 18.0f;
    const float offset = big ? 26.0f : std::clamp(0.3f * h, 15.0f, 20.0f);
    const toolkit::Painter painter = ui.painter();

    const float name_y = c - offset - 8.0f;
    const Color32 name_colour = legend.highlighted ? legend.colour : colours.secondary;
    float name_x = x;
    if (legend.highlighted) {
        ui_kit::paint_icon(ui_kit::IconId::Headphones, painter,
                           Rect::from_min_size({x + 7.0f - 6.5f, name_y - 6.5f}, {13.0f, 13.0f}), legend.colour);
        name_x = x + 18.0f;
    }
    // The rectangle stops 9 points short of the legend width, as the row itself runs on under the
    // envelope.
    layout_text_line(painter, {{name_x, name_y - 8.0f}, {x + frame.layout.legend_width - 9.0f, name_y + 8.0f}},
                     toolkit::Align2::left_center(), name, 11.5f, name_colour);

    const MeterSnapshot& meters = legend.report->meters;
    const toolkit::FontId value_font{value_size, {}};
    // The painted rectangle is kept because its right edge places the unit after a number of any
    // width.
    const Rect value = painter.text({x, c}, toolkit::Align2::left_center(), format_level_db(frame.view.language, meters.integrated),
                                    value_font, legend.highlighted ? colours.strong : colours.secondary);
    painter.text({value.max.x + 6.0f, c + 2.0f}, toolkit::Align2::left_center(), app_text(frame.view.language, "LUFS"),
                 toolkit::FontId{10.5f, {}}, colours.secondary);
    // A true peak above 0 dBTP takes the warm colour; otherwise the line follows the name's
    // colour.
    painter.text({x, c + offset}, toolkit::Align2::left_center(),
                 format_level_db(frame.view.language, meters.true_peak) + " " + app_text(frame.view.language, "dBTP"),
                 toolkit::FontId{11.0f, {}}, meters.true_peak > 0.0f ? colours.warm : name_colour);
}

void show_legend(toolkit::Ui& ui, const ComparisonFrame& frame, const Legend& legend, UiActions& actions) {
    const StudioView& view = frame.view;
    const std::string name = version_name(view, legend.row);
    // The row number is part of the id, so the two legends stay separate controls.
    const toolkit::Response response =
        ui.interact(legend.rect, child_id_with_value(ui.id(), "version", legend.row), toolkit::Sense::clicks());
    const MeterSnapshot& meters = legend.report->meters;
    const std::string described = name + "\n" + app_text(view.language, "Integrated") + "    " +
                                  format_level_db(view.language, meters.integrated) + " " + app_text(view.language, "LUFS") + "\n" +
                                  app_text(view.language, "True peak") + "    " + format_level_db(view.language, meters.true_peak) +
                                  " " + app_text(view.language, "dBTP");
    ui_kit::describe_interaction(ui, response, toolkit::AccessRole::Button, described, legend.highlighted);
    toolkit::show_hover_text(ui, response, described);
    if (response.hovered) ui.ctx().output().cursor = toolkit::CursorIcon::PointingHand;
    if (response.clicked) {
        // The top row asks for the user's own version. The bottom row sends the current proposal
        // index again, or 0 if there is none.
        if (legend.row == 0) {
            actions.push_back(ui_action::CompareMyVersion{1});
        } else {
            actions.push_back(ui_action::SelectProposal{view.proposal_selected.value_or(0)});
        }
    }
    if (!ui.is_visible()) return;
    // Painted before the legend so that the faint tint lies under the text.
    if (response.hovered) ui.painter().rect_filled(legend.rect, toolkit::CornerRadius::same(2), toolkit::scale_colour(legend.colour, 0.05f));
    paint_stats_legend(ui, frame, legend, name);
}

}  // namespace

std::string tone_value_text(ui_kit::LanguageCode language, std::optional<float> difference) {
    if (!difference) return "—";
    // Small differences become plain zero first, so -0.03 cannot come out as a negative zero. The
    // plus sign is added by hand from 0.05 upwards; a minus comes with the formatted number.
    const float d = std::fabs(*difference) < 0.05f ? 0.0f : *difference;
    return std::string(d >= 0.05f ? "+" : "") + format_decimal(language, d, 1) + " " +
           std::string(translate_app_text(language, "dB"));
}

void draw_version_rows(toolkit::Ui& ui, const ComparisonFrame& frame, const Rect& area, UiActions& actions) {
    const StudioView& view = frame.view;
    const float h = 0.5f * area.height();
    const std::array<Rect, 2> rows{Rect{area.min, {area.max.x, area.min.y + h}},
                                   Rect{{area.min.x, area.min.y + h}, area.max}};
    const size_t heard = heard_row(view);
    const std::array<Color32, 2> series_colours{
        frame.colours.secondary, proposal_colour(frame.colours, view.proposal_selected.value_or(0))};
    const std::array<const MixReport*, 2> reports{&frame.reports.first, &frame.reports.second};
    // Runs before the visibility test because the legends also take clicks.
    for (size_t row = 0; row < 2; ++row) {
        show_legend(ui, frame, {row, rows[row], series_colours[row], row == heard, reports[row]}, actions);
    }
    if (!ui.is_visible()) return;
    const std::optional<float> playhead = excerpt_playhead(view);
    // The envelopes start to the right of the legend column, inset from the row's top and bottom.
    const studio_kit::PairedTimelineStyle style{inset_lane_pair(area.min.x, frame.layout.legend_width, rows),
                                                series_colours, frame.colours.grid};
    // The spans point straight into the reports' peaks. A missing playhead is passed as false, and
    // the 0 beside it is just a filler.
    studio_kit::paint_paired_timeline(style, ui.painter(),
                                      {std::span<const float>(reports[0]->peaks), std::span<const float>(reports[1]->peaks)},
                                      heard, playhead.has_value(), playhead.value_or(0.0f));
}

void draw_tone_band(toolkit::Ui& ui, const ComparisonFrame& frame, const Rect& band) {
    const StudioView& view = frame.view;
    const ReportColours& colours = frame.colours;
    const ToneDifferences differences = compare_tone_bands(frame.reports.first, frame.reports.second);
    const float column_width = band.width() / 4.0f;
    const toolkit::Painter painter = ui.painter();
    const toolkit::FontId label_font{frame.layout.label_size, {}};

    std::array<std::string, 4> names;
    bool one_line = true;
    for (size_t i = 0; i < names.size(); ++i) {
        names[i] = app_text(view.language, kToneBandNames[i]);
        // Measured with a fixed wide sample instead of the current value, so the layout does not
        // jump as the differences change. One name that is too wide puts all four columns on two
        // lines; with a band 600 wide the limit is 144 points.
        const float test = ui_kit::measure_text(painter, names[i] + "   -10.0 " + app_text(view.language, "dB"), label_font);
        one_line = one_line && test <= column_width - 6.0f;
    }
    // Two-line labels need more height, so their baseline sits lower. In the 78-point band the
    // upper label reaches 31 + 10 + 9 = 50 points above the bottom, clear of the title, which ends
    // 55 above it.
    const float baseline = band.max.y - (one_line ? 19.0f : 10.0f);
    const std::string title = app_text(view.language, "Tone at equal loudness");

    for (size_t i = 0; i < names.size(); ++i) {
        const float left = band.min.x + column_width * static_cast<float>(i);
        const Rect column{{left, band.min.y}, {left + column_width, band.max.y}};
        const std::string value = tone_value_text(view.language, differences[i]);
        const toolkit::Response hover =
            ui.interact(column, child_id_with_value(ui.id(), "tone.stats", i), toolkit::Sense::hover());
        const std::string described = title + "\n" + names[i] + "  " + value;
        ui_kit::describe_control(ui, hover.id, toolkit::AccessRole::Label, described);
        toolkit::show_hover_text(ui, hover, described);
        // Skips the painting but not the loop, so the remaining columns still register their hover
        // and description.
        if (!ui.is_visible()) continue;

        const float cx = left + 0.5f * column_width;
        painter.line_segment({cx - 0.4f * column_width, baseline}, {cx + 0.4f * column_width, baseline},
                             Stroke{1.4f, colours.grid});
        painter.line_segment({cx, baseline - 3.5f}, {cx, baseline + 3.5f}, Stroke{1.0f, colours.muted});
        if (differences[i]) {
            const float d = *differences[i];
            // Four decibels fill 40% of the column to either side. In a column 150 wide, +2 dB
            // ends 30 points right of the centre, and +6 dB stops at 60 while the text still gives
            // the real value.
            const float end = cx + 0.4f * column_width * std::clamp(d, -4.0f, 4.0f) / 4.0f;
            // Differences within 0.05 of zero share the accent colour with the positive ones.
            const Color32 colour = d < -0.05f ? colours.negative : colours.accent;
            painter.line_segment({cx, baseline}, {end, baseline}, Stroke{2.3f, colour});
            painter.circle_filled({end, baseline}, 2.6f, colour);
        }
        // Centres a label the given distance above the baseline, in a box 5 points narrower than
        // the column so that neighbours do not touch.
        const auto label_at = [&](float above, const std::string& text, Color32 colour) {
            const float y = baseline - above;
            layout_text_line(painter, {{cx - 0.5f * (column_width - 5.0f), y - 9.0f}, {cx + 0.5f * (column_width - 5.0f), y + 9.0f}},
                             toolkit::Align2::center_center(), text, frame.layout.label_size, colour);
        };
        if (one_line) {
            label_at(16.0f, names[i] + "   " + value, colours.secondary);
        } else {
            label_at(31.0f, names[i], colours.secondary);
            label_at(15.0f, value, colours.strong);
        }
    }
    if (!ui.is_visible()) return;
    painter.line_segment({band.min.x, band.min.y}, {band.max.x, band.min.y}, Stroke{1.0f, colours.grid});
    // The compact band has no room for the title, but the hover text of each column still begins
    // with it.
    if (!frame.layout.compact) {
        layout_text_line(painter, {{band.min.x + 1.0f, band.min.y + 5.0f}, {band.max.x, band.min.y + 23.0f}},
                         toolkit::Align2::left_center(), title, 11.0f, colours.muted);
    }
}

}  // namespace veltrane
