#pragma once
// The pixel work of one covered run of a row, per instruction level. Each routine is compiled for its own
// level through a per-function target; all levels give the same pixels. Colours and texture coordinates
// advance by one f32 addition per pixel, in pixel order, at every level.

#include <cstddef>

#include "raster/base/pixel.h"
#include "raster/color/blend_kernels.h"
#include "raster/mesh/triangle_setup.h"
#include "raster/renderer/texture_cache.h"

namespace veltrane::raster {
class SurfaceBuffer;
struct TriangleRecord;
}  // namespace veltrane::raster

namespace veltrane::raster::detail {

// Every pixel becomes the colour. Level 0 and 1 share the SSE2 routine.
void store_run_sse2(Pixel* pixels, std::size_t count, Pixel colour);
void store_run_avx2(Pixel* pixels, std::size_t count, Pixel colour);

// Every pixel becomes colour over pixel.
void blend_run_sse2(Pixel* pixels, std::size_t count, Pixel colour);
void blend_run_sse41(Pixel* pixels, std::size_t count, Pixel colour);
void blend_run_avx2(Pixel* pixels, std::size_t count, Pixel colour);

// Pixel j gets the shade of one texel by colour + j × step (added step by step); stored or blended. Level 0
// and 1 share the SSE2 routine.
void shade_texel_run_sse2(Pixel* pixels, std::size_t count, const Lanes& colour, const Lanes& step, Pixel texel,
                          bool store);
void shade_texel_run_avx2(Pixel* pixels, std::size_t count, const Lanes& colour, const Lanes& step, Pixel texel,
                          bool store);

// The whole fill of a triangle whose one texel is shaded by its interpolated colours, stored or blended:
// set-up, row walk and the runs' shading in one routine, so no row makes a call. Level 0 and 1 share the
// SSE2 routine.
template <EdgePrecision precision>
void fill_texel_gouraud_sse2(SurfaceBuffer& target, const TriangleRecord& record, bool store);
template <EdgePrecision precision>
VELTRANE_TARGET_AVX2 void fill_texel_gouraud_avx2(SurfaceBuffer& target, const TriangleRecord& record, bool store);

// Pixel j samples the texture at uv (lanes 0 and 1, advancing by uv_step) and blends the texel shaded by
// the interpolated colour.
void textured_gouraud_run_sse2(Pixel* pixels, std::size_t count, Lanes colour, const Lanes& colour_step, Lanes uv,
                               const Lanes& uv_step, const CachedTexture& texture);
void textured_gouraud_run_sse41(Pixel* pixels, std::size_t count, Lanes colour, const Lanes& colour_step, Lanes uv,
                                const Lanes& uv_step, const CachedTexture& texture);
void textured_gouraud_run_avx2(Pixel* pixels, std::size_t count, Lanes colour, const Lanes& colour_step, Lanes uv,
                               const Lanes& uv_step, const CachedTexture& texture);

// Pixel j samples the texture at uv (advancing by uv_step) and blends the texel tinted by one colour.
void textured_flat_run_sse2(Pixel* pixels, std::size_t count, Pixel colour, Lanes uv, const Lanes& uv_step,
                            const CachedTexture& texture);
void textured_flat_run_sse41(Pixel* pixels, std::size_t count, Pixel colour, Lanes uv, const Lanes& uv_step,
                             const CachedTexture& texture);
void textured_flat_run_avx2(Pixel* pixels, std::size_t count, Pixel colour, Lanes uv, const Lanes& uv_step,
                            const CachedTexture& texture);

}  // namespace veltrane::raster::detail
