#pragma once
// Vector steps shared by the row routines of each level. The baseline helpers use SSE2 only; the
// SSE4.1 steps carry their own target, so they may be called from SSE4.1 and AVX2 routines alone.
//
// Pixels are widened to 16-bit words (four words a pixel). A product d × (255 - a) is at most 65025, so
// it fits an unsigned word, and div255 is ((x + 128) × 257) >> 16, the high half of one multiply. The sum
// s + div255(...) is at most 510, and packing back with unsigned saturation gives min(255, sum).

#include <immintrin.h>

#include <cstdint>

#include "raster/base/pixel.h"
#include "raster/color/blend_pixel.h"

#define VELTRANE_TARGET_SSE41 __attribute__((target("sse4.1")))
#define VELTRANE_TARGET_AVX2 __attribute__((target("avx2")))

namespace veltrane::raster::detail {

inline __m128i div255_words(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// source + div255(destination × inverse_alpha), word by word.
inline __m128i over_words(__m128i source, __m128i destination, __m128i inverse_alpha) {
    return _mm_add_epi16(source, div255_words(_mm_mullo_epi16(destination, inverse_alpha)));
}

// min(255, source + quotient) for sixteen bytes whose quotients come as two halves of words: a quotient is
// at most 255, so it packs back to a byte unchanged, and a saturating byte addition spares widening the
// source.
inline __m128i over_packed_quotients(__m128i source, __m128i low_quotients, __m128i high_quotients) {
    return _mm_adds_epu8(source, _mm_packus_epi16(low_quotients, high_quotients));
}

// The colour of a tinted blend as four words, ready to be repeated across a register.
inline std::int64_t colour_words(Pixel colour) {
    std::uint64_t words = 0;
    for (int i = 0; i < 4; ++i) words |= std::uint64_t{pixel_byte(colour, i)} << (16 * i);
    return static_cast<std::int64_t>(words);
}

// The single-pixel step of every level, with the shortcuts that make most UI pixels cheap.
inline void blend_single(Pixel source, Pixel& destination) {
    if (source >> 24 == 255u) {
        destination = source;
    } else if (source != 0) {
        destination = blend_pixel(source, destination);
    }
}

VELTRANE_TARGET_SSE41 inline __m128i blend_four_sse41(__m128i source, __m128i destination) {
    const __m128i alpha_low = _mm_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m128i alpha_high = _mm_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i inverse = _mm_xor_si128(source, _mm_set1_epi8(-1));  // 255 - byte
    const __m128i low =
        div255_words(_mm_mullo_epi16(_mm_cvtepu8_epi16(destination), _mm_shuffle_epi8(inverse, alpha_low)));
    const __m128i high =
        div255_words(_mm_mullo_epi16(_mm_unpackhi_epi8(destination, zero), _mm_shuffle_epi8(inverse, alpha_high)));
    return over_packed_quotients(source, low, high);
}

VELTRANE_TARGET_SSE41 inline __m128i tinted_half_sse41(__m128i source_words, __m128i colour,
                                                       __m128i destination_words) {
    const __m128i alpha_words = _mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m128i product = div255_words(_mm_mullo_epi16(source_words, colour));
    const __m128i inverse = _mm_shuffle_epi8(_mm_xor_si128(product, _mm_set1_epi16(255)), alpha_words);
    return over_words(product, destination_words, inverse);
}

VELTRANE_TARGET_SSE41 inline __m128i blend_tinted_four_sse41(__m128i source, __m128i colour,
                                                             __m128i destination) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = tinted_half_sse41(_mm_cvtepu8_epi16(source), colour, _mm_cvtepu8_epi16(destination));
    const __m128i high = tinted_half_sse41(_mm_unpackhi_epi8(source, zero), colour,
                                           _mm_unpackhi_epi8(destination, zero));
    return _mm_packus_epi16(low, high);
}

VELTRANE_TARGET_AVX2 inline __m256i div255_words_avx2(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// source + div255(destination × inverse_alpha), word by word.
VELTRANE_TARGET_AVX2 inline __m256i over_words_avx2(__m256i source, __m256i destination, __m256i inverse_alpha) {
    return _mm256_add_epi16(source, div255_words_avx2(_mm256_mullo_epi16(destination, inverse_alpha)));
}

// Four pixels of source words over four of destination words.
VELTRANE_TARGET_AVX2 inline __m256i over_words_by_alpha_avx2(__m256i source, __m256i destination) {
    const __m256i alpha_words = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                                 6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i inverse = _mm256_shuffle_epi8(_mm256_xor_si256(source, _mm256_set1_epi16(255)), alpha_words);
    return over_words_avx2(source, destination, inverse);
}

}  // namespace veltrane::raster::detail
