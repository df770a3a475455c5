#pragma once
// The runs that sample the texture at every pixel. The sampler is one scalar routine for all levels, so
// these runs are the same code at every level, compiled into each level's routine.

#include <cstddef>

#include "raster/color/blend_pixel.h"
#include "raster/mesh/sample_texture.h"
#include "raster/mesh/span_pixels.h"

namespace veltrane::raster::detail {

[[gnu::always_inline]] inline void advance(Lanes& value, const Lanes& step) {
    for (int k = 0; k < 4; ++k) value[k] += step[k];
}

[[gnu::always_inline]] inline void textured_gouraud_run(Pixel* pixels, std::size_t count, Lanes colour,
                                                        const Lanes& colour_step, Lanes uv, const Lanes& uv_step,
                                                        const CachedTexture& texture) {
    for (std::size_t j = 0; j < count; ++j) {
        const Pixel source = shade_texel(colour, sample_texture(texture, uv[0], uv[1]));
        pixels[j] = blend_pixel(source, pixels[j]);
        advance(colour, colour_step);
        advance(uv, uv_step);
    }
}

[[gnu::always_inline]] inline void textured_flat_run(Pixel* pixels, std::size_t count, Pixel colour, Lanes uv,
                                                     const Lanes& uv_step, const CachedTexture& texture) {
    for (std::size_t j = 0; j < count; ++j) {
        pixels[j] = blend_pixel(tint_pixel(sample_texture(texture, uv[0], uv[1]), colour), pixels[j]);
        advance(uv, uv_step);
    }
}

}  // namespace veltrane::raster::detail
