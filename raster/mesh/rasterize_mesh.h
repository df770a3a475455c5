#pragma once
// Draws one prepared mesh into a pixel store, limited to a clip rectangle. Each triangle is classified (one
// texel or a sample per pixel, one colour or Gouraud shading, half of a rectangle pair or not) and sent to
// the span filler or rectangle fill that draws it most cheaply. The pixels do not depend on the level.

#include "raster/color/simd_level.h"
#include "raster/input/frame_input.h"
#include "raster/mesh/triangle_setup.h"
#include "raster/renderer/prepared_mesh.h"
#include "raster/renderer/texture_cache.h"
#include "raster/surface/surface_buffer.h"

namespace veltrane::raster {

// The clip is in target pixels; the offset is added to every vertex position. A mesh whose texture is not
// in the cache draws nothing; so do triangles with a non-finite coordinate or an empty box. Nothing is
// reported and nothing allocated.
void rasterize_mesh(EdgePrecision precision, SimdLevel level, const TextureCache& textures, SurfaceBuffer& target,
                    const ClipRect& clip, const PreparedMesh& mesh, float offset_x, float offset_y);

}  // namespace veltrane::raster
