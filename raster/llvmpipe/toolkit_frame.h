#pragma once
// The toolkit's tessellated frame handed to the CPU rasteriser field by field: clipped meshes and the
// texture delta, as both renderers read them.

#include <vector>

#include "raster/base/pixel.h"
#include "raster/input/frame_input.h"
#include "raster/llvmpipe/comparison_frame.h"
#include "toolkit/paint/mesh.h"
#include "toolkit/textures/texture_delta.h"

namespace veltrane::raster::llvmpipe {

std::vector<ClippedPrimitive> raster_primitives(const std::vector<toolkit::ClippedPrimitive>& primitives);
TexturesDelta raster_delta(const toolkit::TexturesDelta& delta);

// The frame drawn by a new CPU renderer onto a zeroed target: R, G, B, A bytes, top row first.
std::vector<Pixel> rasterized(const ComparisonFrame& frame);

}  // namespace veltrane::raster::llvmpipe
