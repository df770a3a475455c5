#include "ui_kit/icons/icon_pen.h"

#include <algorithm>
#include <cmath>

namespace veltrane::ui_kit {

IconPen icon_pen_for_rect(const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::Color32 colour) {
    const float width = rect.width();
    const float height = rect.height();
    // A width that is not a number leaves the height; a height that is not a number leaves no side.
    const float side = std::isnan(width) || std::isnan(height) ? height : std::min(width, height);
    IconPen pen;
    pen.stroke_colour = colour;
    pen.fill_colour = colour;
    if (!(side > 0.0f) || !std::isfinite(side)) return pen;
    pen.origin_x = (rect.min.x + rect.max.x) / 2.0f - side / 2.0f;
    pen.origin_y = (rect.min.y + rect.max.y) / 2.0f - side / 2.0f;
    pen.scale = side / kIconGrid;
    pen.stroke_width = pen.scale * kIconStrokeUnits;
    // An edge that is not finite (the other side infinite or not a number) leaves no place to draw at.
    if (std::isfinite(pen.origin_x) && std::isfinite(pen.origin_y)) pen.painter = &painter;
    return pen;
}

}  // namespace veltrane::ui_kit
