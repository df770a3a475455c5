// Baseline row routines: four pixels per step in SSE2, then single pixels.

#include <emmintrin.h>

#include "raster/color/blend_kernels.h"
#include "raster/color/blend_levels.h"

namespace veltrane::raster::detail {
namespace {

// Repeats word 3 of each pixel over its four words.
__m128i alpha_of_each_pixel(__m128i words) {
    // The selector 0xff picks word 3 for all four places. One shuffle handles the low pixel and
    // the other the high pixel, each copying the opposite half unchanged.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, 0xff), 0xff);
}

}  // namespace

void blend_row_sse2(const Pixel* source, Pixel* destination, std::size_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi8(-1);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        __m128i* d_address = reinterpret_cast<__m128i*>(destination + i);
        // Bits 3, 7, 11 and 15 of the mask stand for the four alpha bytes, so colour bytes may
        // hold anything. At alpha 255 the destination's factor is 0 and the result is the source
        // itself.
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(s, ones)) & 0x8888) == 0x8888) {
            _mm_storeu_si128(d_address, s);
            continue;
        }
        // All sixteen bytes have to be zero, not only the alphas: a pixel with alpha 0 and a
        // colour byte of 10 still adds 10 to the destination.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xffff) continue;
        const __m128i d = _mm_loadu_si128(d_address);
        const __m128i inverse = _mm_xor_si128(s, ones);
        const __m128i low = div255_words(
            _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), alpha_of_each_pixel(_mm_unpacklo_epi8(inverse, zero))));
        const __m128i high = div255_words(
            _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), alpha_of_each_pixel(_mm_unpackhi_epi8(inverse, zero))));
        _mm_storeu_si128(d_address, over_packed_quotients(s, low, high));
    }
    // At most three pixels are left; stepping singly keeps every load and store inside the row.
    for (; i < count; ++i) blend_single(source[i], destination[i]);
}

void blend_tinted_row_sse2(const Pixel* source, Pixel colour, Pixel* destination, std::size_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_set1_epi64x(colour_words(colour));
    const __m128i byte_max = _mm_set1_epi16(255);
    // The destination is weighted by the alpha of the product, not of the source: source alpha 128
    // under colour alpha 128 gives 64, so the destination's factor is 191.
    const auto half = [&](__m128i s_words, __m128i d_words) {
        const __m128i product = div255_words(_mm_mullo_epi16(s_words, k));
        return over_words(product, d_words, alpha_of_each_pixel(_mm_xor_si128(product, byte_max)));
    };
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        __m128i* d_address = reinterpret_cast<__m128i*>(destination + i);
        const __m128i d = _mm_loadu_si128(d_address);
        const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(d_address, _mm_packus_epi16(low, high));
    }
    for (; i < count; ++i) destination[i] = blend_pixel(tint_pixel(source[i], colour), destination[i]);
}

}  // namespace veltrane::raster::detail
