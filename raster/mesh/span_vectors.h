#pragma once
// Vector steps of the shaded runs, for the SSE4.1 and AVX2 routines only (each carries its target).

#include <immintrin.h>

#include "raster/color/blend_kernels.h"

namespace veltrane::raster::detail {

// unit_to_byte of four floats, as 32-bit integers. MAXPS returns its second operand when either is NaN,
// so max(c, 0) turns NaN into 0 as the scalar form does; the values then lie in [0.5, 255.5] and truncate
// safely.
VELTRANE_TARGET_SSE41 inline __m128i unit_bytes_sse41(__m128 c) {
    const __m128 clamped = _mm_min_ps(_mm_max_ps(c, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
}

// div255(colour word × texel word), word by word.
VELTRANE_TARGET_SSE41 inline __m128i shaded_words_sse41(__m128i colour_words, __m128i texel_words) {
    return div255_words(_mm_mullo_epi16(colour_words, texel_words));
}

// Two pixels of source words over two of destination words.
VELTRANE_TARGET_SSE41 inline __m128i over_words_by_alpha_sse41(__m128i source, __m128i destination) {
    const __m128i alpha_words = _mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m128i inverse = _mm_shuffle_epi8(_mm_xor_si128(source, _mm_set1_epi16(255)), alpha_words);
    return over_words(source, destination, inverse);
}

VELTRANE_TARGET_AVX2 inline __m256i unit_bytes_avx2(__m256 c) {
    const __m256 clamped = _mm256_min_ps(_mm256_max_ps(c, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(clamped, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f)));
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
