#pragma once
// The pixel formulas of the span fillers, one pixel at a time. The vector steps of every instruction level
// reproduce them exactly; the single-pixel tails call them directly.

#include <array>
#include <cstdint>

#include "raster/base/pixel.h"
#include "raster/color/div255.h"
#include "raster/color/unit_to_byte.h"
#include "raster/mesh/triangle_setup.h"

namespace veltrane::raster {

// Per byte: div255(unit_to_byte(colour_k) × texel_k), for an interpolated colour in [0, 1].
inline Pixel shade_texel(const Lanes& colour, Pixel texel) {
    Pixel out = 0;
    for (int k = 0; k < 4; ++k) {
        out |= div255(std::uint32_t{unit_to_byte(colour[k])} * pixel_byte(texel, k)) << (8 * k);
    }
    return out;
}

// Per byte: unit_to_byte(texel_k × colour_k), both as byte / 255 in f32: the one colour of a flat triangle
// with uniform texture coordinates.
inline Pixel product_colour(const Lanes& texel, const Lanes& colour) {
    Pixel out = 0;
    for (int k = 0; k < 4; ++k) out |= Pixel{unit_to_byte(texel[k] * colour[k])} << (8 * k);
    return out;
}

// byte / 255 in f32 for every byte, worked out by the compiler with the same rounding as at run time, so
// that a triangle's colours need no division.
inline constexpr std::array<float, 256> unit_of_byte = [] {
    std::array<float, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = static_cast<float>(b) / 255.0f;
    return table;
}();

// The four bytes as f32, each divided by 255.
inline Lanes unit_lanes(Pixel pixel) {
    Lanes out;
    for (int k = 0; k < 4; ++k) out[k] = unit_of_byte[pixel_byte(pixel, k)];
    return out;
}

}  // namespace veltrane::raster
