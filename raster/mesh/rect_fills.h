#pragma once
// The rectangle fast path: both triangles of a rectangle pair drawn at once, row by row, without edge
// functions. A column is covered when min x < i + 0.5 <= max x, a row likewise, as the triangle fill rule
// decides for the same rectangle: centres on the left and top edges are outside, those on the right and
// bottom edges inside.

#include <optional>

#include "raster/mesh/span_ops.h"
#include "raster/mesh/triangle_record.h"
#include "raster/renderer/texture_cache.h"
#include "raster/surface/surface_buffer.h"

namespace veltrane::raster {

// Covered columns x0 … x1 - 1 and rows y0 … y1 - 1 of the box inside the clip; none when the box is not
// finite or covers no pixel centre.
std::optional<PixelRect> covered_pixels(const Bounds& box, const PixelRect& clip);

// Where the texel-for-texel copy of a rectangle starts: texel (tx, ty) goes to its first covered pixel.
struct TexelRows {
    std::uint64_t tx = 0;
    std::uint64_t ty = 0;
};

// The texture mapping of a rectangle pair over its covered pixels: the texture coordinate at the first
// covered pixel's centre and its change per pixel and per row.
struct RectMapping {
    float u_start = 0.0f;
    float v_start = 0.0f;
    float du = 0.0f;
    float dv = 0.0f;
};

RectMapping rect_mapping(const TriangleRecord& record, const PixelRect& covered);

// When the mapping is one to one (about a texel per pixel, samples near texel centres, rows inside the
// texture), the texel rows to copy.
std::optional<TexelRows> one_to_one_rows(const RectMapping& mapping, const TriangleRecord& record,
                                         const PixelRect& covered, const CachedTexture& texture);

namespace detail {

template <typename Run>
void for_each_covered_row(SurfaceBuffer& target, const PixelRect& covered, Run&& run) {
    for (std::uint64_t y = covered.y0; y < covered.y1; ++y) run(target.row(y, covered.x0, covered.x1));
}

}  // namespace detail

// Every covered pixel becomes the product colour (which is opaque).
template <typename Ops>
void fill_rect_opaque(SurfaceBuffer& target, const TriangleRecord& record) {
    const std::optional<PixelRect> covered = covered_pixels(record.bounds, record.clip_px);
    if (!covered) return;
    detail::for_each_covered_row(
        target, *covered, [&](std::span<Pixel> row) { Ops::store_run(row.data(), row.size(), record.product_colour); });
}

// The product colour over every covered pixel.
template <typename Ops>
void fill_rect_blended(SurfaceBuffer& target, const TriangleRecord& record) {
    const std::optional<PixelRect> covered = covered_pixels(record.bounds, record.clip_px);
    if (!covered) return;
    detail::for_each_covered_row(
        target, *covered, [&](std::span<Pixel> row) { Ops::blend_run(row.data(), row.size(), record.product_colour); });
}

// The texture mapped along the axes, tinted by the flat colour and blended: texel rows when the mapping is
// one to one, else a sample per pixel, u growing by du along a row and v by dv from row to row.
template <typename Ops>
void fill_axis_aligned_rect(SurfaceBuffer& target, const CachedTexture& texture, const TriangleRecord& record) {
    const std::optional<PixelRect> covered = covered_pixels(record.bounds, record.clip_px);
    if (!covered) return;
    const RectMapping mapping = rect_mapping(record, *covered);
    const std::uint64_t width = covered->x1 - covered->x0;
    if (const std::optional<TexelRows> rows = one_to_one_rows(mapping, record, *covered, texture)) {
        for (std::uint64_t r = 0; r < covered->y1 - covered->y0; ++r) {
            const std::span<const Pixel> texels = checked_row(std::span<const Pixel>(texture.pixels), texture.width,
                                                              rows->ty + r, rows->tx, rows->tx + width);
            blend_tinted_row(Ops::level, texels, record.flat_colour,
                             target.row(covered->y0 + r, covered->x0, covered->x1));
        }
        return;
    }
    float v = mapping.v_start;
    const Lanes step{mapping.du, 0.0f, 0.0f, 0.0f};
    detail::for_each_covered_row(target, *covered, [&](std::span<Pixel> row) {
        Ops::textured_flat_run(row.data(), row.size(), record.flat_colour, Lanes{mapping.u_start, v, 0.0f, 0.0f}, step,
                               texture);
        v += mapping.dv;
    });
}

}  // namespace veltrane::raster
