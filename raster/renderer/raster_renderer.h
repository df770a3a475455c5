#pragma once
// RasterRenderer: the CPU renderer of one editor surface. It keeps the composited frame, the CPU copies of
// the toolkit's textures and the layers of earlier frames, and runs its pixel routines at the
// instruction level chosen when it was made. One thread uses it at a time.

#include <cstdint>
#include <vector>

#include "raster/color/simd_level.h"
#include "raster/renderer/mesh_cache.h"
#include "raster/renderer/prepared_mesh.h"
#include "raster/renderer/texture_cache.h"
#include "raster/renderer/tile_grid.h"
#include "raster/surface/surface_buffer.h"
#include "raster/threads/raster_thread_pool.h"

namespace veltrane::raster {

struct RasterRenderer {
    TileGrid tiles;
    SurfaceBuffer canvas;  // owns the composited frame; empty before the first frame
    TextureCache textures;
    TextureGenerations generations;
    MeshCache meshes;
    std::uint64_t texture_generation = 0;  // last generation handed out
    float target_width = 0.0f;             // the current frame size, to clip layers
    float target_height = 0.0f;
    std::uint64_t new_layers = 0;  // layers rendered afresh in the current frame
    bool swap_red_blue = false;    // exchange bytes 0 and 2 of every texel and vertex colour on input
    bool size_changed = false;     // the current frame's size differs from the previous one
    SimdLevel simd_level = SimdLevel::sse2;
    // The layer jobs' prepared meshes by draw index, kept so that unchanged frames allocate nothing.
    std::vector<PreparedMesh> prepared_meshes;
    RasterPoolLease pool_lease;  // keeps the shared thread pool's workers running
};

// Empty caches and canvas, counters 0, and the highest instruction level the processor has.
RasterRenderer new_raster_renderer(bool swap_red_blue);

// For tests and benchmarks: a renderer at a chosen level, which must not exceed the processor's.
RasterRenderer new_raster_renderer_at_level(bool swap_red_blue, SimdLevel level);

}  // namespace veltrane::raster
