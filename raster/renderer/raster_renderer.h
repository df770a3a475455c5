#pragma once
// RasterRenderer: the CPU renderer of one editor surface. It keeps the composited frame, the CPU copies of
// the toolkit's textures and the layers of earlier frames, and runs its pixel routines at the
// instruction level chosen when it was made. One thread uses it at a time.

#include <cstdint>
#include <vector>

#include "raster/color/simd_level.h"
#include "raster/renderer/kept_composite.h"
#include "raster/renderer/layer_buffer_pool.h"
#include "raster/renderer/mesh_cache.h"
#include "raster/renderer/prepared_mesh.h"
#include "raster/renderer/raster_thread_pool.h"
#include "raster/renderer/texture_cache.h"
#include "raster/renderer/tile_grid.h"
#include "raster/surface/surface_buffer.h"

namespace veltrane::raster {

// What one frame cost, for benchmarks and tests: the work an unchanged frame skips shows here.
struct FrameCounters {
    std::uint64_t layers_rendered = 0;   // layers rasterised afresh
    std::uint64_t tiles_composited = 0;  // canvas tiles composited again from the layers
    std::uint64_t pixels_composited = 0; // the pixels of those tiles composited again: their dirty areas
    std::uint64_t tiles_copied_out = 0;  // covered tiles blended onto the target
    std::uint64_t bytes_compared = 0;    // mesh bytes read against cached keys to find unchanged layers
    std::uint64_t layer_pixels_composited = 0;  // layer pixels copied or blended while compositing tiles again
};

struct RasterRenderer {
    TileGrid tiles;
    SurfaceBuffer canvas;  // owns the composited frame; empty before the first frame
    TextureCache textures;
    TextureGenerations generations;
    MeshCache meshes;
    LayerBufferPool layer_buffers;  // the pixels of the layers the last frame dropped
    std::vector<KeptComposite> kept;  // per tile, like the tile flags
    std::uint64_t layer_serial = 0;   // the last serial given to a new layer
    std::uint64_t texture_generation = 0;  // last generation handed out
    float target_width = 0.0f;             // the current frame size, to clip layers
    float target_height = 0.0f;
    std::uint64_t new_layers = 0;  // layers rendered afresh in the current frame
    bool swap_red_blue = false;    // exchange bytes 0 and 2 of every texel and vertex colour on input
    bool size_changed = false;     // the current frame's size differs from the previous one
    SimdLevel simd_level = SimdLevel::sse2;
    FrameCounters counters;        // what the current frame did
    RasterPoolLease pool_lease;  // keeps the shared thread pool's workers running
};

// Empty caches and canvas, counters 0, and the highest instruction level the processor has.
RasterRenderer new_raster_renderer(bool swap_red_blue);

// For tests and benchmarks: a renderer at a chosen level, which must not exceed the processor's.
RasterRenderer new_raster_renderer_at_level(bool swap_red_blue, SimdLevel level);

}  // namespace veltrane::raster
