#pragma once
// Vector steps of the shaded runs, for the SSE4.1 and AVX2 routines only (each carries its target).

#include <immintrin.h>

#include <cstddef>

#include "raster/base/pixel.h"
#include "raster/color/blend_kernels.h"

namespace veltrane::raster::detail {

// The first `count` (1 to 4) pixels of a run into the low lanes of a register, the other lanes zero; no
// byte past the run is read. Called with a constant count of 4 it is one unaligned load.
[[gnu::always_inline]] inline __m128i load_pixels(const Pixel* pixels, std::size_t count) {
    switch (count) {
        case 1: return _mm_cvtsi32_si128(static_cast<int>(pixels[0]));
        case 2: return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels));
        case 3:
            return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels)),
                                      _mm_cvtsi32_si128(static_cast<int>(pixels[2])));
        default: return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    }
}

// The low `count` (1 to 4) lanes into the run's first pixels; no byte past the run is written.
[[gnu::always_inline]] inline void store_pixels(Pixel* pixels, std::size_t count, __m128i values) {
    switch (count) {
        case 1: pixels[0] = static_cast<Pixel>(_mm_cvtsi128_si32(values)); return;
        case 2: _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels), values); return;
        case 3:
            _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels), values);
            pixels[2] = static_cast<Pixel>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(values, values)));
            return;
        default: _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), values);
    }
}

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
