#pragma once
// The kit's pictograms: vector shapes in the colour of the text or control that carries them. `paint_icon`
// fits the icon's 20-unit design square into the largest square centred in `rect` and draws it with the
// shared pen (see icon_pen.h) in `colour` (premultiplied), on the painter's layer and under its clip.
// A rectangle without a usable square, an id without a design yet, or a byte above 229 draws nothing.
// Keeps no state; runs on the UI thread.

#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "toolkit/paint/painter.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::ui_kit {

void paint_icon(IconId icon, const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::Color32 colour);

}  // namespace veltrane::ui_kit
