/*
 * Paints two rows built the same way: value_label sets the number and unit at the right and
 * answers the span left over, and the row then draws its scale in that span. Levels become a
 * fraction of the scale and are clamped, so a reading off the scale rests at its end. The loudness
 * row can also open the target popup, through which actions are passed on; the peak row only
 * reacts to hovering.
 */
#include "app/views/meters/loudness_readouts.h"

#include <algorithm>

#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/meters/meter_colours.h"
#include "app/views/meters/meter_widgets.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;

// Stands for no reading. The comparisons are strict, so -100 itself counts as missing and shows
// the dash.
constexpr float kNoLoudness = -100.0f;
constexpr const char* kMissing = "\u2014";
constexpr float kTickHalf = 2.5f;
constexpr int kPeakTicks = 18;  // 19 ticks, one every 24/18 dB

toolkit::FontId readout_font(float size) { return {size, toolkit::monospace_family()}; }

std::string loudness_text(const StudioView& view, float level) {
    return level > kNoLoudness ? format_level_db(view.language, level) : kMissing;
}

std::string_view tr(const StudioView& view, std::string_view key) { return translate_app_text(view.language, key); }

float span_x(const Rect& span, float fraction) { return span.min.x + span.width() * fraction; }

}  // namespace

// Lays out from the right edge inwards. In a row from 0 to 200 with a 30-point unit and a 35-point
// widest value, the value ends at 164 and the scale at 120.
Rect value_label(toolkit::Ui& ui, const Rect& row, const std::string& value, const std::string& unit,
                 Color32 value_colour) {
    const toolkit::Painter painter = ui.painter();
    const float y = toolkit::rect_center(row).y;
    const float unit_width = ui_kit::measure_text(painter, unit, readout_font(11.0f));
    ui_kit::paint_text(painter, {row.max.x, y}, toolkit::Align2::right_center(), unit, readout_font(11.0f), meter_colour::kMuted);
    const float value_right = row.max.x - unit_width - 6.0f;
    ui_kit::paint_text(painter, {value_right, y}, toolkit::Align2::right_center(), value, readout_font(11.5f), value_colour);
    // Measures a fixed sample, not the current value, so the scale keeps its length while the
    // digits change.
    const float widest = ui_kit::measure_text(painter, "-00.0", readout_font(11.5f));
    // In a narrow row the floor of 12 points wins, and the scale may then run under the value.
    return {row.min, {std::max(row.min.x + 12.0f, value_right - widest - 9.0f), row.max.y}};
}

void loudness_readout(toolkit::Ui& ui, const Rect& row, const StudioView& view, const LoudnessReadings& readings,
                      bool adjustable, UiActions& actions) {
    const float level = readings.integrated;
    const bool valid = level > kNoLoudness;
    const toolkit::Response response = ui.interact(row, ui.id().child("loudness"),
                                                   adjustable ? toolkit::Sense::clicks() : toolkit::Sense::hover());
    // The highlight comes first, so an adjustable row brightens even without a reading; the same
    // colour fills the marker dot.
    const Color32 colour = adjustable && highlighted(response) ? meter_colour::kBrightText
                           : valid                             ? meter_colour::kTeal
                                                               : meter_colour::kMuted;
    const Rect span = value_label(ui, row, loudness_text(view, level), std::string(tr(view, "LUFS")), colour);
    const float y = toolkit::rect_center(row).y;
    const toolkit::Painter painter = ui.painter();
    painter.line_segment({span.min.x, y}, {span.max.x, y}, Stroke{1.0f, meter_colour::kLine});
    for (const float tick : {-36.0f, -30.0f, -24.0f, -18.0f, -12.0f, -6.0f, 0.0f}) {
        // -36 maps to 0 and 0 to 1, so -18 sits in the middle and the seven ticks are evenly
        // spaced.
        const float x = span_x(span, std::clamp((36.0f + tick) / 36.0f, 0.0f, 1.0f));
        painter.line_segment({x, y - kTickHalf}, {x, y + kTickHalf}, Stroke{1.0f, meter_colour::kLine});
    }
    // Without a reading only the line and ticks remain. A level of -9 fills three quarters of the
    // span; one above 0 stops at the right end.
    if (valid) {
        const float x = span_x(span, std::clamp((36.0f + level) / 36.0f, 0.0f, 1.0f));
        painter.line_segment({span.min.x, y}, {x, y}, Stroke{2.0f, Color32::from_premultiplied(43, 182, 163, 194)});
        // The faint halo goes under the dot, so it has to be painted first.
        painter.circle_filled({x, y}, 4.6f, Color32::from_premultiplied(11, 46, 41, 48));
        painter.circle_filled({x, y}, 2.35f, colour);
    }

    const std::string hover = joined({tr(view, loudness_source_label(readings.source)), "    ",
                                      format_level_db(view.language, level), " ", tr(view, "LUFS"),
                                      adjustable ? "\n" : "", adjustable ? tr(view, "Adjust level") : ""});
    if (adjustable) loudness_target_popup(ui, response, view, actions);
    explain_area(ui, response, hover, adjustable);
}

void true_peak_readout(toolkit::Ui& ui, const Rect& row, const StudioView& view, float true_peak) {
    const toolkit::Response response = ui.interact(row, ui.id().child("true.peak"), toolkit::Sense::hover());
    // Exactly 0 is still amber and exactly -1 still light, as both tests are strict.
    const Color32 colour = true_peak > 0.0f    ? meter_colour::kHot
                           : true_peak > -1.0f ? meter_colour::kAmber
                                               : meter_colour::kLight;
    const std::string value = loudness_text(view, true_peak);
    const Rect span = value_label(ui, row, value, std::string(tr(view, "dBTP")), colour);
    const float y = toolkit::rect_center(row).y;
    const toolkit::Painter painter = ui.painter();
    for (int i = 0; i <= kPeakTicks; ++i) {
        const float fraction = static_cast<float>(i) / kPeakTicks;
        // The ticks are 4/3 dB apart, from -24 to 0. The one before last is at about -1.33, so
        // only the last can turn amber.
        const float level = (fraction - 1.0f) * 24.0f;
        // Ticks above the peak stay dim, the others light up: a peak of -12 lights the first ten
        // of the nineteen, the tenth being exactly at -12.
        const Color32 tick = level > true_peak ? meter_colour::kLine
                             : level > -1.0f   ? meter_colour::kAmber
                                               : ui_kit::mix_colours(meter_colour::kBlue, meter_colour::kTeal, fraction);
        const float x = span_x(span, fraction);
        painter.line_segment({x, y - kTickHalf}, {x, y + kTickHalf}, Stroke{1.7f, tick});
    }
    // This limit is separate from the one for the text: a peak of -40 shows its marker at the left
    // end with no tick lit, while one of -70 shows only its number.
    if (true_peak > -60.0f) {
        const float x = span_x(span, std::clamp((true_peak + 24.0f) / 24.0f, 0.0f, 1.0f));
        painter.line_segment({x, y - 4.5f}, {x, y + 4.5f}, Stroke{1.35f, meter_colour::kBrightText});
    }
    explain_area(ui, response, joined({tr(view, "True peak"), "    ", value, " ", tr(view, "dBTP")}), false);
}

}  // namespace veltrane
