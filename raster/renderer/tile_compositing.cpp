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

// The tile's pixels become the layer's inside `part` and 0 elsewhere.
void copy_layer_part(const MeshLayer& layer, const PixelArea& part, const PixelArea& tile, SurfaceBuffer& band,
                     std::uint64_t band_first_row) {
    for (std::uint64_t y = tile.y0; y < tile.y1; ++y) {
        const std::span<Pixel> row = band.row(y - band_first_row, tile.x0, tile.x1);
        if (y < part.y0 || y >= part.y1) {
            std::ranges::fill(row, Pixel{0});
            continue;
        }
        std::ranges::fill(row.first(part.x0 - tile.x0), Pixel{0});
        std::ranges::copy(layer_row(layer, y - layer.y, part.x0 - layer.x, part.x1 - layer.x),
                          row.begin() + static_cast<std::ptrdiff_t>(part.x0 - tile.x0));
        std::ranges::fill(row.last(tile.x1 - part.x1), Pixel{0});
    }
}

void blend_layer_part(SimdLevel level, const MeshLayer& layer, const PixelArea& part, SurfaceBuffer& band,
                      std::uint64_t band_first_row) {
    for (std::uint64_t y = part.y0; y < part.y1; ++y) {
        blend_row(level, layer_row(layer, y - layer.y, part.x0 - layer.x, part.x1 - layer.x),
                  band.row(y - band_first_row, part.x0, part.x1));
    }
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
    const PixelArea tile{clipped.x0, clipped.y0, std::min(band_width, clipped.x1), std::min(canvas_height, clipped.y1)};
    if (tile.empty()) return;

    // A layer blended over transparent black gives its own pixels, so the first layer in the tile is copied
    // in and only the pixels it leaves out are cleared.
    bool filled = false;
    const std::uint32_t entry = tile_entry(tx, ty);
    const std::uint64_t band_end_row = band_first_row + band.height();
    for (const MeshLayer* layer : layers_by_draw_index) {
        if (!lists_tile(*layer, entry)) continue;
        const PixelArea part{std::max(tile.x0, layer->x), std::max(tile.y0, layer->y),
                             std::min({tile.x1, layer->x + layer->width, band_width}),
                             std::min({tile.y1, layer->y + layer->height, band_end_row})};
        if (part.empty()) continue;
        if (filled) {
            blend_layer_part(level, *layer, part, band, band_first_row);
        } else {
            copy_layer_part(*layer, part, tile, band, band_first_row);
            filled = true;
        }
    }
    if (!filled) {
        for (std::uint64_t y = tile.y0; y < tile.y1; ++y) {
            std::ranges::fill(band.row(y - band_first_row, tile.x0, tile.x1), Pixel{0});
        }
    }
}

}  // namespace veltrane::raster
