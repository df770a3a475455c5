#pragma once
// One pixel of premultiplied source-over, the arithmetic every row routine reproduces. The four bytes are
// treated alike, so it serves RGBA and BGRA, and a source that is not premultiplied saturates at 255.

#include <algorithm>

#include "raster/base/pixel.h"
#include "raster/color/div255.h"

namespace veltrane::raster {

// For each byte c: min(255, source_c + div255(destination_c * (255 - source_alpha))).
constexpr Pixel blend_pixel(Pixel source, Pixel destination) {
    const std::uint32_t inverse_alpha = 255u - (source >> 24);
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t s = source >> shift & 0xffu;
        const std::uint32_t d = destination >> shift & 0xffu;
        out |= std::min(255u, s + div255(d * inverse_alpha)) << shift;
    }
    return out;
}

// For each byte c: div255(colour_c * source_c), alpha included.
constexpr Pixel tint_pixel(Pixel source, Pixel colour) {
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= div255((source >> shift & 0xffu) * (colour >> shift & 0xffu)) << shift;
    }
    return out;
}

}  // namespace veltrane::raster
