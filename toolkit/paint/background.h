#pragma once
// The opaque ground a frame is drawn on by a renderer that keeps its last frame and never clears.

#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "toolkit/paint/layers.h"

namespace veltrane::toolkit {

// A rectangle of the colour, made opaque, a point past every edge of a frame of `size` points, in the
// background layer: put first in drawing order, it leaves no pixel of the frame translucent.
LayerShapes opaque_background(Vec2 size, Color32 colour);

}  // namespace veltrane::toolkit
