// SSE4.1 span routines: solid runs four pixels per step, shaded runs two pixels per step (an odd last
// pixel included), sampled runs one pixel at a time.

#include "raster/color/blend_kernels.h"
#include "raster/mesh/sampled_runs.h"
#include "raster/mesh/span_kernels.h"
#include "raster/mesh/span_vectors.h"

namespace veltrane::raster::detail {

VELTRANE_TARGET_SSE41 void blend_run_sse41(Pixel* pixels, std::size_t count, Pixel colour) {
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    if (colour >> 24 == 0) {  // the blend is a saturating sum
        for (; i + 4 <= count; i += 4) {
            __m128i* address = reinterpret_cast<__m128i*>(pixels + i);
            _mm_storeu_si128(address, _mm_adds_epu8(_mm_loadu_si128(address), c));
        }
    } else {
        const __m128i zero = _mm_setzero_si128();
        const __m128i source = _mm_cvtepu8_epi16(c);
        const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (colour >> 24)));
        for (; i + 4 <= count; i += 4) {
            __m128i* address = reinterpret_cast<__m128i*>(pixels + i);
            const __m128i d = _mm_loadu_si128(address);
            const __m128i low = over_words(source, _mm_cvtepu8_epi16(d), inverse);
            const __m128i high = over_words(source, _mm_unpackhi_epi8(d, zero), inverse);
            _mm_storeu_si128(address, _mm_packus_epi16(low, high));
        }
    }
    for (; i < count; ++i) pixels[i] = blend_pixel(colour, pixels[i]);
}

namespace {

// Shades one or two pixels (count 1 or 2) from colour c and c + step, and advances c past the two. The
// second lane of a single pixel is computed from a colour nobody reads and never leaves the register.
[[gnu::always_inline]] VELTRANE_TARGET_SSE41 inline void shade_texel_step_sse41(Pixel* pixels, std::size_t count,
                                                                                __m128& c, __m128 step,
                                                                                __m128i texel_words, bool store) {
    const __m128 c0 = c;
    const __m128 c1 = _mm_add_ps(c0, step);
    c = _mm_add_ps(c1, step);
    const __m128i source = shaded_words_sse41(_mm_packs_epi32(unit_bytes_sse41(c0), unit_bytes_sse41(c1)), texel_words);
    const __m128i result =
        store ? source : over_words_by_alpha_sse41(source, _mm_cvtepu8_epi16(load_pixels(pixels, count)));
    store_pixels(pixels, count, _mm_packus_epi16(result, result));
}

}  // namespace

VELTRANE_TARGET_SSE41 void shade_texel_run_sse41(Pixel* pixels, std::size_t count, const Lanes& colour,
                                                 const Lanes& step, Pixel texel, bool store) {
    const __m128i texel_words = _mm_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(texel)));
    const __m128 step_v = _mm_loadu_ps(step.data());
    __m128 c = _mm_loadu_ps(colour.data());
    std::size_t j = 0;
    for (; j + 2 <= count; j += 2) shade_texel_step_sse41(pixels + j, 2, c, step_v, texel_words, store);
    if (j < count) shade_texel_step_sse41(pixels + j, 1, c, step_v, texel_words, store);
}

VELTRANE_TARGET_SSE41 void textured_gouraud_run_sse41(Pixel* pixels, std::size_t count, Lanes colour,
                                                      const Lanes& colour_step, Lanes uv, const Lanes& uv_step,
                                                      const CachedTexture& texture) {
    textured_gouraud_run(pixels, count, colour, colour_step, uv, uv_step, texture);
}

VELTRANE_TARGET_SSE41 void textured_flat_run_sse41(Pixel* pixels, std::size_t count, Pixel colour, Lanes uv,
                                                   const Lanes& uv_step, const CachedTexture& texture) {
    textured_flat_run(pixels, count, colour, uv, uv_step, texture);
}

}  // namespace veltrane::raster::detail
