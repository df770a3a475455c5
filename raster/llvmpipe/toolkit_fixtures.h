#pragma once
// Frames of the toolkit itself for the comparison: the kit gallery's shapes page, run through the headless
// harness, and the seeded interface frame of the tessellation benchmark.

#include <cstdint>

#include "raster/llvmpipe/comparison_frame.h"

namespace veltrane::raster::llvmpipe {

ComparisonFrame gallery_shapes_frame(std::uint32_t width, std::uint32_t height);
ComparisonFrame seeded_interface_frame(std::uint32_t width, std::uint32_t height);

}  // namespace veltrane::raster::llvmpipe
