/*
 * Makes renderers at the processor's own instruction level or at a chosen one no higher, checked
 * before the pool lease is taken.
 */
#include "raster/renderer/raster_renderer.h"

#include "raster/base/raster_assert.h"

namespace veltrane::raster {

RasterRenderer new_raster_renderer(bool swap_red_blue) {
    return new_raster_renderer_at_level(swap_red_blue, detect_simd_level());
}

RasterRenderer new_raster_renderer_at_level(bool swap_red_blue, SimdLevel level) {
    VELTRANE_RASTER_ASSERT(level <= detect_simd_level());
    RasterRenderer renderer;
    renderer.swap_red_blue = swap_red_blue;
    renderer.simd_level = level;
    // The lease cannot be copied, so neither can the renderer.
    renderer.pool_lease = lease_raster_pool();
    return renderer;
}

}  // namespace veltrane::raster
