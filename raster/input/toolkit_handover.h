#pragma once
// The toolkit's tessellated frame handed to the CPU rasteriser field by field: clipped meshes and the
// texture delta, as the renderer reads them.

#include <vector>

#include "raster/input/frame_input.h"
#include "toolkit/paint/mesh.h"
#include "toolkit/textures/texture_delta.h"

namespace veltrane::raster {

std::vector<ClippedPrimitive> raster_primitives(const std::vector<toolkit::ClippedPrimitive>& primitives);
TexturesDelta raster_delta(const toolkit::TexturesDelta& delta);

}  // namespace veltrane::raster
