/*
 * Draws the stereo field into the housing's screen and makes the whole screen a toggle.
 * field_section first registers the click area and settles the tooltip and the tab change, then
 * asks field_screen_layout for positions and paints from top to bottom: phase display, channel
 * letters, correlation strip, label and value. One correlation source, read at the start, feeds
 * the tooltip, the strip and the number, so the three agree within a frame.
 */
#include "app/views/meters/field_section.h"

#include <algorithm>
#include <string>

#include "app/state/stage_tab_state.h"
#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/meter_pieces.h"
#include "app/views/common/styled_label_font.h"
#include "app/views/meters/meter_colours.h"
#include "app/views/meters/meter_readings.h"
#include "app/views/meters/meter_widgets.h"
#include "app/views/meters/phase_display.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/text_in_rect.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/text_painting.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;

constexpr Color32 kRing = Color32::from_rgb(0x95, 0xBC, 0xB3);
constexpr Color32 kPhaseGuide = Color32::from_rgb(0x42, 0x50, 0x53);
constexpr float kTallScreen = 110.0f;
constexpr int kStripTicks = 40;

// Painted after the phase display so that the letters lie on top of it, 0.426 of its width to
// either side of the centre.
void paint_channel_letters(toolkit::Ui& ui, const Rect& phase, const StudioView& view) {
    const float centre = toolkit::rect_center(phase).x;
    const float reach = 0.426f * phase.width();
    for (const auto& [letter, x] : {std::pair{"L", centre - reach}, std::pair{"R", centre + reach}})
        ui_kit::paint_text(ui.painter(), {x, phase.min.y + 7.0f}, toolkit::Align2::center_center(),
                           std::string(translate_app_text(view.language, letter)),
                           {10.0f, toolkit::proportional_family()}, meter_colour::kMuted);
}

void paint_correlation_strip(const toolkit::Painter& painter, float left, float right, float y, const CorrelationSource& source,
                 Color32 value_colour) {
    // Maps a correlation of -1 to 1 linearly onto left to right: with the strip from 100 to 200,
    // 0.5 lands at 175.
    const auto x_of = [&](float k) { return left + (right - left) * (k / 2 + 0.5f); };
    for (int t = 0; t <= kStripTicks; ++t) {
        // 41 ticks in steps of 0.05; every tenth one is long and brighter, at -1, -0.5, 0, 0.5 and
        // 1. Zero itself takes the positive colour.
        const float k = static_cast<float>(t) / 20.0f - 1.0f;
        const bool major = t % 10 == 0;
        const float half = major ? 3.5f : 2.0f;
        const Color32 colour = studio_kit::scale_colour(k < 0.0f ? meter_colour::kHot : meter_colour::kTeal,
                                                        major ? 0.72f : 0.29f);
        painter.line_segment({x_of(k), y - half}, {x_of(k), y + half}, Stroke{1.0f, colour});
    }
    // Without a valid reading the bare scale stays, with no bar or needle.
    if (!source.valid) return;
    const float x = x_of(std::clamp(source.correlation, -1.0f, 1.0f));
    const float centre = x_of(0.0f);
    // The bar grows from zero towards the needle; min and max keep its ends in left-to-right order
    // for negative values as well.
    painter.line_segment({std::min(x, centre), y}, {std::max(x, centre), y},
                         Stroke{2.0f, studio_kit::scale_colour(value_colour, 0.75f)});
    painter.line_segment({x, y - 4.5f}, {x, y + 4.5f}, Stroke{2.1f, value_colour});
}

}  // namespace

