/*
 * Paints the brass plate, then a dB scale down its middle with the input bars to the left and the
 * output bars to the right. The plate comes first because everything else is drawn on top of it,
 * and it stands alone when the layout has no bar span or the view has no live data. Scale and bars
 * share one MeterSpan, so the scale runs from the bars' top at 0 dB to their foot at −60 dB. Each
 * bar is also a hover area that tells its peak level.
 */
#include "app/views/meters/meter_bridge.h"

#include <array>
#include <cmath>
#include <string>

#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/meter_pieces.h"
#include "app/views/common/text_line.h"
#include "app/views/common/view_utilities.h"
#include "app/views/meters/meter_colours.h"
#include "app/views/meters/meter_widgets.h"
#include "engine/analysis/live_view_state.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/instrument/rack_material.h"
#include "ui_kit/text_painting.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Rect;

constexpr float kLeastMarkSpacing = 13.0f;
constexpr Color32 kMarkInk = Color32::from_rgb(0x46, 0x34, 0x25);
constexpr Color32 kWarn = Color32::from_rgb(0xFF, 0x96, 0x47);
constexpr Color32 kClip = Color32::from_rgb(0xFF, 0x45, 0x41);

constexpr studio_kit::GradientStop kBrass[] = {
    {0.0f, Color32::from_rgb(0xFF, 0xE6, 0xAC)},  {0.14f, Color32::from_rgb(0xE5, 0xB9, 0x6C)},
    {0.55f, Color32::from_rgb(0xEA, 0xCC, 0x8B)}, {0.88f, Color32::from_rgb(0xD2, 0xA3, 0x5E)},
    {1.0f, Color32::from_rgb(0xB3, 0x81, 0x43)},
};

// In both arrays index 0 is left and index 1 is right, the order in which paint_group letters the
// bars. The label is a text key, translated when the group is painted.
struct MeterGroup {
    const char* label;
    Color32 base;
    Color32 low;
    std::array<float, 2> peaks;
    std::array<float, 2> rms;
};

void paint_plate(toolkit::Ui& ui, const Rect& plate) {
    const toolkit::Painter painter = ui.painter().with_clip_rect(plate);
    studio_kit::paint_gradient_rect(painter, plate, false, kBrass);
    studio_kit::rack_material_texture(ui.ctx(), painter, 1, plate);
    // The last argument depends only on the screw's position, so it stays the same from frame to
    // frame while the plate does not move.
    for (const float x : {plate.min.x + 11.0f, plate.max.x - 11.0f})
        for (const float y : {plate.min.y + 13.0f, plate.max.y - 13.0f}) paint_screw(painter, x, y, 0.7f + 0.05f * (x + y));
    paint_groove_line(painter, plate, plate.min.y + 1.0f);
}

void paint_scale(toolkit::Ui& ui, const MeterColumnLayout& layout, float centre_x) {
    const toolkit::Painter painter = ui.painter();
    const float half = 0.17f * layout.inner_width();
    // Starting 20 points above the bars, more than the least spacing, lets the 0 dB mark at the
    // bars' top through.
    float last = layout.meters->top - 20.0f;
    for (const float mark : kMeterScaleMarks) {
        const float y = layout.meter_y(mark);
        // A skipped mark leaves `last` alone, so spacing is measured from the last mark drawn.
        // With bars 100 points tall, −3 lies 7.0 points below 0 and is skipped, while −6 lies 13.9
        // below and is drawn.
        if (y - last < kLeastMarkSpacing) continue;
        last = y;
        const bool strong = mark == 0.0f || mark == -12.0f;
        ui_kit::paint_text(painter, {centre_x, y}, toolkit::Align2::center_center(),
                           std::to_string(static_cast<int>(mark)), {10.0f, toolkit::monospace_family()},
                           strong ? meter_colour::kPlateInk : kMarkInk);
        // Multiples of 6 are major, which leaves −3 and −9 as the minor marks. For a negative
        // multiple fmod gives −0, which still equals 0.
        const bool major = std::fmod(mark, 6.0f) == 0.0f;
        paint_scale_tick_pair(painter, {{centre_x - half, y - 0.5f}, {centre_x + half, y + 0.5f}}, major,
                              studio_kit::scale_colour(meter_colour::kPlateInk, major ? 0.85f : 0.53f));
    }
}

