#pragma once
// Triangle set-up: one triangle becomes a pixel box, three fixed-point edge functions with their
// fill-rule biases, the reciprocal of twice its area and, on request, attribute planes. Coverage is
// decided in integers on a sub-pixel grid, with pixel centres at half-pixel positions; a centre exactly on
// an edge shared by two triangles belongs to exactly one of them. Nothing here allocates.

#include <array>
#include <cstdint>
#include <optional>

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
AttributePlane setup_planes(const std::array<EdgeFunction, 3>& edges, const std::array<Lanes, 3>& at_vertices, float r);

}  // namespace veltrane::raster
