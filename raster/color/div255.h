#pragma once
// x / 255 rounded to the nearest integer, for 0 <= x <= 255 * 255: the division of every blend.

#include <cstdint>

namespace veltrane::raster {

constexpr std::uint32_t div255(std::uint32_t x) {
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

}  // namespace veltrane::raster
