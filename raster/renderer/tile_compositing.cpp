#include "raster/renderer/tile_compositing.h"

#include <algorithm>

#include "raster/color/blend_row.h"
#include "raster/renderer/tile_grid.h"

namespace veltrane::raster {
namespace {

bool has_non_zero_pixel(const MeshLayer& layer, std::uint64_t row_begin, std::uint64_t row_end,
                        std::uint64_t column_begin, std::uint64_t column_end) {
    for (std::uint64_t row = row_begin; row < row_end; ++row) {
        const std::span<const Pixel> pixels = layer_row(layer, row, column_begin, column_end);
        if (std::ranges::any_of(pixels, [](Pixel p) { return p != 0; })) return true;
    }
    return false;
}

bool lists_tile(const MeshLayer& layer, std::uint32_t entry) {
    return std::ranges::find(layer.tile_list, entry) != layer.tile_list.end();
}

}  // namespace

void build_layer_tiles(MeshLayer& layer, std::uint64_t tiles_x, std::uint64_t tiles_y) {
    layer.tile_list.clear();
    const std::uint64_t x = layer.x;
    const std::uint64_t y = layer.y;
    const std::uint64_t column_begin = std::min(tiles_x, x / tile_size);
    const std::uint64_t column_end = std::min(tiles_x, tiles_for(x + layer.width));
    const std::uint64_t row_begin = y / tile_size;
    const std::uint64_t row_end = std::min(tiles_y, tiles_for(y + layer.height));
    for (std::uint64_t ty = row_begin; ty < row_end; ++ty) {
        const std::uint64_t layer_row_begin = std::max(tile_size * ty, y) - y;
        const std::uint64_t layer_row_end = std::min(tile_size * ty + tile_size, y + layer.height) - y;
        for (std::uint64_t tx = column_begin; tx < column_end; ++tx) {
            const std::uint64_t layer_column_begin = std::max(tile_size * tx, x) - x;
            const std::uint64_t layer_column_end = std::min(tile_size * tx + tile_size, x + layer.width) - x;
            if (has_non_zero_pixel(layer, layer_row_begin, layer_row_end, layer_column_begin, layer_column_end)) {
                layer.tile_list.push_back(tile_entry(tx, ty));
            }
        }
    }
}

void composite_tile(SimdLevel level, std::span<const MeshLayer* const> layers_by_draw_index, SurfaceBuffer& band,
                    std::uint64_t tx, std::uint64_t ty, std::uint64_t canvas_height, std::uint64_t band_first_row) {
    composite_tile_area(level, layers_by_draw_index, band, tx, ty, tile_area(tx, ty), canvas_height, band_first_row);
}

void composite_tile_area(SimdLevel level, std::span<const MeshLayer* const> layers_by_draw_index, SurfaceBuffer& band,
                         std::uint64_t tx, std::uint64_t ty, const PixelArea& area, std::uint64_t canvas_height,
                         std::uint64_t band_first_row) {
    const std::uint64_t band_width = band.width();
    const PixelArea clipped = area_intersection(area, tile_area(tx, ty));
    const std::uint64_t x0 = clipped.x0;
    const std::uint64_t x1 = std::min(band_width, clipped.x1);
    const std::uint64_t y0 = clipped.y0;
    const std::uint64_t y1 = std::min(canvas_height, clipped.y1);
    if (x0 >= x1 || y0 >= y1) return;

    for (std::uint64_t y = y0; y < y1; ++y) {
        std::ranges::fill(band.row(y - band_first_row, x0, x1), Pixel{0});
    }

    const std::uint32_t entry = tile_entry(tx, ty);
    const std::uint64_t band_end_row = band_first_row + band.height();
    for (const MeshLayer* layer : layers_by_draw_index) {
        if (!lists_tile(*layer, entry)) continue;
        const std::uint64_t xs = std::max(x0, layer->x);
        const std::uint64_t xe = std::min({x1, layer->x + layer->width, band_width});
        const std::uint64_t ys = std::max(y0, layer->y);
        const std::uint64_t ye = std::min({y1, layer->y + layer->height, band_end_row});
        if (xs >= xe || ys >= ye) continue;
        for (std::uint64_t y = ys; y < ye; ++y) {
            blend_row(level, layer_row(*layer, y - layer->y, xs - layer->x, xe - layer->x),
                      band.row(y - band_first_row, xs, xe));
        }
    }
}

}  // namespace veltrane::raster
