#pragma once
// Where the last frame changed the canvas, as rectangles a window system can take: the dirty tiles of each
// row of tiles, side by side ones joined, and a rectangle joined with the one right above it when both span
// the same columns and touch.

#include <vector>

#include "raster/renderer/tile_grid.h"

namespace veltrane::raster {

// Appends the parts of the canvas the last `rasterize_primitives` composited again (the union of the dirty
// areas of each run of dirty tiles in a row of tiles). Outside them the canvas holds what it held before.
void append_changed_areas(const TileGrid& tiles, std::vector<PixelArea>& areas);

// The smallest area holding all of them; empty for none.
PixelArea bounding_area(const std::vector<PixelArea>& areas);

}  // namespace veltrane::raster
