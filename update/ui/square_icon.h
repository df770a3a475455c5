#pragma once
// A kit icon centred in a square of its own in a region's flow. UI thread.
#include "toolkit/color.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::update {

// Allocates a `side` × `side` square in the region and draws the icon centred in it in the colour.
void draw_square_icon(toolkit::Ui& region, ui_kit::IconId icon, float side, toolkit::Color32 colour);

}  // namespace veltrane::update
