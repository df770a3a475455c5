// AVX2 span routines: solid runs eight pixels per 256-bit step, shaded runs four pixels per step (a last
// three too, a last one or two as a pair), sampled runs one pixel at a time.

#include "raster/color/blend_kernels.h"
#include "raster/mesh/sampled_runs.h"
#include "raster/mesh/box_rows.h"
#include "raster/mesh/fixed_triangle_setup.h"
#include "raster/mesh/span_coverage.h"
#include "raster/mesh/span_kernels.h"
#include "raster/mesh/span_vectors.h"
#include "raster/mesh/triangle_record.h"
#include "raster/surface/surface_buffer.h"

namespace veltrane::raster::detail {

VELTRANE_TARGET_AVX2 void store_run_avx2(Pixel* pixels, std::size_t count, Pixel colour) {
    const __m256i c = _mm256_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i), c);
    for (; i < count; ++i) pixels[i] = colour;
}

VELTRANE_TARGET_AVX2 void blend_run_avx2(Pixel* pixels, std::size_t count, Pixel colour) {
    const __m256i c = _mm256_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    if (colour >> 24 == 0) {  // the blend is a saturating sum
        for (; i + 8 <= count; i += 8) {
            __m256i* address = reinterpret_cast<__m256i*>(pixels + i);
            _mm256_storeu_si256(address, _mm256_adds_epu8(_mm256_loadu_si256(address), c));
        }
    } else {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i source = _mm256_unpacklo_epi8(c, zero);
        const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255 - (colour >> 24)));
        for (; i + 8 <= count; i += 8) {
            __m256i* address = reinterpret_cast<__m256i*>(pixels + i);
            const __m256i d = _mm256_loadu_si256(address);
            // Unpacking and packing both work within 128-bit lanes, so the pixel order comes back unchanged.
            _mm256_storeu_si256(address,
                                _mm256_packus_epi16(over_words_avx2(source, _mm256_unpacklo_epi8(d, zero), inverse),
                                                    over_words_avx2(source, _mm256_unpackhi_epi8(d, zero), inverse)));
        }
    }
    for (; i < count; ++i) pixels[i] = blend_pixel(colour, pixels[i]);
}

namespace {

// Shades three or four pixels (count 3 or 4) from colour c, c + step, c + step + step, ... and advances c
// past the four. A fourth lane beyond the count is computed from a colour nobody reads and never leaves
// the register.
[[gnu::always_inline]] VELTRANE_TARGET_AVX2 inline void shade_texel_step_avx2(Pixel* pixels, std::size_t count,
                                                                              __m128& c, __m128 step,
                                                                              __m256i texel_words, bool white,
                                                                              bool store) {
    const __m128 c0 = c;
    const __m128 c1 = _mm_add_ps(c0, step);
    const __m128 c2 = _mm_add_ps(c1, step);
    const __m128 c3 = _mm_add_ps(c2, step);
    c = _mm_add_ps(c3, step);
    const __m256i low = unit_bytes_avx2(_mm256_set_m128(c1, c0));
    const __m256i high = unit_bytes_avx2(_mm256_set_m128(c3, c2));
    // The pack interleaves the 128-bit lanes (pixels 0, 2 | 1, 3); the permutation restores 0, 1, 2, 3.
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xd8);
    const __m256i source = white ? words : div255_words_avx2(_mm256_mullo_epi16(words, texel_words));
    const __m256i result =
        store ? source : over_words_by_alpha_avx2(source, _mm256_cvtepu8_epi16(load_pixels(pixels, count)));
    store_pixels(pixels, count, _mm_packus_epi16(_mm256_castsi256_si128(result), _mm256_extracti128_si256(result, 1)));
}

// The texel's four bytes as words, twice.
[[gnu::always_inline]] VELTRANE_TARGET_AVX2 inline __m256i texel_words_avx2(Pixel texel) {
    return _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(texel)));
}

// A shaded run from colour c: four pixels per step, a last three as one step, a last one or two as a pair.
[[gnu::always_inline]] VELTRANE_TARGET_AVX2 inline void shade_texel_span_avx2(Pixel* pixels, std::size_t count,
                                                                              __m128 c, __m128 step,
                                                                              __m256i texel_words, bool white,
                                                                              bool store) {
    std::size_t j = 0;
    for (; j + 4 <= count; j += 4) shade_texel_step_avx2(pixels + j, 4, c, step, texel_words, white, store);
    if (count - j == 3) {
        shade_texel_step_avx2(pixels + j, 3, c, step, texel_words, white, store);
    } else if (j < count) {
        shade_texel_pair(pixels + j, count - j, c, step, _mm256_castsi256_si128(texel_words), white, store);
    }
}

}  // namespace

VELTRANE_TARGET_AVX2 void shade_texel_run_avx2(Pixel* pixels, std::size_t count, const Lanes& colour,
                                               const Lanes& step, Pixel texel, bool store) {
    shade_texel_span_avx2(pixels, count, _mm_loadu_ps(colour.data()), _mm_loadu_ps(step.data()),
                          texel_words_avx2(texel), texel == white_texel, store);
}

// Set-up, row walk and shading in one AVX2 body. GCC will not take AVX2 code inline into a callback of the
// baseline walk_rows, so the walk's loop is written out here; its steps are baseline inline code, which does
// inline.
template <EdgePrecision precision>
VELTRANE_TARGET_AVX2 void fill_texel_gouraud_avx2(SurfaceBuffer& target, const TriangleRecord& record, bool store) {
    const std::optional<EdgeSetup> setup = setup_fixed_triangle<precision>(record.corners, record.clip_px);
    if (!setup) return;
    const std::array<AttributePlane, 1> planes{setup_planes(setup->edges.functions, record.vertex_colours_f, setup->r)};
    const __m128 step = _mm_loadu_ps(planes[0].x_step.data());
    // Held here rather than read from the record on every row: a pixel store might change the record, as far
    // as the compiler knows.
    const __m256i texel_words = texel_words_avx2(record.texel);
    const bool white = record.texel == white_texel;
    const BoxRows rows(target, *setup);
    RowWalk<1> walk(*setup, planes);
    for (RowBatch<1> batch = walk.first_batch(); !batch.empty(); walk.next_batch(batch)) {
        for (const Span& run : batch.runs()) {
            if (run.first < run.end) {
                const std::span<Pixel> pixels = rows.run(batch.y(), run);
                shade_texel_span_avx2(pixels.data(), pixels.size(), _mm_loadu_ps(batch.starts(run)[0].data()),
                                      step, texel_words, white, store);
            }
            batch.next_row();
        }
    }
}

template void fill_texel_gouraud_avx2<EdgePrecision::Fine>(SurfaceBuffer&, const TriangleRecord&, bool);
template void fill_texel_gouraud_avx2<EdgePrecision::Coarse>(SurfaceBuffer&, const TriangleRecord&, bool);

VELTRANE_TARGET_AVX2 void textured_gouraud_run_avx2(Pixel* pixels, std::size_t count, Lanes colour,
                                                    const Lanes& colour_step, Lanes uv, const Lanes& uv_step,
                                                    const CachedTexture& texture) {
    textured_gouraud_run(pixels, count, colour, colour_step, uv, uv_step, texture);
}

VELTRANE_TARGET_AVX2 void textured_flat_run_avx2(Pixel* pixels, std::size_t count, Pixel colour, Lanes uv,
                                                 const Lanes& uv_step, const CachedTexture& texture) {
    textured_flat_run(pixels, count, colour, uv, uv_step, texture);
}

}  // namespace veltrane::raster::detail
