// Baseline span routines: solid runs four pixels per vector step, shaded runs two pixels per step (an odd
// last pixel included), sampled runs one pixel at a time.

#include <emmintrin.h>

#include "raster/color/blend_kernels.h"
#include "raster/mesh/sampled_runs.h"
#include "raster/mesh/span_kernels.h"
#include "raster/mesh/span_vectors.h"

namespace veltrane::raster::detail {

void store_run_sse2(Pixel* pixels, std::size_t count, Pixel colour) {
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + 4), c);
    }
    for (; i < count; ++i) pixels[i] = colour;
}

void blend_run_sse2(Pixel* pixels, std::size_t count, Pixel colour) {
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    if (colour >> 24 == 0) {  // the blend is a saturating sum
        for (; i + 4 <= count; i += 4) {
            __m128i* address = reinterpret_cast<__m128i*>(pixels + i);
            _mm_storeu_si128(address, _mm_adds_epu8(_mm_loadu_si128(address), c));
        }
    } else {
        const __m128i zero = _mm_setzero_si128();
        const __m128i source = _mm_unpacklo_epi8(c, zero);
        const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (colour >> 24)));
        for (; i + 4 <= count; i += 4) {
            __m128i* address = reinterpret_cast<__m128i*>(pixels + i);
            const __m128i d = _mm_loadu_si128(address);
            const __m128i low = over_words(source, _mm_unpacklo_epi8(d, zero), inverse);
            const __m128i high = over_words(source, _mm_unpackhi_epi8(d, zero), inverse);
            _mm_storeu_si128(address, _mm_packus_epi16(low, high));
        }
    }
    for (; i < count; ++i) pixels[i] = blend_pixel(colour, pixels[i]);
}

void shade_texel_run_sse2(Pixel* pixels, std::size_t count, const Lanes& colour, const Lanes& step, Pixel texel,
                          bool store) {
    const __m128i texel_words = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(texel)), _mm_setzero_si128());
    const __m128 step_v = _mm_loadu_ps(step.data());
    __m128 c = _mm_loadu_ps(colour.data());
    std::size_t j = 0;
    const bool white = texel == white_texel;
    for (; j + 2 <= count; j += 2) shade_texel_pair(pixels + j, 2, c, step_v, texel_words, white, store);
    if (j < count) shade_texel_pair(pixels + j, 1, c, step_v, texel_words, white, store);
}

void textured_gouraud_run_sse2(Pixel* pixels, std::size_t count, Lanes colour, const Lanes& colour_step, Lanes uv,
                               const Lanes& uv_step, const CachedTexture& texture) {
    textured_gouraud_run(pixels, count, colour, colour_step, uv, uv_step, texture);
}

void textured_flat_run_sse2(Pixel* pixels, std::size_t count, Pixel colour, Lanes uv, const Lanes& uv_step,
                            const CachedTexture& texture) {
    textured_flat_run(pixels, count, colour, uv, uv_step, texture);
}

}  // namespace veltrane::raster::detail
