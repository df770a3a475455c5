/*
 * Builds the whole meter column for one frame: it computes the layout from the available
 * rectangle, picks the loudness readings once, and hands both to the parts that paint themselves.
 * The title, the readouts and the trace therefore agree on their source within a frame. Clicks are
 * gathered in one action list that the loudness readout and then the trace may add to, and only
 * the field section receives the page state.
 */
#include "app/views/meters/meter_column.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/text/app_catalog.h"
#include "app/views/common/level_adjust.h"
#include "app/views/common/meter_pieces.h"
#include "app/views/common/styled_label_font.h"
#include "app/views/meters/field_housing.h"
#include "app/views/meters/field_section.h"
#include "app/views/meters/loudness_readouts.h"
#include "app/views/meters/loudness_trace.h"
#include "app/views/meters/meter_bridge.h"
#include "app/views/meters/meter_colours.h"
#include "app/views/meters/meter_layout.h"
#include "app/views/meters/meter_readings.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/analysis/text_in_rect.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/text_painting.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;

constexpr Color32 kPanel = Color32::from_rgb(0x27, 0x24, 0x31);
constexpr Color32 kTitleInk = Color32::from_rgb(0xFF, 0xE7, 0xBE);
constexpr Color32 kTitleShadow = Color32::from_rgb(0x11, 0x10, 0x19);
constexpr FieldHousingColours kHousing{Color32::from_rgb(0x04, 0x60, 0x4A), Color32::from_rgb(0x62, 0xED, 0xA4)};
constexpr float kLeastRuleRoom = 18.0f;  // spare width the rules need beside the title

// The title between three engraved rules a side, which give way when the column is too narrow for them.
void paint_title(toolkit::Ui& ui, const MeterColumnLayout& layout, const std::string& label) {
    // Clipping to the strip keeps a long title from painting over the trace below or the column's
    // edges.
    const Rect strip = layout.title_strip();
    const toolkit::Painter painter = ui.painter().with_clip_rect(strip);
    const toolkit::FontId font = styled_label_font(ui.ctx(), "barlow", label, 17.0f, true);
    const float w = layout.inner_width();
    // The 2 extra points give the measured text some slack; the cap keeps the box within the inner
    // width.
    const float text_width = std::min(w, ui_kit::measure_text(painter, label, font) + 2.0f);
    const float mid_x = (layout.inner_left + layout.inner_right) / 2;
    const float mid_y = strip.min.y + 19.0f;
    const Rect box{{mid_x - text_width / 2, mid_y - 17.5f}, {mid_x + text_width / 2, mid_y + 17.5f}};
    // Each side gets half the spare width, less 6 points beside the title and up to 3 of inset. At
    // exactly 18 spare the outer rules would shrink to nothing, so the strict comparison keeps
    // every rule's length positive; at 60 the middle rule is 24 long and the outer ones 21.
    if (w - text_width > kLeastRuleRoom) {
        // The middle rule is the longest and brightest; its neighbours lie 3 points above and
        // below, start 3 points further in and are dimmer.
        for (const int k : {-1, 0, 1}) {
            const float y = mid_y + 3.0f * static_cast<float>(k);
            const float inset = 3.0f * static_cast<float>(std::abs(k));
            const Stroke stroke{1.0f, studio_kit::scale_colour(kTitleInk, k == 0 ? 0.92f : 0.46f)};
            painter.line_segment({layout.inner_left + inset, y}, {box.min.x - 6.0f, y}, stroke);
            painter.line_segment({box.max.x + 6.0f, y}, {layout.inner_right - inset, y}, stroke);
        }
    }
    // The shadow goes down first, 1.2 points lower, so that the title's ink covers it except along
    // the lower edge.
    studio_kit::paint_text_in_rect(painter, toolkit::translate_rect(box, {0.0f, 1.2f}), label, font, kTitleShadow);
    studio_kit::paint_text_in_rect(painter, box, label, font, kTitleInk);
}

}  // namespace

UiActions meter_column(toolkit::Ui& ui, const StudioView& view, PageState& page) {
    UiActions actions;
    const MeterColumnLayout layout = meter_column_layout(ui.max_rect());
    // The panel must be painted before the parts, which all lie on top of it.
    studio_kit::paint_inset_panel(ui.ctx(), ui.painter(), layout.column, kPanel, 1);

    const LoudnessReadings readings = loudness_readings(view);
    paint_title(ui, layout, std::string(translate_app_text(view.language, loudness_source_label(readings.source))));
    paint_inset_frame(ui.painter(), layout.trace_frame(), meter_colour::kFrameTint);

    // Decided once, so that the readout and the trace offer the level targets under the same
    // condition.
    const bool adjustable = can_adjust_level(view);
    loudness_readout(ui, layout.loudness_row(), view, readings, adjustable, actions);
    true_peak_readout(ui, layout.true_peak_row(), view, readings.true_peak);
    loudness_trace(ui, layout, view, readings, adjustable, actions);
    meter_bridge(ui, layout, view);

    // Too small a housing has no screen: the column then ends without a field section.
    const std::optional<Rect> screen = paint_field_housing(ui.ctx(), kHousing, ui.painter(), layout.field());
    if (screen) field_section(ui, *screen, view, page);
    return actions;
}

}  // namespace veltrane
