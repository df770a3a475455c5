#pragma once
// A slow scalar reference of triangle coverage and interpolation, written from the rules alone and sharing
// no code with the rasteriser: every pixel centre of the clip is tested on its own, with the three edge
// values computed directly in 128 bits. Tests compare the production row walk with it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "raster/input/frame_input.h"
#include "raster/mesh/triangle_setup.h"

namespace veltrane::raster::reference {

using Wide = __int128;

struct FixedVertex {
    Wide x = 0;
    Wide y = 0;
};

inline Wide units_per_pixel(EdgePrecision precision) { return precision == EdgePrecision::Fine ? 256 : 4; }

// x × S truncated toward zero; none for a non-finite coordinate or one beyond 2^52 units.
inline std::optional<Wide> fixed_coordinate(float x, EdgePrecision precision) {
    const double scaled = static_cast<double>(x) * static_cast<double>(units_per_pixel(precision));
    if (!(std::fabs(scaled) <= 4503599627370496.0)) return std::nullopt;
    return static_cast<Wide>(std::trunc(scaled));
}

inline std::optional<std::array<FixedVertex, 3>> fixed_triangle(const std::array<Vec2, 3>& positions,
                                                                EdgePrecision precision) {
    std::array<FixedVertex, 3> out;
    for (int k = 0; k < 3; ++k) {
        const auto x = fixed_coordinate(positions[k].x, precision);
        const auto y = fixed_coordinate(positions[k].y, precision);
        if (!x || !y) return std::nullopt;
        out[k] = {*x, *y};
    }
    return out;
}

// (b - a) × (p - a), positive on the inside of a triangle of the accepted orientation.
inline Wide edge_value(FixedVertex a, FixedVertex b, Wide px, Wide py) {
    return (px - a.x) * (a.y - b.y) + (py - a.y) * (b.x - a.x);
}

// A centre on the edge counts when the edge runs down, or runs left along a row (y grows downwards).
inline Wide edge_bias(FixedVertex a, FixedVertex b) { return (b.y > a.y || (b.y == a.y && b.x < a.x)) ? 0 : -1; }

inline Wide pixel_centre(std::int64_t i, EdgePrecision precision) {
    return Wide{i} * units_per_pixel(precision) + units_per_pixel(precision) / 2;
}

// The edge opposite vertex k: from vertex k + 1 to vertex k + 2.
inline Wide opposite_edge_value(const std::array<FixedVertex, 3>& v, int k, Wide px, Wide py) {
    return edge_value(v[(k + 1) % 3], v[(k + 2) % 3], px, py);
}

inline bool centre_covered(const std::array<FixedVertex, 3>& v, std::int64_t i, std::int64_t j,
                           EdgePrecision precision) {
    const Wide px = pixel_centre(i, precision);
    const Wide py = pixel_centre(j, precision);
    for (int k = 0; k < 3; ++k) {
        if (opposite_edge_value(v, k, px, py) + edge_bias(v[(k + 1) % 3], v[(k + 2) % 3]) < 0) return false;
    }
    return true;
}

inline Wide twice_area(const std::array<FixedVertex, 3>& v) {
    return (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
}

// A covered pixel and, when asked for, the attribute there.
struct ReferencePixel {
    std::int64_t x = 0;
    std::int64_t y = 0;
    Lanes attribute{};
};

// Every covered pixel centre of the clip, row by row. With attribute values at the vertices, each pixel
// also gets the attribute in the f32 sequence of the row walk: weights from the edge values at the centre
// of the box's first pixel, the row value plus f32(first offset) × x step, then one addition per pixel.
inline std::vector<ReferencePixel> rasterize_triangle(const std::array<Vec2, 3>& positions, const PixelRect& clip,
                                                      EdgePrecision precision,
                                                      const std::array<Lanes, 3>& attribute = {}) {
    std::vector<ReferencePixel> pixels;
    const auto v = fixed_triangle(positions, precision);
    if (!v) return pixels;
    const Wide area = twice_area(*v);
    if (area < 1) return pixels;

    // The plane starts at the first pixel of the triangle's box: the pixels whose centres can be inside.
    const Wide s = units_per_pixel(precision);
    const auto box_start = [&](Wide lowest, std::uint64_t lo, std::uint64_t hi) {
        Wide first = lowest - s / 2;
        first = (first >= 0 ? first / s : -((-first + s - 1) / s));  // floor
        return static_cast<std::int64_t>(std::clamp<Wide>(first, lo, hi));
    };
    const std::int64_t xs = box_start(std::min({(*v)[0].x, (*v)[1].x, (*v)[2].x}), clip.x0, clip.x1);
    const std::int64_t ys = box_start(std::min({(*v)[0].y, (*v)[1].y, (*v)[2].y}), clip.y0, clip.y1);
    const float r = 1.0f / static_cast<float>(area);
    const auto attribute_at = [&](Wide px, Wide py) {
        const float w0 = static_cast<float>(static_cast<std::int64_t>(opposite_edge_value(*v, 0, px, py))) * r;
        const float w1 = static_cast<float>(static_cast<std::int64_t>(opposite_edge_value(*v, 1, px, py))) * r;
        const float w2 = (1.0f - w0) - w1;
        Lanes out;
        for (int l = 0; l < 4; ++l) out[l] = (w0 * attribute[0][l] + w1 * attribute[1][l]) + w2 * attribute[2][l];
        return out;
    };
    const Wide px = pixel_centre(xs, precision);
    const Wide py = pixel_centre(ys, precision);
    const Lanes origin = attribute_at(px, py);
    const Lanes right = attribute_at(px + s, py);
    const Lanes below = attribute_at(px, py + s);
    Lanes x_step;
    Lanes y_step;
    for (int l = 0; l < 4; ++l) {
        x_step[l] = right[l] - origin[l];
        y_step[l] = below[l] - origin[l];
    }

    // The box lies inside the clip. Pixels above or left of it should never be covered; if one is, the
    // coverage comparison fails whatever attribute it gets.
    Lanes row_value = origin;
    for (std::int64_t j = static_cast<std::int64_t>(clip.y0); j < static_cast<std::int64_t>(clip.y1); ++j) {
        std::optional<Lanes> value;
        for (std::int64_t i = static_cast<std::int64_t>(clip.x0); i < static_cast<std::int64_t>(clip.x1); ++i) {
            if (!centre_covered(*v, i, j, precision)) continue;
            if (!value) {
                value = row_value;
                for (int l = 0; l < 4; ++l) (*value)[l] += static_cast<float>(i - xs) * x_step[l];
            } else {
                for (int l = 0; l < 4; ++l) (*value)[l] += x_step[l];
            }
            pixels.push_back({i, j, *value});
        }
        if (j >= ys) {
            for (int l = 0; l < 4; ++l) row_value[l] += y_step[l];
        }
    }
    return pixels;
}

}  // namespace veltrane::raster::reference
