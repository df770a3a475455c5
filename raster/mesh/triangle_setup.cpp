#include "raster/mesh/triangle_setup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

enum class Reach : std::uint8_t { Small, Large, Invalid };

// The vertices in fixed point: each coordinate widened to f64, times the pixel size, truncated towards
// zero. Invalid when one is not finite or beyond 2^52 units.
Reach to_fixed(const std::array<Vec2, 3>& positions, std::int64_t pixel_size, std::array<FixedPoint, 3>& vertices) {
    // First all six at once in f32: times a power of two the product is exact short of overflow, which
    // fails the limit, so it equals the f64 one, and within the small limit it truncates to 32 bits.
    // Comparisons with NaN are false, so a NaN or an infinity fails every limit.
    static_assert(sizeof(positions) == 6 * sizeof(float));
    std::array<float, 8> coordinates{};
    std::memcpy(coordinates.data(), positions.data(), sizeof(positions));
    const __m128 scale = _mm_set1_ps(static_cast<float>(pixel_size));
    const __m128 low = _mm_mul_ps(_mm_loadu_ps(coordinates.data()), scale);
    const __m128 high = _mm_mul_ps(_mm_loadu_ps(coordinates.data() + 4), scale);
    const __m128 magnitude_bits = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 small_limit = _mm_set1_ps(static_cast<float>(small_coordinate_limit));
    const __m128 within = _mm_and_ps(_mm_cmple_ps(_mm_and_ps(low, magnitude_bits), small_limit),
                                     _mm_cmple_ps(_mm_and_ps(high, magnitude_bits), small_limit));
    if (_mm_movemask_ps(within) == 0xf) {
        std::array<std::int32_t, 8> fixed;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(fixed.data()), _mm_cvttps_epi32(low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(fixed.data() + 4), _mm_cvttps_epi32(high));
        for (int k = 0; k < 3; ++k) vertices[k] = {fixed[2 * k], fixed[2 * k + 1]};
        return Reach::Small;
    }
    for (int k = 0; k < 3; ++k) {
        const double x = static_cast<double>(positions[k].x) * static_cast<double>(pixel_size);
        const double y = static_cast<double>(positions[k].y) * static_cast<double>(pixel_size);
        if (!(std::fabs(x) <= max_fixed_magnitude && std::fabs(y) <= max_fixed_magnitude)) return Reach::Invalid;
        vertices[k] = {static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)};
    }
    return Reach::Large;
}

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
std::optional<EdgeSetup> setup_triangle(const std::array<Vec2, 3>& positions, const PixelRect& clip) {
    constexpr int shift = subpixel_bits(precision);
    constexpr std::int64_t pixel_size = std::int64_t{1} << shift;
    constexpr std::int64_t half_pixel = pixel_size / 2;

    std::array<FixedPoint, 3> vertices;
    const Reach reach = to_fixed(positions, pixel_size, vertices);
    if (reach == Reach::Invalid) return std::nullopt;
    const bool small = reach == Reach::Small;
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
