#pragma once
// A knob cap: four soft shadow discs, a dark base disc, the style's shaded cap image and the style's pointer.
// The cap image is drawn at the level of its texture print that suits the drawn size.

#include <cstdint>

#include "toolkit/color.h"
#include "toolkit/context.h"
#include "toolkit/paint/painter.h"

namespace veltrane::studio_kit {

// The unit direction of a normalised value's angle, (1.5 · value − 1.25) · π with y pointing down: 0 at the
// lower left, 0.5 straight up, 1 at the lower right.
toolkit::Vec2 knob_direction(float value);
float knob_angle(float value);

// The cap of style 0 … 15 with radius `radius` (points) at `centre`. `direction` is the pointer's unit vector;
// (0, 0) draws no pointer (nor does style 9). `colour` is used only by style 6's inner dot.
void paint_knob_cap(toolkit::Context& ctx, const toolkit::Painter& painter, toolkit::Vec2 centre, float radius,
                    uint8_t style, toolkit::Vec2 direction, toolkit::Color32 colour);

}  // namespace veltrane::studio_kit
