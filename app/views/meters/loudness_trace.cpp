/*
 * Paints the loudness history with a reset button over it and shows the values under the pointer.
 * loudness_trace fills a fresh history on each call, then finds the hovered frame, which drives
 * both the highlight in the plot and the tooltip. When the level is adjustable, the trace also
 * opens the target popup; the reset button reports its click through the same action list.
 */
#include "app/views/meters/loudness_trace.h"

#include <optional>
#include <string>

#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/meter_pieces.h"
#include "app/views/meters/meter_colours.h"
#include "app/views/meters/meter_widgets.h"
#include "studio_kit/components/analysis/loudness_history.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/icons/paint_icon.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

constexpr auto kResetMetersIcon = ui_kit::IconId::RotateClockwise;

// Gives no frame when the pointer is away or over the reset button, so the plot marks no point
// beneath the button and the tooltip falls back to the current readings.
std::optional<size_t> hovered_frame(const toolkit::Response& trace, const Rect& rect, const Rect& reset, size_t n) {
    // The position is optional in its own right, so it is tested before it is dereferenced below.
    if (!trace.hovered || !trace.interact_pointer_pos) return std::nullopt;
    const Vec2 pointer = *trace.interact_pointer_pos;
    if (reset.contains(pointer)) return std::nullopt;  // edge included
    return trace_index_at(rect, pointer.x, pointer.y, n);
}

// Pressing inverts the colours, a dark icon on a teal disc, and outranks the hover colours.
void reset_meters_button(toolkit::Ui& ui, const Rect& rect, const StudioView& view, UiActions& actions) {
    const toolkit::Response response = ui.interact(rect, ui.id().child("reset.meters"), toolkit::Sense::clicks());
    const bool pressed = response.is_pointer_button_down_on;
    const bool lit = highlighted(response);
    Vec2 centre = toolkit::rect_center(rect);
    // Only the drawing moves down by a point; the click area stays at rect, so the press does not
    // shift the target under the pointer.
    if (pressed) centre.y += 1.0f;
    const toolkit::Painter painter = ui.painter();
    painter.circle_filled(centre, 9.5f, pressed ? meter_colour::kTeal : Color32::from_premultiplied(8, 10, 16, 230));
    painter.circle_stroke(centre, 9.0f, {1.0f, lit ? meter_colour::kTeal : meter_colour::kLine});
    const Color32 icon = pressed ? meter_colour::kDark : lit ? meter_colour::kTeal : meter_colour::kLight;
    ui_kit::paint_icon(kResetMetersIcon, painter, Rect{centre - Vec2{6.5f, 6.5f}, centre + Vec2{6.5f, 6.5f}}, icon);
    explain_area(ui, response, std::string(translate_app_text(view.language, "Reset meters")), true);
    if (response.clicked) actions.push_back(ui_action::ResetMeters{});
}

std::string trace_hover_text(const StudioView& view, const LoudnessReadings& readings,
                             const LoudnessHistory& history, std::optional<size_t> frame) {
    const auto tr = [&](std::string_view key) { return translate_app_text(view.language, key); };
    // The index is checked against the count before it is used on the pairs; without a valid point
    // the text shows the live readings. In each pair, slot 0 is the momentary level and slot 1 the
    // short-term one.
    const bool on_point = frame && *frame < history.count;
    const float momentary = on_point ? history.pairs[*frame][0] : readings.momentary;
    const float short_term = on_point ? history.pairs[*frame][1] : readings.short_term;
    std::string text = joined({tr("Momentary"), "    ", format_level_db(view.language, momentary), " ", tr("LUFS"), "\n",
                               tr("Short term"), "    ", format_level_db(view.language, short_term), " ", tr("LUFS")});
    // Live readings have no place in the history, so the line with the time is added for a hovered
    // frame only.
    if (!frame) return text;
    const float seconds = history_time(view, readings.source, *frame, history.count);
    return joined({text, "\n", format_decimal(view.language, seconds, 2), " ", tr("s")});
}

}  // namespace

void loudness_trace(toolkit::Ui& ui, const MeterColumnLayout& layout, const StudioView& view,
                    const LoudnessReadings& readings, bool adjustable, UiActions& actions) {
    LoudnessHistory history;
    fill_loudness_history(view, readings.source, history);
    const Rect rect = layout.trace();
    const Rect reset = layout.reset_button();
    const toolkit::Response trace = ui.interact(rect, ui.id().child("loudness.trace"),
                                                adjustable ? toolkit::Sense::clicks() : toolkit::Sense::hover());
    // Needs the filled history, as its count decides which index the pointer falls on.
    const std::optional<size_t> frame = hovered_frame(trace, rect, reset, history.count);

    const studio_kit::LoudnessHistoryStyle style{rect, meter_colour::kLine, {meter_colour::kTeal, meter_colour::kViolet}};
    // The flag tells the painter whether a frame is hovered; the index 0 passed without one is
    // only a filler.
    studio_kit::paint_loudness_history(style, ui.painter(), history.frames(), history.count, readings.integrated,
                                       frame.has_value(), frame.value_or(0));
    // Comes after the history so that the button is painted on top of the plot.
    reset_meters_button(ui, reset, view, actions);

    std::string hover = trace_hover_text(view, readings, history, frame);
    // The extra tooltip line and the popup go together with the click sense chosen above;
    // otherwise the trace only answers hovering.
    if (adjustable) {
        hover = joined({hover, "\n", translate_app_text(view.language, "Adjust level")});
        loudness_target_popup(ui, trace, view, actions);
    }
    explain_area(ui, trace, hover, adjustable);
}

}  // namespace veltrane
