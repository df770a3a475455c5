// AVX2 row routines: eight pixels per 256-bit step, one four-pixel step, then single pixels.

#include "raster/color/blend_kernels.h"
#include "raster/color/blend_levels.h"

namespace veltrane::raster::detail {
namespace {

// Unpacking works within each 128-bit lane: the low half holds pixels 0, 1 and 4, 5, the high half
// pixels 2, 3 and 6, 7, and packing the halves back restores pixels 0 to 7 in order. The quotients are at
// most 255, so they pack back to bytes unchanged, and a saturating byte addition of the source gives
// min(255, source + quotient) without widening the source.
VELTRANE_TARGET_AVX2 __m256i blend_eight_avx2(__m256i source, __m256i destination) {
    const __m256i alpha_low = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,  //
                                               3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i alpha_high = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,  //
                                                11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i inverse = _mm256_xor_si256(source, _mm256_set1_epi8(-1));
    const __m256i low = div255_words_avx2(
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(destination, zero), _mm256_shuffle_epi8(inverse, alpha_low)));
    const __m256i high = div255_words_avx2(
        _mm256_mullo_epi16(_mm256_unpackhi_epi8(destination, zero), _mm256_shuffle_epi8(inverse, alpha_high)));
    return _mm256_adds_epu8(source, _mm256_packus_epi16(low, high));
}

VELTRANE_TARGET_AVX2 __m256i tinted_half_avx2(__m256i source_words, __m256i colour, __m256i destination_words) {
    return over_words_by_alpha_avx2(div255_words_avx2(_mm256_mullo_epi16(source_words, colour)), destination_words);
}

}  // namespace

VELTRANE_TARGET_AVX2 void blend_row_avx2(const Pixel* source, Pixel* destination, std::size_t count) {
    const __m256i alpha_bytes = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        __m256i* d_address = reinterpret_cast<__m256i*>(destination + i);
        if (_mm256_testc_si256(s, alpha_bytes)) {  // all eight opaque
            _mm256_storeu_si256(d_address, s);
            continue;
        }
        if (_mm256_testz_si256(s, s)) continue;  // all eight transparent black
        _mm256_storeu_si256(d_address, blend_eight_avx2(s, _mm256_loadu_si256(d_address)));
    }
    if (i + 4 <= count) {
        __m128i* d_address = reinterpret_cast<__m128i*>(destination + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_storeu_si128(d_address, blend_four_sse41(s, _mm_loadu_si128(d_address)));
        i += 4;
    }
    for (; i < count; ++i) blend_single(source[i], destination[i]);
}

VELTRANE_TARGET_AVX2 void blend_tinted_row_avx2(const Pixel* source, Pixel colour, Pixel* destination,
                                                std::size_t count) {
    const std::int64_t k_words = colour_words(colour);
    const __m256i k = _mm256_set1_epi64x(k_words);
    const __m256i zero = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        __m256i* d_address = reinterpret_cast<__m256i*>(destination + i);
        const __m256i d = _mm256_loadu_si256(d_address);
        const __m256i low = tinted_half_avx2(_mm256_unpacklo_epi8(s, zero), k, _mm256_unpacklo_epi8(d, zero));
        const __m256i high = tinted_half_avx2(_mm256_unpackhi_epi8(s, zero), k, _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(d_address, _mm256_packus_epi16(low, high));
    }
    if (i + 4 <= count) {
        __m128i* d_address = reinterpret_cast<__m128i*>(destination + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_storeu_si128(d_address, blend_tinted_four_sse41(s, _mm_set1_epi64x(k_words), _mm_loadu_si128(d_address)));
        i += 4;
    }
    for (; i < count; ++i) destination[i] = blend_pixel(tint_pixel(source[i], colour), destination[i]);
}

}  // namespace veltrane::raster::detail
