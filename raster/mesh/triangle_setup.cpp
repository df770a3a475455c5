/*
 * Converts float vertices to fixed point and builds a triangle's three edge functions, refusing
 * input whose arithmetic would leave the signed 64-bit range. setup_triangle converts each
 * position with to_fixed and passes the results to setup_fixed_triangle. setup_edges works in 128
 * bits and narrows only once the extremes over the whole box are known to fit, so that later
 * stepping can use plain 64-bit integers. No state is kept between calls.
 */
#include "raster/mesh/triangle_setup.h"

#include <algorithm>
#include <cmath>
#include <limits>


#include "raster/mesh/fixed_triangle_setup.h"

namespace veltrane::raster {
namespace {

using Wide = __int128;

// Up to this limit an f64 holds each integer exactly and the cast to 64 bits is defined. At Fine,
// 2^52 units are 2^44 pixels.
constexpr double max_fixed_magnitude = 4503599627370496.0;  // 2^52

// Compares in 128 bits, since narrowing first would lose the very bits that show a value is too
// large.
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
    // With a pixel size of 4, a = (0, 8), b = (0, 0) and px = 2, dy is 8 and dx is 0, so x_step is
    // 32 and the value is 2 × 8 = 16.
    const std::optional<Wide> value = cross_sum(Wide{px} - a.x, dy, Wide{py} - a.y, dx);
    if (!value) return std::nullopt;

    Wide across = 0;
    Wide down = 0;
    if (__builtin_mul_overflow(x_step, Wide{width}, &across) || __builtin_mul_overflow(y_step, Wide{height}, &down)) {
        return std::nullopt;
    }
    // An edge is linear, so its extremes lie at corners: negative steps lower the minimum,
    // positive ones raise the maximum. With value 16, x_step 32, y_step 0 and width 3, highest is
    // 112 and lowest 15.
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

}  // namespace

std::optional<TriangleEdges> setup_edges(const std::array<FixedPoint, 3>& vertices, std::int64_t px, std::int64_t py,
                                         std::int64_t pixel_size, std::int64_t width, std::int64_t height) {
    TriangleEdges edges;
    for (int k = 0; k < 3; ++k) {
        const FixedPoint a = vertices[(k + 1) % 3];
        const FixedPoint b = vertices[(k + 2) % 3];
        const std::optional<EdgeFunction> edge = setup_edge(a, b, px, py, pixel_size, width, height);
        // One edge out of range drops the whole triangle.
        if (!edge) return std::nullopt;
        edges.functions[k] = *edge;
        edges.biases[k] = detail::fill_rule_bias(a, b);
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
    constexpr auto small_limit = static_cast<float>(detail::small_coordinate_limit);
    if (std::fabs(x) <= small_limit && std::fabs(y) <= small_limit) {
        // At Fine, 1.3 becomes 332.8 and is stored as 332; -1.3 gives -332.
        return {{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, Reach::Small};
    }
    // The f32 product may have overflowed for a large finite position, so it is formed again in
    // f64, where it fits.
    const double wide_x = static_cast<double>(position.x) * static_cast<double>(pixel_size);
    const double wide_y = static_cast<double>(position.y) * static_cast<double>(pixel_size);
    // The negated <= refuses NaN too, where a plain > would let it reach an undefined cast. The
    // empty result carries Reach::Invalid.
    if (!(std::fabs(wide_x) <= max_fixed_magnitude && std::fabs(wide_y) <= max_fixed_magnitude)) return {};
    return {{static_cast<std::int64_t>(wide_x), static_cast<std::int64_t>(wide_y)}, Reach::Large};
}

// Vertex order is kept, so edge k still lies opposite positions[k].
template <EdgePrecision precision>
std::optional<EdgeSetup> setup_triangle(const std::array<Vec2, 3>& positions, const PixelRect& clip) {
    return setup_fixed_triangle<precision>(std::array<FixedVertex, 3>{to_fixed<precision>(positions[0]),
                                                                to_fixed<precision>(positions[1]),
                                                                to_fixed<precision>(positions[2])},
                                     clip);
}

// The templates are defined here, so each precision declared extern in the header needs its
// instantiation here.
template FixedVertex to_fixed<EdgePrecision::Fine>(Vec2);
template FixedVertex to_fixed<EdgePrecision::Coarse>(Vec2);
template std::optional<EdgeSetup> setup_triangle<EdgePrecision::Fine>(const std::array<Vec2, 3>&, const PixelRect&);
template std::optional<EdgeSetup> setup_triangle<EdgePrecision::Coarse>(const std::array<Vec2, 3>&, const PixelRect&);

}  // namespace veltrane::raster
