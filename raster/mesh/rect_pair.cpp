/*
 * Decides whether two triangles together make an axis-aligned rectangle of one colour with the
 * texture running straight across it. The first triangle fixes the texture range and the colour,
 * and both are then reduced to four-bit masks of the box corners they touch. A vertex that fails a
 * test ends the check with false; otherwise the two masks decide.
 */
#include "raster/mesh/rect_pair.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace veltrane::raster {
namespace {

struct Mapping {
    float u_lo;
    float u_hi;
    float v_lo;
    float v_hi;
};

// The corner of the box the vertex sits on (bit 1: bottom, bit 0: right), when it sits on one with the
// mapping's texture coordinate there and the pair's colour.
std::optional<unsigned> corner_of(const RectVertex& vertex, const Bounds& box, const Mapping& mapping, Pixel colour) {
    const Vec2 p = vertex.pos;
    if ((p.x != box.min_x && p.x != box.max_x) || (p.y != box.min_y && p.y != box.max_y)) return std::nullopt;
    const bool right = p.x == box.max_x;
    const bool bottom = p.y == box.max_y;
    // The low coordinate must sit on the left, and below on the top, so a mirrored texture is
    // refused.
    if (vertex.uv.x != (right ? mapping.u_hi : mapping.u_lo)) return std::nullopt;
    if (vertex.uv.y != (bottom ? mapping.v_hi : mapping.v_lo)) return std::nullopt;
    if (vertex.colour != colour) return std::nullopt;
    return 2u * bottom + right;
}

std::optional<unsigned> corner_mask(const std::array<RectVertex, 3>& triangle, const Bounds& box,
                                    const Mapping& mapping, Pixel colour) {
    unsigned mask = 0;
    for (const RectVertex& vertex : triangle) {
        const std::optional<unsigned> corner = corner_of(vertex, box, mapping, colour);
        if (!corner) return std::nullopt;
        // Two vertices on one corner set the same bit, leaving fewer than three for the count in
        // is_rect_pair.
        mask |= 1u << *corner;
    }
    return mask;
}

}  // namespace

bool is_rect_pair(const Bounds& box, const std::array<RectVertex, 3>& first, const std::array<RectVertex, 3>& second) {
    const auto [u_lo, u_hi] = std::minmax({first[0].uv.x, first[1].uv.x, first[2].uv.x});
    const auto [v_lo, v_hi] = std::minmax({first[0].uv.y, first[1].uv.y, first[2].uv.y});
    const Mapping mapping{u_lo, u_hi, v_lo, v_hi};
    const Pixel colour = first[0].colour;
    const std::optional<unsigned> a = corner_mask(first, box, mapping, colour);
    if (!a) return false;
    const std::optional<unsigned> b = corner_mask(second, box, mapping, colour);
    if (!b) return false;
    // Corners 0, 1, 3 give 1011 and 0, 2, 3 give 1101, sharing 1001, a diagonal; sharing a side,
    // such as 0011, would mean the triangles overlap.
    const unsigned shared = *a & *b;
    return std::popcount(*a) == 3 && std::popcount(*b) == 3 && (*a | *b) == 0xfu &&
           (shared == 0b1001u || shared == 0b0110u);
}

}  // namespace veltrane::raster
