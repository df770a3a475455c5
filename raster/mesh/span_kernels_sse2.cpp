// Baseline span routines: solid runs four pixels per vector step, shaded runs two pixels per step (an odd
// last pixel included), sampled runs one pixel at a time.

#include <emmintrin.h>

#include "raster/color/blend_kernels.h"
#include "raster/mesh/sampled_runs.h"
#include "raster/mesh/span_kernels.h"
#include "raster/mesh/span_vectors.h"
#include "raster/mesh/triangle_runs.h"

namespace veltrane::raster::detail {

// Fills, blends and shades runs of pixels in vector steps, then finishes the remainder without
// touching memory past the run. Solid blends end in blend_pixel, so the vector steps must round
// exactly as it does. One shading span serves both the single-run entry and the whole-triangle
// fill, which hands it each run's start colour and the step of its one attribute plane. Sampled
// runs are passed straight on to the routines shared by the levels.
void store_run_sse2(Pixel* pixels, std::size_t count, Pixel colour) {
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i + 4), c);
    }
    for (; i < count; ++i) pixels[i] = colour;
}

void blend_run_sse2(Pixel* pixels, std::size_t count, Pixel colour) {
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    std::size_t i = 0;
    // With alpha 0 the pixel underneath keeps its full weight of 255, so only the addition is
    // left; a byte of 200 plus 100 stops at 255.
    if (colour >> 24 == 0) {  // the blend is a saturating sum
        for (; i + 4 <= count; i += 4) {
            __m128i* address = reinterpret_cast<__m128i*>(pixels + i);
            _mm_storeu_si128(address, _mm_adds_epu8(_mm_loadu_si128(address), c));
        }
    } else {
        const __m128i zero = _mm_setzero_si128();
        const __m128i source = _mm_unpacklo_epi8(c, zero);
        // An alpha of 128 gives 127 in all eight words, the weight of the pixel underneath.
        const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (colour >> 24)));
        for (; i + 4 <= count; i += 4) {
            __m128i* address = reinterpret_cast<__m128i*>(pixels + i);
            const __m128i d = _mm_loadu_si128(address);
            // The low half holds pixels 0 and 1, the high half 2 and 3; packing low before high
            // restores their order.
            const __m128i low = over_words(source, _mm_unpacklo_epi8(d, zero), inverse);
            const __m128i high = over_words(source, _mm_unpackhi_epi8(d, zero), inverse);
            _mm_storeu_si128(address, _mm_packus_epi16(low, high));
        }
    }
    for (; i < count; ++i) pixels[i] = blend_pixel(colour, pixels[i]);
}

namespace {

// A shaded run from colour c, two pixels per step, an odd last pixel as a pair's first.
[[gnu::always_inline]] inline void shade_texel_span_sse2(Pixel* pixels, std::size_t count, __m128 c, __m128 step,
                                                         Pixel texel, bool store) {
    const __m128i texel_words = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(texel)), _mm_setzero_si128());
    const bool white = texel == white_texel;
    std::size_t j = 0;
    // Each call moves c on by two steps, so the next pair continues from there; five pixels take
    // pairs at 0 and 2 and a single at 4.
    for (; j + 2 <= count; j += 2) shade_texel_pair(pixels + j, 2, c, step, texel_words, white, store);
    if (j < count) shade_texel_pair(pixels + j, 1, c, step, texel_words, white, store);
}

}  // namespace

void shade_texel_run_sse2(Pixel* pixels, std::size_t count, const Lanes& colour, const Lanes& step, Pixel texel,
                          bool store) {
    shade_texel_span_sse2(pixels, count, _mm_loadu_ps(colour.data()), _mm_loadu_ps(step.data()), texel, store);
}

template <EdgePrecision precision>
void fill_texel_gouraud_sse2(SurfaceBuffer& target, const TriangleRecord& record, bool store) {
    // The start colour is new for each run, while the step comes from the triangle's only plane.
    fill_runs<precision, 1>(target, record, {&record.vertex_colours_f},
                            [&](std::span<Pixel> pixels, const auto& starts, const auto& planes) {
                                shade_texel_span_sse2(pixels.data(), pixels.size(), _mm_loadu_ps(starts[0].data()),
                                                      _mm_loadu_ps(planes[0].x_step.data()), record.texel, store);
                            });
}

// The header only declares the template, so callers in other source files can link only to the
// precisions instantiated here.
template void fill_texel_gouraud_sse2<EdgePrecision::Fine>(SurfaceBuffer&, const TriangleRecord&, bool);
template void fill_texel_gouraud_sse2<EdgePrecision::Coarse>(SurfaceBuffer&, const TriangleRecord&, bool);

void textured_gouraud_run_sse2(Pixel* pixels, std::size_t count, Lanes colour, const Lanes& colour_step, Lanes uv,
                               const Lanes& uv_step, const CachedTexture& texture) {
    textured_gouraud_run(pixels, count, colour, colour_step, uv, uv_step, texture);
}

void textured_flat_run_sse2(Pixel* pixels, std::size_t count, Pixel colour, Lanes uv, const Lanes& uv_step,
                            const CachedTexture& texture) {
    textured_flat_run(pixels, count, colour, uv, uv_step, texture);
}

}  // namespace veltrane::raster::detail
