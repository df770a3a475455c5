#pragma once
// What the mesh rasteriser knows of one triangle when it hands it to a span filler or a rectangle fill.

#include <array>

#include "raster/base/pixel.h"
#include "raster/input/frame_input.h"
#include "raster/mesh/triangle_setup.h"

namespace veltrane::raster {

struct Bounds {
    float min_x = 0.0f;
    float min_y = 0.0f;
    float max_x = 0.0f;
    float max_y = 0.0f;
};

struct TriangleRecord {
    PixelRect clip_px;                        // the whole pixels of the clip
    std::array<Lanes, 3> vertex_colours_f{};  // byte / 255, in byte order
    Lanes texel_f{};                          // set when one texel serves the whole triangle
    Lanes flat_colour_f{};                    // set when the three colours are equal
    std::array<Vec2, 3> positions;            // offset applied
    std::array<FixedVertex, 3> corners;       // the positions in fixed point, at the precision of the call
    std::array<Vec2, 3> uvs;
    Bounds bounds;
    Pixel texel = 0;
    Pixel flat_colour = 0;
    Pixel product_colour = 0;  // texel × flat colour
};

}  // namespace veltrane::raster
