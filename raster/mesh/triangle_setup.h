#pragma once
// Triangle set-up: one triangle becomes a pixel box, three fixed-point edge functions with their
// fill-rule biases, the reciprocal of twice its area and, on request, attribute planes. Coverage is
// decided in integers on a sub-pixel grid, with pixel centres at half-pixel positions; a centre exactly on
// an edge shared by two triangles belongs to exactly one of them. Nothing here allocates.

#include <array>
#include <cstdint>
#include <optional>

#include <emmintrin.h>

#include "raster/input/frame_input.h"

namespace veltrane::raster {

// Fixed-point units per pixel: Fine 256 (8 sub-pixel bits), Coarse 4 (2 sub-pixel bits) for meshes too
// large for the fine grid.
enum class EdgePrecision : std::uint8_t { Fine, Coarse };

constexpr int subpixel_bits(EdgePrecision precision) { return precision == EdgePrecision::Fine ? 8 : 2; }

// Whole pixels of a clip: x0, y0 the first column and row inside, x1, y1 the first outside.
struct PixelRect {
    std::uint64_t x0 = 0;
    std::uint64_t y0 = 0;
    std::uint64_t x1 = 0;
    std::uint64_t y1 = 0;
};

// A vertex position in fixed-point units.
struct FixedPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// The value of one edge at the centre of the box's first pixel, and its change per pixel and per row.
struct EdgeFunction {
    std::int64_t x_step = 0;
    std::int64_t y_step = 0;
    std::int64_t value = 0;
};

// Edge k lies opposite vertex k: edge 0 runs from vertex 1 to 2, edge 1 from 2 to 0, edge 2 from 0 to 1.
// A pixel is covered when value + bias >= 0 for all three.
struct TriangleEdges {
    std::array<EdgeFunction, 3> functions;
    std::array<std::int8_t, 3> biases{};  // 0 for an inclusive edge, -1 for an exclusive one
};

struct EdgeSetup {
    // Pixel box: first column and row, one past the last column and row.
    std::int64_t xs = 0;
    std::int64_t ys = 0;
    std::int64_t xe = 0;
    std::int64_t ye = 0;
    float r = 0.0f;  // 1 / (twice the area)
    TriangleEdges edges;
    // 1 when the centres of the box's first column (row) lie left of (above) every vertex, so that it holds
    // no covered pixel, else 0. The box reaches half a pixel past the vertices, so this is the usual case
    // and never holds for a second column or row. Left at 0, the walk still finds the same pixels.
    std::uint8_t outside_columns = 0;
    std::uint8_t outside_rows = 0;
};

// Up to four f32 lanes of one attribute (a colour, or u and v).
using Lanes = std::array<float, 4>;

// An attribute at the centre of the box's first pixel, and its change per pixel and per row.
struct AttributePlane {
    Lanes value{};
    Lanes x_step{};
    Lanes y_step{};
};

// How far a vertex reaches in fixed point: Small within ±2^28 units on both axes, which lets a triangle of
// three such vertices be set up in plain 64-bit arithmetic; Invalid when a coordinate is not finite or
// beyond 2^52 units.
enum class Reach : std::uint8_t { Small, Large, Invalid };

struct FixedVertex {
    FixedPoint point;  // each coordinate times the pixel size, truncated towards zero
    Reach reach = Reach::Invalid;
};

// A position in target pixels in fixed point. A mesh converts each of its vertices once, however many
// triangles share it.
template <EdgePrecision precision>
FixedVertex to_fixed(Vec2 position);

extern template FixedVertex to_fixed<EdgePrecision::Fine>(Vec2);
extern template FixedVertex to_fixed<EdgePrecision::Coarse>(Vec2);

// Positions are in target pixels with any offset already applied. Absent when the triangle draws nothing:
// a non-finite coordinate or one beyond 2^52 fixed-point units, the other orientation or an area below one
// fixed-point unit squared, an empty box within the clip, or an edge outside the signed 64-bit range.
template <EdgePrecision precision>
std::optional<EdgeSetup> setup_triangle(const std::array<Vec2, 3>& positions, const PixelRect& clip);

// The same from vertices already in fixed point at this precision; inline, in fixed_triangle_setup.h.
template <EdgePrecision precision>
std::optional<EdgeSetup> setup_fixed_triangle(const std::array<FixedVertex, 3>& vertices, const PixelRect& clip);

extern template std::optional<EdgeSetup> setup_triangle<EdgePrecision::Fine>(const std::array<Vec2, 3>&,
                                                                             const PixelRect&);
extern template std::optional<EdgeSetup> setup_triangle<EdgePrecision::Coarse>(const std::array<Vec2, 3>&,
                                                                               const PixelRect&);

// The edges of the fixed-point triangle, with values at the fixed-point centre (px, py) of the box's first
// pixel, for a box of width × height pixels of pixel_size units each. Absent when a step, the value, or the
// extreme the edge reaches over the box and one step beyond it (less one for the bias) leaves the signed
// 64-bit range.
std::optional<TriangleEdges> setup_edges(const std::array<FixedPoint, 3>& vertices, std::int64_t px, std::int64_t py,
                                         std::int64_t pixel_size, std::int64_t width, std::int64_t height);

// The plane of an attribute with the given values at vertices 0, 1 and 2, from barycentric weights in f32.
// Always inline, as the set-up is: a filler calls it for every triangle.
[[gnu::always_inline]] inline AttributePlane setup_planes(const std::array<EdgeFunction, 3>& edges,
                                                           const std::array<Lanes, 3>& at_vertices, float r) {
    // Four lanes at a time, with each lane's products and sums in the order of
    // (w0 × a0 + w1 × a1) + w2 × a2, so the bits are those of lane-by-lane arithmetic.
    const __m128 a0 = _mm_loadu_ps(at_vertices[0].data());
    const __m128 a1 = _mm_loadu_ps(at_vertices[1].data());
    const __m128 a2 = _mm_loadu_ps(at_vertices[2].data());
    const auto interpolate = [&](std::int64_t e0, std::int64_t e1) {
        const float w0 = static_cast<float>(e0) * r;
        const float w1 = static_cast<float>(e1) * r;
        const float w2 = (1.0f - w0) - w1;
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(w0), a0), _mm_mul_ps(_mm_set1_ps(w1), a1)),
                          _mm_mul_ps(_mm_set1_ps(w2), a2));
    };
    // The set-up keeps value + step inside the signed 64-bit range, for x and for y.
    const EdgeFunction& e0 = edges[0];
    const EdgeFunction& e1 = edges[1];
    const __m128 value = interpolate(e0.value, e1.value);
    const __m128 next_x = interpolate(e0.value + e0.x_step, e1.value + e1.x_step);
    const __m128 next_y = interpolate(e0.value + e0.y_step, e1.value + e1.y_step);
    AttributePlane plane;
    _mm_storeu_ps(plane.value.data(), value);
    _mm_storeu_ps(plane.x_step.data(), _mm_sub_ps(next_x, value));
    _mm_storeu_ps(plane.y_step.data(), _mm_sub_ps(next_y, value));
    return plane;
}


}  // namespace veltrane::raster
