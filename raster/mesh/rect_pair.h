#pragma once
// Whether two consecutive triangles of one colour tile their box as one axis-aligned rectangle with an
// axis-aligned texture mapping, so the rectangle fast path can draw both at once.

#include <array>

#include "raster/base/pixel.h"
#include "raster/input/frame_input.h"
#include "raster/mesh/triangle_record.h"

namespace veltrane::raster {

// A vertex as the test sees it: position with the mesh offset added, texture coordinate, colour.
struct RectVertex {
    Vec2 pos;
    Vec2 uv;
    Pixel colour = 0;
};

// box is the first triangle's (finite, min < max on both axes). Texture coordinates must grow towards the
// right and bottom edges; a mirrored mapping is not a rectangle here. Vertex order and winding are free.
bool is_rect_pair(const Bounds& box, const std::array<RectVertex, 3>& first, const std::array<RectVertex, 3>& second);

}  // namespace veltrane::raster
