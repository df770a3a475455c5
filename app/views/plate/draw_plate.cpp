/*
 * Paints the backdrop in a fixed order: body fill, the layer chosen by the layout's tab, a sheen
 * over both, then the optional column highlight. One painter clipped to the plate serves them all,
 * so no layer can spill outside it. The canvas holds references to the caller's view, layout and
 * style and is valid only during the call.
 */
#include "app/views/plate/draw_plate.h"

#include <cmath>

#include "app/text/app_catalog.h"
#include "app/text/studio_numbers.h"
#include "app/views/plate/plate_layers.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "toolkit/ui/ui.h"

namespace veltrane {
namespace {

using studio_kit::GradientStop;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Stroke;

// The channels are premultiplied: a level equal to the alpha gives translucent white, level 0
// gives translucent black.
constexpr Color32 plate_grey(uint8_t level, uint8_t alpha) { return Color32::from_premultiplied(level, level, level, alpha); }

// A tab outside 0 to 5 gets the overview layer.
void paint_page_layer(const PlateCanvas& canvas) {
    switch (canvas.layout.tab) {
        case 0: return paint_tone_layer(canvas);
        case 1: return paint_contour_layer(canvas);
        case 2: return paint_dynamics_layer(canvas);
        case 3: return paint_colour_layer(canvas);
        case 4: return paint_image_layer(canvas);
        case 5: return paint_limit_layer(canvas);
        default: return paint_overview_layer(canvas);
    }
}

}  // namespace

// Reductions come in as positive amounts, so 3.2 is shown as a level of -3.2.
std::string plate_reduction_text(ui_kit::LanguageCode language, float gain_reduction_db) {
    return format_level_db(language, -gain_reduction_db) + " " + std::string(translate_app_text(language, "dB"));
}

void draw_plate(toolkit::Ui& ui, const StudioView& view, const StageLayout& layout, const StageStyle& style,
                const Rect& highlight) {
    const Rect& plate = layout.page;
    if (!studio_kit::drawable_rect(plate)) return;
    const PlateCanvas canvas{ui.ctx(), ui.painter().with_clip_rect(plate), view, layout, style};
    const toolkit::Painter& painter = canvas.painter;

    painter.rect_filled(plate, {}, style.body);
    paint_page_layer(canvas);
    const GradientStop sheen[] = {
        {0.0f, plate_grey(22, 22)}, {0.06f, Color32::transparent()}, {0.89f, Color32::transparent()}, {1.0f, plate_grey(0, 44)}};
    studio_kit::paint_gradient_rect(painter, plate, false, sheen);
    // The half-point offset centres the one-point line within the plate's top row.
    painter.line_segment({plate.min.x, plate.min.y + 0.5f}, {plate.max.x, plate.min.y + 0.5f},
                         Stroke{1.0f, plate_grey(26, 26)});
    // The default empty rect fails this test, which leaves the plate unhighlighted.
    if (studio_kit::drawable_rect(highlight)) {
        painter.rect_filled(highlight, {}, plate_grey(0, 19));
        painter.line_segment({highlight.min.x, plate.min.y}, {highlight.min.x, plate.max.y},
                             Stroke{1.0f, toolkit::scale_colour(style.ink, 0.13f)});
    }
}

}  // namespace veltrane
