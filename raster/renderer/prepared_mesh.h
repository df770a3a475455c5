#pragma once
// A toolkit mesh copied into physical pixels, in the renderer's byte order, with every triangle in one
// winding, so equal drawings give equal copies.

#include <cstdint>
#include <vector>

#include "raster/input/frame_input.h"

namespace veltrane::raster {

struct PreparedMesh {
    TextureId texture_id;
    std::vector<std::uint32_t> indices;  // three per triangle
    std::vector<Vertex> vertices;        // positions in physical pixels
};

// The box a caller passes in before the first mesh: nothing inside it yet.
inline constexpr Vec2 empty_box_min{3.4028235e38f, 3.4028235e38f};
inline constexpr Vec2 empty_box_max{-3.4028235e38f, -3.4028235e38f};

// Scales positions by pixels_per_point, exchanges colour bytes 0 and 2 when swap_red_blue is set, widens
// the box by every position (a NaN component takes no part) and orders each triangle so that
// a.x × b.y >= b.x × a.y with a = p1 - p0, b = p2 - p0. The indices must come in threes and name existing
// vertices.
PreparedMesh prepare_mesh(const Mesh& mesh, bool swap_red_blue, float pixels_per_point, Vec2& box_min,
                          Vec2& box_max);

// The same, into `prepared`, whose lists keep their room: an unchanged mesh prepared again each frame
// then neither allocates nor touches fresh pages.
void prepare_mesh_into(const Mesh& mesh, bool swap_red_blue, float pixels_per_point, Vec2& box_min, Vec2& box_max,
                       PreparedMesh& prepared);

}  // namespace veltrane::raster