// Works from the bottom up: the text row, the strip 7 points above it, then the phase display in
// what remains. A 200 × 150 screen at the origin puts the row at 129, the strip at 122 and a 194 ×
// 106.7 phase display centred at (100, 57.5).
FieldScreenLayout field_screen_layout(const Rect& screen) {
    FieldScreenLayout l;
    l.strip_y = screen.max.y - (screen.height() > kTallScreen ? 21.0f : 18.0f);
    l.correlation_y = l.strip_y - 7.0f;
    const Rect area{{screen.min.x + 3.0f, screen.min.y + 3.0f}, {screen.max.x - 3.0f, l.correlation_y - 10.0f}};
    // The area's height is negative on a very low screen, so the height is held at 1 or more. The
    // width is then at most 2.5 times the height, which keeps a wide, low screen from stretching
    // the display.
    const float height = std::max(std::min(area.height(), 0.55f * area.width()), 1.0f);
    const float width = std::min(area.width(), 2.5f * height);
    const toolkit::Vec2 centre = toolkit::rect_center(area);
    l.phase = {{centre.x - width / 2, centre.y - height / 2}, {centre.x + width / 2, centre.y + height / 2}};
    return l;
}

void field_section(toolkit::Ui& ui, const Rect& screen, const StudioView& view, PageState& page) {
    const auto tr = [&](std::string_view key) { return translate_app_text(view.language, key); };
    const CorrelationSource source = correlation_source(view);
    const std::string value = source.valid ? format_decimal(view.language, source.correlation, 2) : "\u2014";

    const toolkit::Response toggle =
        ui.interact(toolkit::expand_rect(screen, 5.0f), ui.id().child("field-mode"), toolkit::Sense::clicks());
    // Read before the click is handled, so the tooltip and the switch below both start from the
    // tab that was selected when the call began.
    const bool showing_field = page.stage_tabs.selected == kImageTab;
    const Color32 ring = highlighted(toggle) ? meter_colour::kTeal : kRing;
    paint_focus_ring(ui.painter(), toolkit::expand_rect(screen, 4.0f), toggle, meter_colour::kTeal);
    explain_area(ui, toggle,
                 joined({tr(source.label), "   \u00B7   ", tr("Correlation"), "   ", value, "\n",
                         tr(showing_field ? "Spectrum" : "Show stereo field")}),
                 true);
    // From the image tab a click goes to the overview; from any other tab it goes to the image
    // tab.
    if (toggle.clicked) {
        page.comparison_shown = false;
        page.stage_tabs.selected = showing_field ? kOverviewTab : kImageTab;
    }

    const FieldScreenLayout layout = field_screen_layout(screen);
    paint_phase_display(ui.ctx(), ui.id().child("phase.guides"), ui.painter(), layout.phase, phase_meter_state(ui, view),
                        kPhaseGuide, meter_colour::kLight, {meter_colour::kTeal, meter_colour::kViolet, meter_colour::kHot});
    paint_channel_letters(ui, layout.phase, view);

    const float left = screen.min.x + 4.0f;
    const float right = screen.max.x - 4.0f;
    // Taken from the sign even without a valid source; in that case the strip returns before using
    // it and the number is painted muted.
    const Color32 value_colour = source.correlation < 0.0f ? meter_colour::kHot : meter_colour::kTeal;
    const toolkit::Painter painter = ui.painter();
    paint_correlation_strip(painter, left, right, layout.correlation_y, source, value_colour);

    const std::string label(tr("Correlation"));
    toolkit::FontId font = styled_label_font(ui.ctx(), "barlow", label, 14.0f, true);
    font.size = std::min(font.size, screen.height() < kTallScreen ? 12.0f : 13.0f);
    const float label_width = ui_kit::measure_text(painter, label, font);
    // The label's box ends at least 41 points before the right margin, which leaves that room for
    // the value. It shares the highlight colour, so hovering lights the label.
    studio_kit::paint_text_in_rect(
        painter, {{left, layout.strip_y}, {std::min(right - 41.0f, left + label_width + 0.5f), screen.max.y}}, label,
        font, ring);
    ui_kit::paint_text(painter, {right, (layout.strip_y + screen.max.y) / 2}, toolkit::Align2::right_center(), value,
                       {13.0f, toolkit::monospace_family()}, source.valid ? value_colour : meter_colour::kMuted);
}

}  // namespace veltrane