// Dereferences the layout's meters unchecked, so it may run only after meter_bridge has found them
// present.
void paint_group(toolkit::Ui& ui, const MeterColumnLayout& layout, const StudioView& view, const MeterGroup& group,
                 uint64_t index, float centre_x) {
    const toolkit::Painter painter = ui.painter();
    const MeterSpan& span = *layout.meters;
    const float w = layout.inner_width();
    const float bw = span.bar_width;
    paint_inset_frame(painter, {{centre_x - bw - 8.0f, span.top - 7.0f}, {centre_x + bw + 8.0f, span.bottom + 7.0f}},
                      meter_colour::kFrameTint);
    const std::string label(translate_app_text(view.language, group.label));
    const float h = layout.trace_bottom;
    // The label's box ends one point above the bars' frame, whose top is at h + 77 + gap.
    layout_text_line(painter, {{centre_x - 0.225f * w, h + 56.0f + layout.gap}, {centre_x + 0.225f * w, h + 76.0f + layout.gap}},
                     toolkit::Align2::center_center(), label, 11.5f, meter_colour::kPlateInk);
    // The group index here and the channel below give the four bars distinct ids, which keeps
    // their hover states apart.
    const toolkit::WidgetId group_id = child_id_with_value(ui.id(), "meter", index);
    for (uint64_t channel = 0; channel < 2; ++channel) {
        // Leaves 4 points between the two bars: at a width of 10 they cover −12 to −2 and 2 to 12
        // about the centre, inside a frame reaching 18 each way.
        const float x = centre_x + (bw + 4.0f) * (static_cast<float>(channel) - 0.5f);
        const Rect bar{{x - bw / 2, span.top}, {x + bw / 2, span.bottom}};
        paint_meter_bar({bar, meter_colour::kGroove, group.base, kWarn, kClip}, painter, group.rms[channel],
                        group.peaks[channel], group.low);
        const std::string letter(channel == 0 ? "L" : "R");
        ui_kit::paint_text(painter, {x, layout.field_top - 23.0f}, toolkit::Align2::center_center(),
                           std::string(translate_app_text(view.language, letter)),
                           {10.0f, toolkit::proportional_family()}, meter_colour::kPlateInk);
        const toolkit::Response response =
            ui.interact(bar, child_id_with_value(group_id, "channel", channel), toolkit::Sense::hover());
        explain_area(ui,
                     response,
                     joined({label, "  ", translate_app_text(view.language, letter), "   ",
                             format_level_db(view.language, group.peaks[channel]), " ",
                             translate_app_text(view.language, "dB")}),
                     false);
    }
}

}  // namespace

void meter_bridge(toolkit::Ui& ui, const MeterColumnLayout& layout, const StudioView& view) {
    paint_plate(ui, layout.bridge());
    if (!layout.meters || !view.live_view) return;
    const float centre_x = (layout.inner_left + layout.inner_right) / 2;
    paint_scale(ui, layout, centre_x);
    const MeterSnapshot& meters = view.live_view->current_meters;
    const RmsLevels& rms = view.live_view->rms;
    const MeterGroup groups[] = {
        {"Input", Color32::from_rgb(0xFF, 0xC5, 0x6D), Color32::from_rgb(0xCE, 0x70, 0x2C),
         {meters.input_peak_left, meters.input_peak_right}, {rms.dry_left, rms.dry_right}},
        {"Output", meter_colour::kTeal, Color32::from_rgb(0x15, 0x93, 0xD0),
         {meters.output_peak_left, meters.output_peak_right}, {rms.processed_left, rms.processed_right}},
    };
    // At an inner width of 200 the groups sit 61 points either side of the middle. Their bars are
    // 19 wide, so the frames begin 34 points out, just where the scale's ticks end.
    for (uint64_t g = 0; g < 2; ++g)
        paint_group(ui, layout, view, groups[g], g, centre_x + (static_cast<float>(g) - 0.5f) * 0.61f * layout.inner_width());
}

}  // namespace veltrane
