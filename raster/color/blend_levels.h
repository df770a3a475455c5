#pragma once
// The row routines of each instruction level, behind the dispatch in blend_row.cpp. Each is compiled for
// its own level through a per-function target, so nothing here widens the baseline code.

#include <cstddef>

#include "raster/base/pixel.h"

namespace veltrane::raster::detail {

void blend_row_sse2(const Pixel* source, Pixel* destination, std::size_t count);
void blend_row_sse41(const Pixel* source, Pixel* destination, std::size_t count);
void blend_row_avx2(const Pixel* source, Pixel* destination, std::size_t count);

void blend_tinted_row_sse2(const Pixel* source, Pixel colour, Pixel* destination, std::size_t count);
void blend_tinted_row_sse41(const Pixel* source, Pixel colour, Pixel* destination, std::size_t count);
void blend_tinted_row_avx2(const Pixel* source, Pixel colour, Pixel* destination, std::size_t count);

}  // namespace veltrane::raster::detail
