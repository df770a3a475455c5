#pragma once
// A comparison frame drawn by the CPU rasteriser, through the same hand-over of the toolkit's meshes and
// texture delta the product uses.

#include <vector>

#include "raster/base/pixel.h"
#include "raster/input/toolkit_handover.h"
#include "raster/llvmpipe/comparison_frame.h"

namespace veltrane::raster::llvmpipe {

// The frame drawn by a new CPU renderer onto a zeroed target: R, G, B, A bytes, top row first.
std::vector<Pixel> rasterized(const ComparisonFrame& frame);

}  // namespace veltrane::raster::llvmpipe
