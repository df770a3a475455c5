#pragma once
// Delivering the composited frame: the covered tiles of the canvas are blended over the caller's target.

#include <vector>

#include "raster/renderer/raster_renderer.h"
#include "raster/surface/surface_buffer.h"

namespace veltrane::raster {

// Blends every tile flagged covered onto the target with source-over, one band of 64 rows per job; other
// tiles of the target keep what they held. Before the first frame (empty canvas) it does nothing. The
// target must have the canvas's width and pixel count.
void copy_dirty_tiles(const RasterRenderer& renderer, SurfaceBuffer& target);

// Brings a target that holds the frame before up to date, blending with the same source-over as
// `copy_dirty_tiles` but only where the last frame changed the canvas (`append_changed_areas`); after a size
// change (the first frame too) the whole frame is copied out as `copy_dirty_tiles` does. Appends the areas
// it updated to `changed`, or makes the whole frame its one area after a size change. When every frame is
// opaque, the target ends as `copy_dirty_tiles` leaves it.
void copy_changed_areas(const RasterRenderer& renderer, SurfaceBuffer& target, std::vector<PixelArea>& changed);

}  // namespace veltrane::raster
