#include "raster/mesh/triangle_setup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <emmintrin.h>

namespace veltrane::raster {
namespace {

using Wide = __int128;

constexpr double max_fixed_magnitude = 4503599627370496.0;  // 2^52

bool fits_i64(Wide v) {
    return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
}

// a × b + c × d, or nothing on overflow.
std::optional<Wide> cross_sum(Wide a, Wide b, Wide c, Wide d) {
    Wide ab = 0;
    Wide cd = 0;
    Wide sum = 0;
    if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(c, d, &cd) ||
        __builtin_add_overflow(ab, cd, &sum)) {
        return std::nullopt;
    }
    return sum;
}

// The edge from a to b, and whether every value it takes over the box stays in range.
std::optional<EdgeFunction> setup_edge(FixedPoint a, FixedPoint b, std::int64_t px, std::int64_t py,
                                       std::int64_t pixel_size, std::int64_t width, std::int64_t height) {
    const Wide dy = Wide{a.y} - b.y;  // a.y - b.y
    const Wide dx = Wide{b.x} - a.x;  // b.x - a.x
    Wide x_step = 0;
    Wide y_step = 0;
    if (__builtin_mul_overflow(Wide{pixel_size}, dy, &x_step) ||
        __builtin_mul_overflow(Wide{pixel_size}, dx, &y_step)) {
        return std::nullopt;
    }
    const std::optional<Wide> value = cross_sum(Wide{px} - a.x, dy, Wide{py} - a.y, dx);
    if (!value) return std::nullopt;

    Wide across = 0;
    Wide down = 0;
    if (__builtin_mul_overflow(x_step, Wide{width}, &across) || __builtin_mul_overflow(y_step, Wide{height}, &down)) {
        return std::nullopt;
    }
    Wide lowest = 0;
    Wide highest = 0;
    if (__builtin_add_overflow(*value, std::min<Wide>(0, across), &lowest) ||
        __builtin_add_overflow(lowest, std::min<Wide>(0, down), &lowest) ||
        __builtin_sub_overflow(lowest, Wide{1}, &lowest) ||
        __builtin_add_overflow(*value, std::max<Wide>(0, across), &highest) ||
        __builtin_add_overflow(highest, std::max<Wide>(0, down), &highest)) {
        return std::nullopt;
    }
    if (!fits_i64(x_step) || !fits_i64(y_step) || !fits_i64(*value) || !fits_i64(lowest) || !fits_i64(highest)) {
        return std::nullopt;
    }
    return EdgeFunction{static_cast<std::int64_t>(x_step), static_cast<std::int64_t>(y_step),
                        static_cast<std::int64_t>(*value)};
}

// y grows downwards: an edge running down, or running left along a row, includes the centres on it.
std::int8_t fill_rule_bias(FixedPoint a, FixedPoint b) {
    const bool inclusive = b.y > a.y || (b.y == a.y && b.x < a.x);
    return inclusive ? 0 : -1;
}

std::int64_t clamp_to(std::int64_t v, std::uint64_t lo, std::uint64_t hi) {
    const auto to_signed = [](std::uint64_t u) {
        return static_cast<std::int64_t>(std::min<std::uint64_t>(u, std::numeric_limits<std::int64_t>::max()));
    };
    return std::min(std::max(v, to_signed(lo)), to_signed(hi));
}

// 1 / (twice the signed area), computed in Int; absent unless the area is at least 1 (the accepted
// orientation) and its reciprocal in f32 is finite and not zero.
template <typename Int>
std::optional<float> reciprocal_of_twice_area(const std::array<FixedPoint, 3>& v) {
    const Int area = (Int{v[1].x} - v[0].x) * (Int{v[2].y} - v[0].y) - (Int{v[1].y} - v[0].y) * (Int{v[2].x} - v[0].x);
    if (area < 1) return std::nullopt;
    const float r = 1.0f / static_cast<float>(area);
    if (std::isinf(r) || r == 0.0f) return std::nullopt;
    return r;
}

// Fixed-point coordinates within ±2^28 keep every number of the set-up inside 62 bits, with S <= 2^8 and
// a box that cannot reach more than S past the coordinates: differences are below 2^29, so twice the
// area is below 2^59; the steps are below 2^37; the centre of the box's first pixel lies within S of
// them, so a value is below 2 × 2^30 × 2^29 = 2^60; a step times the box's width or height is below
// 2^29 × (2^29 + 2S); the extremes of an edge over the box stay below 2^61 + 1. Such a triangle is set
// up in plain 64-bit arithmetic with no overflow checks, and gets the same numbers as the checked path.
constexpr double small_coordinate_limit = 268435456.0;  // 2^28

// The edges of a triangle whose coordinates are within the small limit, as setup_edges finds them.
TriangleEdges small_triangle_edges(const std::array<FixedPoint, 3>& vertices, std::int64_t px, std::int64_t py,
                                   std::int64_t pixel_size) {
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

}  // namespace

std::optional<TriangleEdges> setup_edges(const std::array<FixedPoint, 3>& vertices, std::int64_t px, std::int64_t py,
                                         std::int64_t pixel_size, std::int64_t width, std::int64_t height) {
    TriangleEdges edges;
    for (int k = 0; k < 3; ++k) {
        const FixedPoint a = vertices[(k + 1) % 3];
        const FixedPoint b = vertices[(k + 2) % 3];
        const std::optional<EdgeFunction> edge = setup_edge(a, b, px, py, pixel_size, width, height);
        if (!edge) return std::nullopt;
        edges.functions[k] = *edge;
        edges.biases[k] = fill_rule_bias(a, b);
    }
    return edges;
}

template <EdgePrecision precision>
FixedVertex to_fixed(Vec2 position) {
    constexpr auto pixel_size = static_cast<float>(std::int64_t{1} << subpixel_bits(precision));
    // Times a power of two the f32 product is exact short of overflow, which fails the limit, so within the
    // small limit it is the f64 product and truncates to 32 bits. Comparisons with NaN are false, so a NaN
    // or an infinity fails every limit.
    const float x = position.x * pixel_size;
    const float y = position.y * pixel_size;
    constexpr auto small_limit = static_cast<float>(small_coordinate_limit);
    if (std::fabs(x) <= small_limit && std::fabs(y) <= small_limit) {
        return {{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, Reach::Small};
    }
    const double wide_x = static_cast<double>(position.x) * static_cast<double>(pixel_size);
    const double wide_y = static_cast<double>(position.y) * static_cast<double>(pixel_size);
    if (!(std::fabs(wide_x) <= max_fixed_magnitude && std::fabs(wide_y) <= max_fixed_magnitude)) return {};
    return {{static_cast<std::int64_t>(wide_x), static_cast<std::int64_t>(wide_y)}, Reach::Large};
}

template <EdgePrecision precision>
std::optional<EdgeSetup> setup_triangle(const std::array<Vec2, 3>& positions, const PixelRect& clip) {
    return setup_fixed_triangle<precision>(std::array<FixedVertex, 3>{to_fixed<precision>(positions[0]),
                                                                to_fixed<precision>(positions[1]),
                                                                to_fixed<precision>(positions[2])},
                                     clip);
}

template <EdgePrecision precision>
std::optional<EdgeSetup> setup_fixed_triangle(const std::array<FixedVertex, 3>& fixed, const PixelRect& clip) {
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
    const std::optional<float> r =
        small ? reciprocal_of_twice_area<std::int64_t>(vertices) : reciprocal_of_twice_area<Wide>(vertices);
    if (!r) return std::nullopt;

    const auto [min_x, max_x] = std::minmax({vertices[0].x, vertices[1].x, vertices[2].x});
    const auto [min_y, max_y] = std::minmax({vertices[0].y, vertices[1].y, vertices[2].y});
    const std::int64_t xs = clamp_to((min_x - half_pixel) >> shift, clip.x0, clip.x1);
    const std::int64_t xe = clamp_to((max_x + half_pixel) >> shift, clip.x0, clip.x1);
    const std::int64_t ys = clamp_to((min_y - half_pixel) >> shift, clip.y0, clip.y1);
    const std::int64_t ye = clamp_to((max_y + half_pixel) >> shift, clip.y0, clip.y1);
    if (xe - xs <= 0 || ye - ys <= 0) return std::nullopt;

    // The box ends at most one pixel past a coordinate of at most 2^52 units, so these products fit.
    const std::int64_t px = xs * pixel_size + half_pixel;
    const std::int64_t py = ys * pixel_size + half_pixel;
    if (small) return EdgeSetup{xs, ys, xe, ye, *r, small_triangle_edges(vertices, px, py, pixel_size)};
    const std::optional<TriangleEdges> edges = setup_edges(vertices, px, py, pixel_size, xe - xs, ye - ys);
    if (!edges) return std::nullopt;
    return EdgeSetup{xs, ys, xe, ye, *r, *edges};
}

template FixedVertex to_fixed<EdgePrecision::Fine>(Vec2);
template FixedVertex to_fixed<EdgePrecision::Coarse>(Vec2);
template std::optional<EdgeSetup> setup_fixed_triangle<EdgePrecision::Fine>(const std::array<FixedVertex, 3>&,
                                                                            const PixelRect&);
template std::optional<EdgeSetup> setup_fixed_triangle<EdgePrecision::Coarse>(const std::array<FixedVertex, 3>&,
                                                                              const PixelRect&);
template std::optional<EdgeSetup> setup_triangle<EdgePrecision::Fine>(const std::array<Vec2, 3>&, const PixelRect&);
template std::optional<EdgeSetup> setup_triangle<EdgePrecision::Coarse>(const std::array<Vec2, 3>&, const PixelRect&);

AttributePlane setup_planes(const std::array<EdgeFunction, 3>& edges, const std::array<Lanes, 3>& at_vertices,
                            float r) {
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
