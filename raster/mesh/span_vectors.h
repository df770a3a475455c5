#pragma once
// Vector steps of the shaded runs: pixel pairs in SSE2 for every level, four pixels in AVX2 (those steps
// carry their target).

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
inline __m128i unit_bytes(__m128 c) {
    const __m128 clamped = _mm_min_ps(_mm_max_ps(c, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
}

// A white texel leaves the colour bytes as they are, div255(x × 255) = x, so its runs skip the product.
constexpr Pixel white_texel = 0xffffffffu;

// Shades one or two pixels (count 1 or 2) from colour c and c + step, and advances c past the two. The
// second lane of a single pixel is computed from a colour nobody reads and never leaves the register.
[[gnu::always_inline]] inline void shade_texel_pair(Pixel* pixels, std::size_t count, __m128& c, __m128 step,
                                                    __m128i texel_words, bool white, bool store) {
    const __m128 c0 = c;
    const __m128 c1 = _mm_add_ps(c0, step);
    c = _mm_add_ps(c1, step);
    const __m128i words = _mm_packs_epi32(unit_bytes(c0), unit_bytes(c1));
    const __m128i source = white ? words : div255_words(_mm_mullo_epi16(words, texel_words));
    __m128i result = source;
    if (!store) {
        const __m128i inverse = _mm_xor_si128(source, _mm_set1_epi16(255));
        const __m128i inverse_alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(inverse, 0xff), 0xff);
        result = over_words(source, _mm_unpacklo_epi8(load_pixels(pixels, count), _mm_setzero_si128()), inverse_alpha);
    }
    store_pixels(pixels, count, _mm_packus_epi16(result, result));
}

VELTRANE_TARGET_AVX2 inline __m256i unit_bytes_avx2(__m256 c) {
    const __m256 clamped = _mm256_min_ps(_mm256_max_ps(c, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(clamped, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f)));
}

}  // namespace veltrane::raster::detail
