#pragma once
// Painters that give kit surfaces depth: a rounded rectangle with a vertical two-colour gradient, the
// toolkit's soft shadow when there is something to see, and the light line just inside the top edge of
// raised surfaces.

#include <cstdint>

#include "toolkit/paint/painter.h"

namespace veltrane::ui_kit {

struct GradientColours {
    toolkit::Color32 top;
    toolkit::Color32 bottom;
};

// Nothing for a rect 0.5 points or less wide or high; one plain rounded rectangle when both colours
// are equal; otherwise a mesh of at most 49 rows (arcs of 9 rows, 31 middle rows) with the colour eased
// by smoothstep from top to bottom. Radii are limited to half the short side.
void paint_gradient_rounded_rect(const toolkit::Painter& painter, const toolkit::Rect& rect,
                                 toolkit::CornerRadius radius, GradientColours colours);

// The horizontal inset of one side of a rounded rectangle at a height: dt and db are the distances from
// the top and bottom edges, rt and rb the radii of that side's top and bottom corner.
float corner_inset(float dt, float db, float rt, float rb);

// The toolkit shadow under rect; nothing for a rect 1 point or less wide or high or a transparent shadow.
void paint_shadow(const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::CornerRadius radius,
                  const toolkit::Shadow& shadow);

// A 1-point line one point below the top edge, inset by at least 2 points on each side, in the colour at
// 55 % of its alpha (at least 1). Nothing for a transparent colour, a rect 4 points or less wide or 3
// points or less high, or a line 2 points or less long.
void paint_inner_highlight(const toolkit::Painter& painter, const toolkit::Rect& rect, uint8_t left_inset,
                           uint8_t right_inset, toolkit::Color32 colour);

}  // namespace veltrane::ui_kit
