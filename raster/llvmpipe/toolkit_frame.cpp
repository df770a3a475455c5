/*
 * Draws one comparison frame from start to finish with a renderer and buffer of its own, then
 * copies the pixels out, since the buffer ends with the call.
 */
#include "raster/llvmpipe/toolkit_frame.h"

#include "raster/renderer/frame_pipeline.h"

namespace veltrane::raster::llvmpipe {

std::vector<Pixel> rasterized(const ComparisonFrame& frame) {
    RasterRenderer renderer = new_raster_renderer(false);
    SurfaceBuffer target = new_owned_surface_buffer(frame.width, frame.height);
    raster_render_frame(renderer, target, raster_primitives(frame.primitives), raster_delta(frame.delta), 1.0f);
    return {target.pixels().begin(), target.pixels().end()};
}

}  // namespace veltrane::raster::llvmpipe
