#pragma once
// The pen of one icon: the 20 × 20 unit design grid fitted into the largest square centred in the caller's
// rectangle, with the one stroke every icon shares (1.42 units) in the caller's colour. Built per call and
// never kept; sizes are in points (the painter's units), grid positions in units with y downward.

#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "toolkit/paint/painter.h"

namespace veltrane::ui_kit {

inline constexpr float kIconGrid = 20.0f;         // units across the design square
inline constexpr float kIconStrokeUnits = 1.42f;  // the pen's width in units

struct IconPen {
    const toolkit::Painter* painter = nullptr;  // none when the rectangle had no usable square
    float origin_x = 0.0f;                      // top-left corner of the icon square
    float origin_y = 0.0f;
    float stroke_width = 0.0f;  // side / 20 × 1.42
    toolkit::Color32 stroke_colour;
    float scale = 0.0f;            // points per unit: side / 20
    toolkit::Color32 fill_colour;  // the same colour as the stroke

    // A grid point in points.
    toolkit::Vec2 map(toolkit::Vec2 grid) const { return {origin_x + grid.x * scale, origin_y + grid.y * scale}; }
};

// The pen for the largest square centred in `rect` (side: the smaller of width and height; the height when
// the width is not a number). A side that is not a positive finite number (a positive subnormal counts)
// gives a pen without a painter, which draws nothing; so does a square whose corner is not finite.
IconPen icon_pen_for_rect(const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::Color32 colour);

}  // namespace veltrane::ui_kit
