#pragma once
// Which tiles a layer draws into, and compositing one tile of the canvas again from the layers.

#include <cstdint>
#include <span>

#include "raster/color/simd_level.h"
#include "raster/renderer/kept_composite.h"
#include "raster/renderer/mesh_cache.h"
#include "raster/renderer/tile_grid.h"
#include "raster/surface/surface_buffer.h"

namespace veltrane::raster {

// Fills the layer's tile list with every tile (ascending by row, then column) in which the layer has a
// pixel that is not 0 as a 32-bit value, so a colour with alpha 0 counts.
void build_layer_tiles(MeshLayer& layer, std::uint64_t tiles_x, std::uint64_t tiles_y);

// Clears tile (tx, ty) to transparent black and blends over it, in the given order, every layer whose tile
// list holds the tile. The band views canvas rows band_first_row onwards at the canvas width.
void composite_tile(SimdLevel level, std::span<const MeshLayer* const> layers_by_draw_index, SurfaceBuffer& band,
                    std::uint64_t tx, std::uint64_t ty, std::uint64_t canvas_height, std::uint64_t band_first_row);

// The same for the part `area` of the tile alone (frame pixels); the rest of the band keeps its pixels.
// With a kept composite for the tile, starts from it where it still holds the tile's first layers, and
// otherwise keeps the composite of the tile's first layers not drawn afresh this frame for the next one.
// Returns the layer pixels copied or blended.
std::uint64_t composite_tile_area(SimdLevel level, std::span<const MeshLayer* const> layers_by_draw_index,
                                  SurfaceBuffer& band, std::uint64_t tx, std::uint64_t ty, const PixelArea& area,
                                  std::uint64_t canvas_height, std::uint64_t band_first_row, KeptComposite* kept);

// The frame pixels a layer's rectangle covers.
inline PixelArea layer_area(const MeshLayer& layer) {
    return {layer.x, layer.y, layer.x + layer.width, layer.y + layer.height};
}

}  // namespace veltrane::raster
