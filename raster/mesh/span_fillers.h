#pragma once
// The six span fillers of the mesh rasteriser. Each sets its triangle up at one precision, walks the
// covered rows, and hands every row's run to the span routines of one instruction level. A triangle whose
// set-up is absent draws nothing.

#include <array>
#include <cstdint>
#include <span>

#include "raster/mesh/span_ops.h"
#include "raster/mesh/triangle_runs.h"

namespace veltrane::raster {
namespace detail {

inline std::array<Lanes, 3> uv_lanes(const std::array<Vec2, 3>& uvs) {
    return {Lanes{uvs[0].x, uvs[0].y, 0, 0}, Lanes{uvs[1].x, uvs[1].y, 0, 0}, Lanes{uvs[2].x, uvs[2].y, 0, 0}};
}

}  // namespace detail

// Coordinates and colours vary: sample at every pixel, shade by the interpolated colour, blend.
template <EdgePrecision precision, typename Ops>
void fill_textured_gouraud(SurfaceBuffer& target, const TriangleRecord& record, const CachedTexture& texture) {
    const std::array<Lanes, 3> uvs = detail::uv_lanes(record.uvs);
    detail::fill_runs<precision, 2>(target, record, {&record.vertex_colours_f, &uvs},
                                    [&](std::span<Pixel> pixels, const auto& starts, const auto& planes) {
                                        Ops::textured_gouraud_run(pixels.data(), pixels.size(), starts[0],
                                                                  planes[0].x_step, starts[1], planes[1].x_step,
                                                                  texture);
                                    });
}

// One texel shaded by the interpolated colour; stored (everything opaque) or blended. The level's own
// routine walks the rows and shades the runs in one body.
template <EdgePrecision precision, typename Ops>
void fill_texel_gouraud_opaque(SurfaceBuffer& target, const TriangleRecord& record) {
    Ops::template fill_texel_gouraud<precision>(target, record, true);
}

template <EdgePrecision precision, typename Ops>
void fill_texel_gouraud_blended(SurfaceBuffer& target, const TriangleRecord& record) {
    Ops::template fill_texel_gouraud<precision>(target, record, false);
}

// Coordinates vary, one colour: sample at every pixel, tint by the colour, blend.
template <EdgePrecision precision, typename Ops>
void fill_textured_flat(SurfaceBuffer& target, const TriangleRecord& record, const CachedTexture& texture) {
    const std::array<Lanes, 3> uvs = detail::uv_lanes(record.uvs);
    detail::fill_runs<precision, 1>(target, record, {&uvs},
                                    [&](std::span<Pixel> pixels, const auto& starts, const auto& planes) {
                                        Ops::textured_flat_run(pixels.data(), pixels.size(), record.flat_colour,
                                                               starts[0], planes[0].x_step, texture);
                                    });
}

// One colour, the product of texel and vertex colour: stored when opaque, else blended.
template <EdgePrecision precision, typename Ops>
void fill_flat_opaque(SurfaceBuffer& target, const TriangleRecord& record) {
    detail::fill_runs<precision, 0>(target, record, {}, [&](std::span<Pixel> pixels, const auto&, const auto&) {
        Ops::store_run(pixels.data(), pixels.size(), record.product_colour);
    });
}

template <EdgePrecision precision, typename Ops>
void fill_flat_blended(SurfaceBuffer& target, const TriangleRecord& record) {
    detail::fill_runs<precision, 0>(target, record, {}, [&](std::span<Pixel> pixels, const auto&, const auto&) {
        Ops::blend_run(pixels.data(), pixels.size(), record.product_colour);
    });
}

}  // namespace veltrane::raster
