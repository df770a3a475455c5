#pragma once
// A toolkit mesh copied into physical pixels, in the renderer's byte order, with every triangle in one
// winding, so equal drawings give equal copies.

#include <cstdint>
#include <vector>

#include "raster/input/frame_input.h"

namespace veltrane::raster {

// The box a caller passes in before the first mesh: nothing inside it yet.
inline constexpr Vec2 empty_box_min{3.4028235e38f, 3.4028235e38f};
inline constexpr Vec2 empty_box_max{-3.4028235e38f, -3.4028235e38f};

struct PreparedMesh {
    TextureId texture_id;
    std::vector<std::uint32_t> indices;  // three per triangle
    std::vector<Vertex> vertices;        // positions in physical pixels
    // What preparing found out, kept so that an unchanged mesh need not work it out again.
    Vec2 box_min = empty_box_min;  // the box of the positions
    Vec2 box_max = empty_box_max;
    bool winding_kept = false;     // no triangle was reordered: the indices are the source's
    std::vector<std::uint32_t> source_indices;  // the source's indices, kept only when some were reordered
};

// Scales positions by pixels_per_point, exchanges colour bytes 0 and 2 when swap_red_blue is set, widens
// the box by every position (a NaN component takes no part) and orders each triangle so that
// a.x × b.y >= b.x × a.y with a = p1 - p0, b = p2 - p0. The indices must come in threes and name existing
// vertices.
PreparedMesh prepare_mesh(const Mesh& mesh, bool swap_red_blue, float pixels_per_point, Vec2& box_min,
                          Vec2& box_max);

// Whether `mesh` is the mesh `prepared` was made from, as far as preparing can tell: true only when
// preparing it would give exactly `prepared`, bit for bit, found without writing a copy, so an unchanged
// mesh costs one read of both and its box is the one `prepared` keeps. Indices that differ from the source's
// answer false even where preparing would reorder them to the same copy (a triangle given in the other
// winding); the caller then prepares and compares in full.
bool prepares_to(const Mesh& mesh, bool swap_red_blue, float pixels_per_point, const PreparedMesh& prepared);

// One of `parts` equal parts of that reading (part < parts), so that threads can share a large mesh: the
// mesh prepares to `prepared` exactly when every part answers true.
bool prepares_to_in_part(const Mesh& mesh, bool swap_red_blue, float pixels_per_point, const PreparedMesh& prepared,
                         std::size_t part, std::size_t parts);

}  // namespace veltrane::raster
