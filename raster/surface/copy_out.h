#pragma once
// Delivering the composited frame: the covered tiles of the canvas are blended over the caller's target.

#include "raster/renderer/raster_renderer.h"
#include "raster/surface/surface_buffer.h"

namespace veltrane::raster {

// Blends every tile flagged covered onto the target with source-over, one band of 64 rows per job; other
// tiles of the target keep what they held. Before the first frame (empty canvas) it does nothing. The
// target must have the canvas's width and pixel count.
void copy_dirty_tiles(const RasterRenderer& renderer, SurfaceBuffer& target);

}  // namespace veltrane::raster
