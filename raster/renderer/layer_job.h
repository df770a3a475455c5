#pragma once
// The per-primitive job of a frame: turn one clipped primitive into a layer, or find that an identical
// layer from an earlier frame can be reused. Jobs of one frame run at once and only read the renderer.

#include <cstdint>
#include <span>
#include <variant>

#include "raster/color/simd_level.h"
#include "raster/input/frame_input.h"
#include "raster/mesh/triangle_setup.h"
#include "raster/renderer/layer_buffer_pool.h"
#include "raster/renderer/mesh_cache.h"
#include "raster/renderer/mesh_key.h"
#include "raster/renderer/texture_cache.h"

namespace veltrane::raster {

// Layers wider or taller than this are not drawn; layers above the coarse limit are drawn with coarse edges.
inline constexpr std::uint64_t max_layer_side = 8192;
inline constexpr std::uint64_t fine_layer_side = 4096;

struct LayerOutcome {
    struct Skipped {};
    struct Reused {
        const MeshKey* key = nullptr;  // the equal key held by the MeshCache
        std::uint64_t draw_index = 0;
        std::uint64_t x = 0;
        std::uint64_t y = 0;
    };
    struct Rendered {
        MeshKey key;
        MeshLayer layer;
        EdgePrecision precision = EdgePrecision::Fine;  // how its edges were drawn, for tests
    };

    std::variant<Skipped, Reused, Rendered> value;
    std::uint64_t bytes_compared = 0;  // mesh bytes read against cached keys
};

// A cached key a primitive's mesh was read against ahead of its layer job, and the answer of prepares_to.
struct MeshReading {
    const MeshKey* key = nullptr;
    bool same = false;
};

// What a layer job reads of the renderer, shared by all jobs of a frame.
struct LayerJobContext {
    std::uint64_t tiles_x = 0;
    std::uint64_t tiles_y = 0;
    float target_width = 0.0f;
    float target_height = 0.0f;
    const TextureCache* textures = nullptr;
    const TextureGenerations* generations = nullptr;
    const MeshCache* meshes = nullptr;
    LayerBufferPool* layer_buffers = nullptr;  // where new layers take their pixels from, when set
    SimdLevel simd_level = SimdLevel::sse2;
    bool swap_red_blue = false;
    float pixels_per_point = 1.0f;
};

// `reading` tells what was read ahead (no key: nothing).
LayerOutcome render_primitive_layer(const LayerJobContext& context, std::uint64_t draw_index,
                                    const ClippedPrimitive& primitive, const MeshReading& reading = {});

}  // namespace veltrane::raster
