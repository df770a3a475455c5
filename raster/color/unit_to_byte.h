#pragma once
// A colour channel in [0, 1] as a byte, rounded to nearest with halves up: trunc(255 × clamp(f, 0, 1) + 0.5).
// Values outside [0, 1] clamp and NaN gives 0. Every pixel routine that turns floats into bytes uses it.

#include <cstdint>

#include "base/numbers.h"

namespace veltrane::raster {

constexpr std::uint8_t unit_to_byte(float f) {
    return saturating_cast<std::uint8_t>(clampf(f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace veltrane::raster
