// SSE4.1 span routines: blended solid runs four pixels per step, sampled runs one pixel at a time. Stored
// solid runs and shaded runs are those of the baseline level.

#include "raster/color/blend_kernels.h"
#include "raster/mesh/sampled_runs.h"
#include "raster/mesh/span_kernels.h"

namespace veltrane::raster::detail {

// Blends a solid colour over a run and forwards sampled runs to the shared routines, all under the
// SSE4.1 target. The blend splits on the colour's alpha: zero needs only a byte sum, other values
// widen the bytes to words, weigh the pixel underneath and pack back. Up to three last pixels go
// through blend_pixel, whose results the vector steps must match.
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
        // Only the low eight bytes are widened, which is enough: they hold two copies of the
        // colour, one for each pixel of a half.
        const __m128i source = _mm_cvtepu8_epi16(c);
        const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (colour >> 24)));
        for (; i + 4 <= count; i += 4) {
            __m128i* address = reinterpret_cast<__m128i*>(pixels + i);
            const __m128i d = _mm_loadu_si128(address);
            const __m128i low = over_words(source, _mm_cvtepu8_epi16(d), inverse);
            // The widening instruction reads just the low half, so pixels 2 and 3 are interleaved
            // with zero bytes instead.
            const __m128i high = over_words(source, _mm_unpackhi_epi8(d, zero), inverse);
            _mm_storeu_si128(address, _mm_packus_epi16(low, high));
        }
    }
    for (; i < count; ++i) pixels[i] = blend_pixel(colour, pixels[i]);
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
