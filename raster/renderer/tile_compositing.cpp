#include "raster/renderer/tile_compositing.h"

#include <algorithm>
#include <limits>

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

// A view of pixels whose row y, column x holds frame pixel (origin_x + x, origin_y + y): a band of canvas
// rows, or a kept composite.
struct TileTarget {
    SurfaceBuffer& pixels;
    std::uint64_t origin_x;
    std::uint64_t origin_y;

    std::span<Pixel> row(std::uint64_t y, std::uint64_t x0, std::uint64_t x1) const {
        return pixels.row(y - origin_y, x0 - origin_x, x1 - origin_x);
    }
};

// The area's pixels become the layer's inside `part` and 0 elsewhere.
void copy_layer_part(const MeshLayer& layer, const PixelArea& part, const PixelArea& area, const TileTarget& target) {
    for (std::uint64_t y = area.y0; y < area.y1; ++y) {
        const std::span<Pixel> row = target.row(y, area.x0, area.x1);
        if (y < part.y0 || y >= part.y1) {
            std::ranges::fill(row, Pixel{0});
            continue;
        }
        std::ranges::fill(row.first(part.x0 - area.x0), Pixel{0});
        std::ranges::copy(layer_row(layer, y - layer.y, part.x0 - layer.x, part.x1 - layer.x),
                          row.begin() + static_cast<std::ptrdiff_t>(part.x0 - area.x0));
        std::ranges::fill(row.last(area.x1 - part.x1), Pixel{0});
    }
}

void blend_layer_part(SimdLevel level, const MeshLayer& layer, const PixelArea& part, const TileTarget& target) {
    for (std::uint64_t y = part.y0; y < part.y1; ++y) {
        blend_row(level, layer_row(layer, y - layer.y, part.x0 - layer.x, part.x1 - layer.x),
                  target.row(y, part.x0, part.x1));
    }
}

// Composites the tile's layers from the one at `first` (counting only layers that list the tile) over the
// area: the first of them is copied in when `copy_first`, so the area needs no clearing. Returns the layer
// pixels it copied or blended.
std::uint64_t composite_layers(SimdLevel level, std::span<const MeshLayer* const> layers, std::uint32_t entry,
                               std::size_t first, std::size_t end, const PixelArea& area, bool copy_first,
                               const TileTarget& target) {
    std::uint64_t composited = 0;
    std::size_t position = 0;
    for (const MeshLayer* layer : layers) {
        if (position >= end) break;
        if (!lists_tile(*layer, entry)) continue;
        if (position++ < first) continue;
        const PixelArea part = area_intersection(area, layer_area(*layer));
        if (part.empty()) continue;
        if (copy_first) {
            copy_layer_part(*layer, part, area, target);
            copy_first = false;
        } else {
            blend_layer_part(level, *layer, part, target);
        }
        composited += part.pixel_count();
    }
    if (copy_first) {
        for (std::uint64_t y = area.y0; y < area.y1; ++y) std::ranges::fill(target.row(y, area.x0, area.x1), Pixel{0});
    }
    return composited;
}

// How many of the tile's first layers the kept composite holds now: all it names when they are still the
// tile's first layers, in order; else 0.
std::size_t kept_layers_in_place(const KeptComposite& kept, std::span<const MeshLayer* const> layers,
                                 std::uint32_t entry) {
    if (kept.layers.empty()) return 0;
    std::size_t matched = 0;
    for (const MeshLayer* layer : layers) {
        if (!lists_tile(*layer, entry)) continue;
        if (layer->serial != kept.layers[matched]) return 0;
        if (++matched == kept.layers.size()) return matched;
    }
    return 0;
}

// Brings the kept composite up to date: starts it again unless the layers it holds are still the tile's
// first ones, then blends into it, over the whole tile, the layers right above them that were not drawn
// afresh this frame (a layer drawn afresh is likely to change again). Returns the layer pixels blended.
std::uint64_t update_kept(SimdLevel level, KeptComposite& kept, std::span<const MeshLayer* const> layers,
                          std::uint32_t entry, const PixelArea& whole_tile) {
    const std::size_t held = kept_layers_in_place(kept, layers, entry);
    kept.layers.resize(held);
    SurfaceBuffer pixels = new_surface_buffer(kept.pixels, tile_size, tile_size);
    const TileTarget target{pixels, whole_tile.x0, whole_tile.y0};
    std::uint64_t composited = 0;
    std::size_t position = 0;
    for (const MeshLayer* layer : layers) {
        if (!lists_tile(*layer, entry)) continue;
        if (position++ < held) continue;
        if (layer->changed) break;
        // Blending over transparent black gives the layer's own pixels, as copying it into a cleared tile does.
        if (kept.layers.empty()) std::ranges::fill(kept.pixels, Pixel{0});
        const PixelArea part = area_intersection(whole_tile, layer_area(*layer));
        if (!part.empty()) blend_layer_part(level, *layer, part, target);
        composited += part.pixel_count();
        kept.layers.push_back(layer->serial);
    }
    return composited;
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
    composite_tile_area(level, layers_by_draw_index, band, tx, ty, tile_area(tx, ty), canvas_height, band_first_row,
                        nullptr);
}

std::uint64_t composite_tile_area(SimdLevel level, std::span<const MeshLayer* const> layers_by_draw_index,
                                  SurfaceBuffer& band, std::uint64_t tx, std::uint64_t ty, const PixelArea& area,
                                  std::uint64_t canvas_height, std::uint64_t band_first_row, KeptComposite* kept) {
    const std::uint64_t band_width = band.width();
    const std::uint64_t band_end_row = band_first_row + band.height();
    const PixelArea whole_tile = area_intersection(tile_area(tx, ty), {0, 0, band_width, std::min(canvas_height, band_end_row)});
    const PixelArea tile = area_intersection(area, whole_tile);
    if (tile.empty()) return 0;

    // A layer blended over transparent black gives its own pixels, so the first layer in the tile is copied
    // in and only the pixels it leaves out are cleared.
    const std::uint32_t entry = tile_entry(tx, ty);
    const TileTarget band_target{band, 0, band_first_row};
    constexpr std::size_t all = std::numeric_limits<std::size_t>::max();
    if (kept == nullptr) return composite_layers(level, layers_by_draw_index, entry, 0, all, tile, true, band_target);

    kept->pixels.resize(tile_size * tile_size);
    const std::uint64_t kept_composited = update_kept(level, *kept, layers_by_draw_index, entry, whole_tile);
    const std::size_t below = kept->layers.size();
    if (below == 0) return composite_layers(level, layers_by_draw_index, entry, 0, all, tile, true, band_target);
    const std::span<const Pixel> kept_pixels(kept->pixels);
    for (std::uint64_t y = tile.y0; y < tile.y1; ++y) {
        const std::size_t from = (y - whole_tile.y0) * tile_size + (tile.x0 - whole_tile.x0);
        std::ranges::copy(kept_pixels.subspan(from, tile.x1 - tile.x0), band_target.row(y, tile.x0, tile.x1).begin());
    }
    return kept_composited +
           composite_layers(level, layers_by_draw_index, entry, below, all, tile, false, band_target);
}

}  // namespace veltrane::raster
