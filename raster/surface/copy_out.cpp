/*
 * Blends the renderer's canvas onto a caller's target by one of two routes. The first cuts both
 * into bands of 64 rows and blends the covered tiles of each band; the second blends just the
 * rectangles derived from the dirty tiles, and hands over to the first when the frame size
 * changed. In both, a job writes target pixels that no other job writes, while the canvas and tile
 * grid are only read.
 */
#include "raster/surface/copy_out.h"

#include <algorithm>

#include "raster/base/raster_assert.h"
#include "raster/color/blend_row.h"
#include "raster/renderer/fan_out.h"
#include "raster/surface/changed_areas.h"

namespace veltrane::raster {

void copy_dirty_tiles(const RasterRenderer& renderer, SurfaceBuffer& target) {
    const SurfaceBuffer& canvas = renderer.canvas;
    // This return also keeps the division by `band_pixels` below from dividing by zero, as an
    // empty canvas may have width 0.
    if (canvas.pixel_count() == 0) return;
    VELTRANE_RASTER_ASSERT(canvas.pixel_count() == canvas.width() * canvas.height());
    VELTRANE_RASTER_ASSERT(canvas.pixel_count() == target.pixel_count());
    VELTRANE_RASTER_ASSERT(canvas.width() == target.width());

    const TileGrid& tiles = renderer.tiles;
    VELTRANE_RASTER_ASSERT(tiles.flags.size() == tiles.tiles_x * tiles.tiles_y);
    const std::uint64_t width = target.width();
    const std::uint64_t band_pixels = width * tile_size;
    // Rounded up so that a short last band gets its own job: a 100 × 130 target has 13000 pixels
    // in bands of 6400, so 3 bands, the last with 200 pixels, or 2 rows.
    const std::size_t band_count = (target.pixel_count() + band_pixels - 1) / band_pixels;

    auto copy_band = [&](std::size_t r) {
        const std::size_t first = r * band_pixels;
        const std::size_t length = std::min<std::size_t>(band_pixels, target.pixel_count() - first);
        SurfaceBuffer band = new_surface_buffer(target.pixels().subspan(first, length), width, length / width);
        // The band count comes from the target's pixels but the flags from the grid, so a band
        // below the grid's last row has no flags to read.
        if (r >= tiles.tiles_y) return;
        const std::uint64_t rows = std::min(band.height(), tile_size);
        const auto covered = [&](std::uint64_t tx) { return (tiles.flags[r * tiles.tiles_x + tx] & tile_covered) != 0; };
        // Each run of covered tiles side by side is blended as one stretch of rows: fewer, longer calls.
        for (std::uint64_t tx = 0; tx < tiles.tiles_x; ++tx) {
            if (!covered(tx)) continue;
            const std::uint64_t first_tile = tx;
            while (tx + 1 < tiles.tiles_x && covered(tx + 1)) ++tx;
            const std::uint64_t x0 = first_tile * tile_size;
            // The last tile may reach past the right edge: at width 100, tile 1 would end at 128
            // and is cut to 100.
            const std::uint64_t x1 = std::min(width, (tx + 1) * tile_size);
            for (std::uint64_t h = 0; h < rows; ++h) {
                blend_row(renderer.simd_level, canvas.row(tile_size * r + h, x0, x1), band.row(h, x0, x1));
            }
        }
    };
    fan_out(band_count, copy_band);
}

void copy_changed_areas(const RasterRenderer& renderer, SurfaceBuffer& target, std::vector<PixelArea>& changed) {
    if (renderer.size_changed) {
        copy_dirty_tiles(renderer, target);
        // Replaces what the list held, unlike the path below, which appends.
        changed.assign(1, {0, 0, target.width(), target.height()});
        return;
    }
    const SurfaceBuffer& canvas = renderer.canvas;
    VELTRANE_RASTER_ASSERT(canvas.width() == target.width());
    VELTRANE_RASTER_ASSERT(canvas.pixel_count() == target.pixel_count());
    // Taken before the append, so that areas already in the list are reported again but not
    // blended again.
    const std::size_t first = changed.size();
    append_changed_areas(renderer.tiles, changed);
    // The areas of one frame never overlap: one job each.
    const std::span<const PixelArea> areas = std::span(changed).subspan(first);
    auto copy_area = [&](std::size_t i) {
        const PixelArea& area = areas[i];
        for (std::uint64_t y = area.y0; y < area.y1; ++y) {
            blend_row(renderer.simd_level, canvas.row(y, area.x0, area.x1), target.row(y, area.x0, area.x1));
        }
    };
    fan_out(areas.size(), copy_area);
}

}  // namespace veltrane::raster
