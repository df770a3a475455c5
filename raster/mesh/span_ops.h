#pragma once
// The span routines of one instruction level, as a type the fillers and the mesh rasteriser are
// instantiated with, so each level gets its own copy of them.

#include "raster/color/blend_row.h"
#include "raster/color/simd_level.h"
#include "raster/mesh/span_kernels.h"

namespace veltrane::raster {

template <SimdLevel level_>
struct SpanOps;

template <>
struct SpanOps<SimdLevel::sse2> {
    static constexpr SimdLevel level = SimdLevel::sse2;
    static constexpr auto store_run = detail::store_run_sse2;
    static constexpr auto blend_run = detail::blend_run_sse2;
    static constexpr auto shade_texel_run = detail::shade_texel_run_sse2;
    template <EdgePrecision precision>
    static constexpr auto fill_texel_gouraud = detail::fill_texel_gouraud_sse2<precision>;
    static constexpr auto textured_gouraud_run = detail::textured_gouraud_run_sse2;
    static constexpr auto textured_flat_run = detail::textured_flat_run_sse2;
};

template <>
struct SpanOps<SimdLevel::sse41> {
    static constexpr SimdLevel level = SimdLevel::sse41;
    static constexpr auto store_run = detail::store_run_sse2;  // a plain store gains nothing from SSE4.1
    static constexpr auto blend_run = detail::blend_run_sse41;
    static constexpr auto shade_texel_run = detail::shade_texel_run_sse2;  // its pixel pairs need nothing beyond SSE2
    template <EdgePrecision precision>
    static constexpr auto fill_texel_gouraud = detail::fill_texel_gouraud_sse2<precision>;
    static constexpr auto textured_gouraud_run = detail::textured_gouraud_run_sse41;
    static constexpr auto textured_flat_run = detail::textured_flat_run_sse41;
};

template <>
struct SpanOps<SimdLevel::avx2> {
    static constexpr SimdLevel level = SimdLevel::avx2;
    static constexpr auto store_run = detail::store_run_avx2;
    static constexpr auto blend_run = detail::blend_run_avx2;
    static constexpr auto shade_texel_run = detail::shade_texel_run_avx2;
    template <EdgePrecision precision>
    static constexpr auto fill_texel_gouraud = detail::fill_texel_gouraud_avx2<precision>;
    static constexpr auto textured_gouraud_run = detail::textured_gouraud_run_avx2;
    static constexpr auto textured_flat_run = detail::textured_flat_run_avx2;
};

}  // namespace veltrane::raster
