#pragma once
// The page layers of the stage plate, each painted between the plate's base fill and its sheen. Shared by
// the plate's files only.

#include <string>

#include "app/state/studio_view.h"
#include "app/views/common/controls/stage_layout.h"
#include "app/views/common/controls/stage_style.h"
#include "toolkit/context.h"
#include "toolkit/paint/painter.h"

namespace veltrane {

struct PlateCanvas {
    toolkit::Context& ctx;
    toolkit::Painter painter;  // clipped to the plate
    const StudioView& view;
    const StageLayout& layout;
    const StageStyle& style;
};

// The readout of a gain reduction: the negated level with one decimal, a space and the translated "dB".
std::string plate_reduction_text(ui_kit::LanguageCode language, float gain_reduction_db);

void paint_tone_layer(const PlateCanvas& canvas);
void paint_contour_layer(const PlateCanvas& canvas);
void paint_colour_layer(const PlateCanvas& canvas);
void paint_image_layer(const PlateCanvas& canvas);
void paint_dynamics_layer(const PlateCanvas& canvas);
void paint_limit_layer(const PlateCanvas& canvas);
void paint_overview_layer(const PlateCanvas& canvas);

}  // namespace veltrane
