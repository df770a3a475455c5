#pragma once
// Frames of the toolkit itself for the comparison: a kit gallery page ("shapes", "fonts", ...) run through
// the headless harness, and the seeded interface frame of the tessellation benchmark.

#include <cstdint>
#include <string_view>

#include "raster/llvmpipe/comparison_frame.h"

namespace veltrane::raster::llvmpipe {

ComparisonFrame gallery_page_frame(std::string_view page, std::uint32_t width, std::uint32_t height);
ComparisonFrame seeded_interface_frame(std::uint32_t width, std::uint32_t height);

}  // namespace veltrane::raster::llvmpipe
