// SSE4.1 row routines: four pixels per step with byte shuffles and widening loads, then single pixels.

#include "raster/color/blend_kernels.h"
#include "raster/color/blend_levels.h"

namespace veltrane::raster::detail {

VELTRANE_TARGET_SSE41 void blend_row_sse41(const Pixel* source, Pixel* destination, std::size_t count) {
    // The carry test below succeeds when every bit set in this mask is also set in the source, so
    // colour bytes do not affect it.
    const __m128i alpha_bytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        __m128i* d_address = reinterpret_cast<__m128i*>(destination + i);
        if (_mm_testc_si128(s, alpha_bytes)) {  // all four opaque
            _mm_storeu_si128(d_address, s);
            continue;
        }
        // Testing alpha alone would be wrong here, because a pixel with alpha 0 and a nonzero
        // colour still adds to the destination.
        if (_mm_testz_si128(s, s)) continue;  // all four transparent black
        _mm_storeu_si128(d_address, blend_four_sse41(s, _mm_loadu_si128(d_address)));
    }
    for (; i < count; ++i) blend_single(source[i], destination[i]);
}

VELTRANE_TARGET_SSE41 void blend_tinted_row_sse41(const Pixel* source, Pixel colour, Pixel* destination,
                                                  std::size_t count) {
    const __m128i k = _mm_set1_epi64x(colour_words(colour));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        __m128i* d_address = reinterpret_cast<__m128i*>(destination + i);
        // An opaque source gets no shortcut, since the tint may make it translucent: alpha 255
        // under colour alpha 128 becomes 128.
        _mm_storeu_si128(d_address, blend_tinted_four_sse41(s, k, _mm_loadu_si128(d_address)));
    }
    // Tinting comes first so that the scaled alpha, rather than the source's own, weights the
    // destination.
    for (; i < count; ++i) destination[i] = blend_pixel(tint_pixel(source[i], colour), destination[i]);
}

}  // namespace veltrane::raster::detail
