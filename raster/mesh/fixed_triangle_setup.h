#pragma once
// The set-up of a triangle whose vertices are already in fixed point, inline so that a span filler takes
// it into its own body: a mesh sets up thousands of small triangles a frame, and handing each set-up back
// through memory costs as much as working it out.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "raster/mesh/triangle_setup.h"

namespace veltrane::raster {
namespace detail {

// Fixed-point coordinates within ±2^28 keep every number of the set-up inside 62 bits, with S <= 2^8 and
// a box that cannot reach more than S past the coordinates: differences are below 2^29, so twice the
// area is below 2^59; the steps are below 2^37; the centre of the box's first pixel lies within S of
// them, so a value is below 2 × 2^30 × 2^29 = 2^60; a step times the box's width or height is below
// 2^29 × (2^29 + 2S); the extremes of an edge over the box stay below 2^61 + 1. Such a triangle is set
// up in plain 64-bit arithmetic with no overflow checks, and gets the same numbers as the checked path.
inline constexpr double small_coordinate_limit = 268435456.0;  // 2^28

// y grows downwards: an edge running down, or running left along a row, includes the centres on it.
inline std::int8_t fill_rule_bias(FixedPoint a, FixedPoint b) {
    const bool inclusive = b.y > a.y || (b.y == a.y && b.x < a.x);
    return inclusive ? 0 : -1;
}

inline std::int64_t clamp_to(std::int64_t v, std::uint64_t lo, std::uint64_t hi) {
    const auto to_signed = [](std::uint64_t u) {
        return static_cast<std::int64_t>(std::min<std::uint64_t>(u, std::numeric_limits<std::int64_t>::max()));
    };
    return std::min(std::max(v, to_signed(lo)), to_signed(hi));
}

// 1 / (twice the signed area), computed in Int; absent unless the area is at least 1 (the accepted
// orientation) and its reciprocal in f32 is finite and not zero.
template <typename Int>
inline std::optional<float> reciprocal_of_twice_area(const std::array<FixedPoint, 3>& v) {
    const Int area =
        (Int{v[1].x} - v[0].x) * (Int{v[2].y} - v[0].y) - (Int{v[1].y} - v[0].y) * (Int{v[2].x} - v[0].x);
    if (area < 1) return std::nullopt;
    const float r = 1.0f / static_cast<float>(area);
    if (std::isinf(r) || r == 0.0f) return std::nullopt;
    return r;
}

// The edges of a triangle whose coordinates are within the small limit, as setup_edges finds them.
inline TriangleEdges small_triangle_edges(const std::array<FixedPoint, 3>& vertices, std::int64_t px,
                                          std::int64_t py, std::int64_t pixel_size) {
    TriangleEdges edges;
    for (int k = 0; k < 3; ++k) {
        const FixedPoint a = vertices[(k + 1) % 3];
        const FixedPoint b = vertices[(k + 2) % 3];
        const std::int64_t dy = a.y - b.y;
        const std::int64_t dx = b.x - a.x;
        edges.functions[k] = {pixel_size * dy, pixel_size * dx, (px - a.x) * dy + (py - a.y) * dx};
        edges.biases[k] = fill_rule_bias(a, b);
    }
    return edges;
}

}  // namespace detail

// Always inline: a filler compiled for another instruction level would otherwise call it, and hand the
// set-up back through memory, for every triangle.
template <EdgePrecision precision>
[[gnu::always_inline]] inline std::optional<EdgeSetup> setup_fixed_triangle(const std::array<FixedVertex, 3>& fixed,
                                                                           const PixelRect& clip) {
    constexpr int shift = subpixel_bits(precision);
    constexpr std::int64_t pixel_size = std::int64_t{1} << shift;
    constexpr std::int64_t half_pixel = pixel_size / 2;

    for (const FixedVertex& vertex : fixed) {
        if (vertex.reach == Reach::Invalid) return std::nullopt;
    }
    const bool small = fixed[0].reach == Reach::Small && fixed[1].reach == Reach::Small &&
                       fixed[2].reach == Reach::Small;
    const std::array<FixedPoint, 3> vertices{fixed[0].point, fixed[1].point, fixed[2].point};
    // Each coordinate is at most 2^52, so the area's products stay far inside 128 bits.
    const std::optional<float> r = small ? detail::reciprocal_of_twice_area<std::int64_t>(vertices)
                                         : detail::reciprocal_of_twice_area<__int128>(vertices);
    if (!r) return std::nullopt;

    const std::int64_t min_x = std::min(std::min(vertices[0].x, vertices[1].x), vertices[2].x);
    const std::int64_t max_x = std::max(std::max(vertices[0].x, vertices[1].x), vertices[2].x);
    const std::int64_t min_y = std::min(std::min(vertices[0].y, vertices[1].y), vertices[2].y);
    const std::int64_t max_y = std::max(std::max(vertices[0].y, vertices[1].y), vertices[2].y);
    const std::int64_t xs = detail::clamp_to((min_x - half_pixel) >> shift, clip.x0, clip.x1);
    const std::int64_t xe = detail::clamp_to((max_x + half_pixel) >> shift, clip.x0, clip.x1);
    const std::int64_t ys = detail::clamp_to((min_y - half_pixel) >> shift, clip.y0, clip.y1);
    const std::int64_t ye = detail::clamp_to((max_y + half_pixel) >> shift, clip.y0, clip.y1);
    if (xe - xs <= 0 || ye - ys <= 0) return std::nullopt;

    // The box ends at most one pixel past a coordinate of at most 2^52 units, so these products fit.
    const std::int64_t px = xs * pixel_size + half_pixel;
    const std::int64_t py = ys * pixel_size + half_pixel;
    const std::uint8_t outside_columns = px < min_x;
    const std::uint8_t outside_rows = py < min_y;
    if (small) {
        return EdgeSetup{xs, ys, xe, ye, *r, detail::small_triangle_edges(vertices, px, py, pixel_size),
                         outside_columns, outside_rows};
    }
    const std::optional<TriangleEdges> edges = setup_edges(vertices, px, py, pixel_size, xe - xs, ye - ys);
    if (!edges) return std::nullopt;
    return EdgeSetup{xs, ys, xe, ye, *r, *edges, outside_columns, outside_rows};
}

}  // namespace veltrane::raster
