#pragma once
// Row operations of source-over compositing, at the renderer's instruction level. They allocate nothing.

#include <span>

#include "raster/base/pixel.h"
#include "raster/color/simd_level.h"

namespace veltrane::raster {

// destination = source over destination, pixel by pixel. Both rows have the same length. The level must
// be one the processor has (the renderer guarantees this).
void blend_row(SimdLevel level, std::span<const Pixel> source, std::span<Pixel> destination);

// destination = (source × colour) over destination, where the product is taken byte by byte, alpha too.
void blend_tinted_row(SimdLevel level, std::span<const Pixel> source, Pixel colour,
                      std::span<Pixel> destination);

}  // namespace veltrane::raster
