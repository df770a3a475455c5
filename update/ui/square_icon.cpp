/*
 * Paints a kit icon into the rectangle that the region hands out, so the space must be allocated
 * first.
 */
#include "update/ui/square_icon.h"

#include "ui_kit/icons/paint_icon.h"

namespace veltrane::update {

void draw_square_icon(toolkit::Ui& region, ui_kit::IconId icon, float side, toolkit::Color32 colour) {
    const toolkit::Rect square = region.allocate_space({side, side});
    ui_kit::paint_icon(icon, region.painter(), square, colour);
}

}  // namespace veltrane::update
