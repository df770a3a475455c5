#pragma once
// Small synthetic frames for the comparison with llvmpipe: rectangles, rounded rectangles with feathered
// edges, thin lines, gradients, glyph quads, and images at 1:1 and scaled in every wrap mode and filter.

#include <vector>

#include "raster/llvmpipe/comparison_frame.h"

namespace veltrane::raster::llvmpipe {

std::vector<ComparisonFrame> synthetic_fixtures();

}  // namespace veltrane::raster::llvmpipe
