#pragma once
// One frame of the CPU renderer: the texture delta is applied, every primitive becomes a layer (or reuses
// an identical one from an earlier frame), the parts of tiles a new or vanished layer covers are composited
// again, and the covered tiles are blended onto the caller's target.
//
// The renderer never clears the target: tiles no layer covers keep what the target held, and covered tiles
// are blended over it. That is sound only when every frame is opaque, so callers must paint an opaque
// (alpha 255) rectangle over the whole window as the first primitive of every frame. Without it, a
// translucent layer that vanishes over ground no other layer covers stays in the target, and translucent
// pixels pile up frame after frame.

#include <cstdint>
#include <span>

#include "raster/input/frame_input.h"
#include "raster/renderer/mesh_cache.h"
#include "raster/renderer/raster_renderer.h"
#include "raster/surface/surface_buffer.h"

namespace veltrane::raster {

// Brings the renderer's canvas up to date with the frame. width, height and pixels_per_point must be
// greater than 0.
void rasterize_primitives(RasterRenderer& renderer, std::uint64_t width, std::uint64_t height,
                          std::span<const ClippedPrimitive> primitives, const TexturesDelta& delta,
                          float pixels_per_point);

// Renders the frame and blends its covered tiles onto the target, which must be width × height pixels of
// the frame in physical pixels.
void raster_render_frame(RasterRenderer& renderer, SurfaceBuffer& target, std::span<const ClippedPrimitive> primitives,
                         const TexturesDelta& delta, float pixels_per_point);

// What a tile-row job reads: the layers in draw order and the tile flags; and the kept composites, one per
// tile, of which a job changes only its own row's (none: every layer is blended again).
struct TileRowContext {
    std::span<const MeshLayer* const> layers_by_draw_index;
    const TileGrid* tiles = nullptr;
    std::uint64_t canvas_height = 0;
    SimdLevel simd_level = SimdLevel::sse2;
    std::span<KeptComposite> kept;
};

// Composites again the dirty areas of row `row` of tiles; the band holds that row's canvas pixels. Returns
// the layer pixels copied or blended.
std::uint64_t render_tile_row_job(const TileRowContext& context, std::uint64_t row, std::span<Pixel> band,
                         std::uint64_t canvas_width);

}  // namespace veltrane::raster
