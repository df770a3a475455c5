/*
 * Renders a frame by redrawing just the parts of a persistent canvas that changed, then copying to
 * the target. Primitives become layers in parallel jobs, whose outcomes are then merged into the
 * mesh cache on the calling thread. The cached layers flag the tiles they cover or dirty, and the
 * dirty areas are composited in parallel, one job per tile row. The renderer holds the canvas,
 * cache, tile flags and counters that the steps share, so the steps must run in the order
 * rasterize_primitives gives them.
 */
#include "raster/renderer/frame_pipeline.h"

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "raster/base/raster_assert.h"
#include "raster/renderer/fan_out.h"
#include "raster/renderer/large_mesh_reading.h"
#include "raster/renderer/layer_job.h"
#include "raster/renderer/texture_updates.h"
#include "raster/renderer/tile_compositing.h"
#include "raster/surface/copy_out.h"

namespace veltrane::raster {
namespace {

// Prepares the shared state for a frame. At an unchanged size the canvas, cached layers and kept
// composites survive, which is what lets later steps skip clean tiles.
void start_frame(RasterRenderer& renderer, std::uint64_t width, std::uint64_t height) {
    renderer.new_layers = 0;
    if (renderer.canvas.width() == width && renderer.canvas.height() == height) {
        renderer.size_changed = false;
    } else {
        renderer.canvas.resize_zeroed(width, height);
        renderer.size_changed = true;
        // The canvas was just zeroed and the tile grid may differ, so layers and composites from
        // the old size must not be reused.
        renderer.meshes.clear();
        renderer.kept.clear();
    }
    // A layer whose mark is not set again during this frame counts as vanished: mark_tiles dirties
    // its tiles and remove_unused then drops it.
    renderer.meshes.clear_used_marks();
    renderer.target_width = static_cast<float>(width);
    renderer.target_height = static_cast<float>(height);
    renderer.tiles.tiles_x = tiles_for(width);
    renderer.tiles.tiles_y = tiles_for(height);
    // One entry per tile, indexed row by row like the flags. After a size change the list was
    // emptied, so each entry starts fresh.
    renderer.kept.resize(renderer.tiles.tiles_x * renderer.tiles.tiles_y);
}

std::vector<LayerOutcome> render_layers(RasterRenderer& renderer, std::span<const ClippedPrimitive> primitives,
                                        float pixels_per_point) {
    const LayerJobContext context{renderer.tiles.tiles_x, renderer.tiles.tiles_y, renderer.target_width,
                                  renderer.target_height, &renderer.textures,    &renderer.generations,
                                  &renderer.meshes,       &renderer.layer_buffers, renderer.simd_level,
                                  renderer.swap_red_blue, pixels_per_point};
    const std::vector<MeshReading> readings = read_large_meshes(context, primitives);
    // Sized before the jobs start, so each can write its own slot without locking or moving the
    // others.
    std::vector<LayerOutcome> outcomes(primitives.size());
    // JobRef only points at the callable, so the lambda needs a name and must outlive the fan_out
    // call, which returns after all jobs have finished.
    auto job = [&](std::size_t index) {
        outcomes[index] = render_primitive_layer(context, index, primitives[index], readings[index]);
    };
    fan_out(primitives.size(), job);
    return outcomes;
}

// Applies the outcomes one after another in primitive order, so serials do not depend on which job
// finished first. From serial 7, the outcomes rendered, reused, rendered give serials 8 and 9 and
// two new layers. An outcome of neither kind adds only its compared bytes.
void take_outcomes(RasterRenderer& renderer, std::vector<LayerOutcome>& outcomes) {
    for (LayerOutcome& outcome : outcomes) {
        renderer.counters.bytes_compared += outcome.bytes_compared;
        if (auto* rendered = std::get_if<LayerOutcome::Rendered>(&outcome.value)) {
            ++renderer.new_layers;
            rendered->layer.serial = ++renderer.layer_serial;
            insert_cached_mesh(renderer.meshes, std::move(rendered->key), std::move(rendered->layer));
        } else if (const auto* reused = std::get_if<LayerOutcome::Reused>(&outcome.value)) {
            MeshLayer* layer = renderer.meshes.find(*reused->key);
            if (layer == nullptr) continue;
            // Used and not changed together mean clean: mark_tiles flags the layer's tiles as
            // covered but not as dirty.
            layer->used = true;
            layer->changed = false;
            layer->draw_index = reused->draw_index;
            layer->x = reused->x;
            layer->y = reused->y;
        }
    }
}

// Flags the tiles the layers cover and, where a new or vanished layer lies, marks the part of the tile it
// covers dirty: only that part can differ from the canvas of the previous frame. Returns whether any tile
// is dirty.
bool mark_tiles(RasterRenderer& renderer) {
    TileGrid& tiles = renderer.tiles;
    tiles.flags.assign(tiles.tiles_x * tiles.tiles_y, 0);
    tiles.dirty_areas.assign(tiles.flags.size(), PixelArea{});
    bool any_dirty = false;
    auto mark = [&](const MeshLayer& layer) {
        // An unused layer is dirty because its old pixels are still on the canvas. It also sets
        // tile_covered, so its tiles enter the tiles_copied_out count.
        const bool dirty = !layer.used || layer.changed;
        any_dirty = any_dirty || (dirty && !layer.tile_list.empty());
        for (std::uint32_t entry : layer.tile_list) {
            // An entry packs the column in the low 16 bits and the row above them: 0x00020003 is
            // column 3, row 2, which in a grid 5 tiles wide is index 13.
            const std::uint64_t tx = entry & 0xffffu;
            const std::uint64_t ty = entry >> 16;
            VELTRANE_RASTER_INDEX_CHECK(tx < tiles.tiles_x && ty < tiles.tiles_y);
            const std::size_t index = ty * tiles.tiles_x + tx;
            tiles.flags[index] |= tile_covered;
            if (!dirty) continue;
            tiles.flags[index] |= tile_dirty;
            // Several dirty layers in one tile share a single area that grows to take in each
            // one's part.
            tiles.dirty_areas[index] =
                area_union(tiles.dirty_areas[index], area_intersection(layer_area(layer), tile_area(tx, ty)));
        }
    };
    for (const auto& [key, layer] : renderer.meshes) mark(layer);
    // Retired layers follow the same rule, so the places they covered can be redrawn too.
    for (const MeshLayer& layer : renderer.meshes.retired()) mark(layer);
    return any_dirty;
}

// Tests a bit rather than equality, so a tile that is both covered and dirty counts under either
// flag.
std::uint64_t count_tiles(const TileGrid& tiles, std::uint8_t flag) {
    return static_cast<std::uint64_t>(std::ranges::count_if(tiles.flags, [flag](std::uint8_t f) { return (f & flag) != 0; }));
}

// Runs after remove_unused, so vanished layers are no longer in the cache and their areas are
// redrawn without them. The layer pointers stay valid because the cache is not changed until the
// jobs are done.
void composite_dirty_tiles(RasterRenderer& renderer) {
    renderer.counters.tiles_composited = count_tiles(renderer.tiles, tile_dirty);
    for (const PixelArea& area : renderer.tiles.dirty_areas) renderer.counters.pixels_composited += area.pixel_count();
    std::vector<const MeshLayer*> layers;
    layers.reserve(renderer.meshes.size());
    for (const auto& [key, layer] : renderer.meshes) layers.push_back(&layer);
    // The cache's iteration order is not the drawing order, and overlapping layers must be blended
    // in the latter.
    std::ranges::sort(layers, {}, &MeshLayer::draw_index);

    const TileRowContext context{layers, &renderer.tiles, renderer.canvas.height(), renderer.simd_level, renderer.kept};
    const std::uint64_t width = renderer.canvas.width();
    const std::span<Pixel> canvas = renderer.canvas.pixels();
    const std::size_t band_pixels = width * tile_size;
    // Each row job counts into its own slot, and the sum is taken after the fan-out, so no counter
    // is shared between threads.
    std::vector<std::uint64_t> composited(renderer.tiles.tiles_y);
    auto job = [&](std::size_t row) {
        const std::size_t first = row * band_pixels;
        // Bands do not overlap, so jobs can write the canvas at once. The last one may be shorter:
        // if tile_size were 4, a canvas of 10 rows would give bands of 4, 4 and 2 rows.
        composited[row] =
            render_tile_row_job(context, row, canvas.subspan(first, std::min(band_pixels, canvas.size() - first)), width);
    };
    fan_out(renderer.tiles.tiles_y, job);
    for (std::uint64_t pixels : composited) renderer.counters.layer_pixels_composited += pixels;
}

}  // namespace

// Composites the dirty tiles of one tile row into its band and returns the layer pixels
// composited. The band must start at the first canvas row of that tile row, and canvas_width must
// not be zero, as it divides the band's size.
std::uint64_t render_tile_row_job(const TileRowContext& context, std::uint64_t row, std::span<Pixel> band,
                                  std::uint64_t canvas_width) {
    SurfaceBuffer band_buffer = new_surface_buffer(band, canvas_width, band.size() / canvas_width);
    const TileGrid& tiles = *context.tiles;
    std::uint64_t composited = 0;
    for (std::uint64_t tx = 0; tx < tiles.tiles_x; ++tx) {
        const std::size_t index = row * tiles.tiles_x + tx;
        // A clean tile is left alone and keeps the pixels of the previous frame.
        if ((tiles.flags[index] & tile_dirty) == 0) continue;
        // Kept composites are optional: an empty span turns them off, otherwise there must be an
        // entry for every tile of the grid.
        KeptComposite* kept = context.kept.empty() ? nullptr : &context.kept[index];
        composited += composite_tile_area(context.simd_level, context.layers_by_draw_index, band_buffer, tx, row,
                                          tiles.dirty_areas[index], context.canvas_height, row * tile_size, kept);
    }
    return composited;
}

void rasterize_primitives(RasterRenderer& renderer, std::uint64_t width, std::uint64_t height,
                          std::span<const ClippedPrimitive> primitives, const TexturesDelta& delta,
                          float pixels_per_point) {
    VELTRANE_RASTER_ASSERT(width > 0);
    VELTRANE_RASTER_ASSERT(height > 0);
    VELTRANE_RASTER_ASSERT(pixels_per_point > 0.0);
    start_frame(renderer, width, height);
    // Reset before the texture update, as the later steps add to these counters.
    renderer.counters = {};
    update_raster_textures(renderer, delta.set);

    std::vector<LayerOutcome> outcomes = render_layers(renderer, primitives, pixels_per_point);
    take_outcomes(renderer, outcomes);
    // Must come before remove_unused, since the tile lists of vanished layers are needed to find
    // what to redraw.
    const bool any_dirty = mark_tiles(renderer);
    renderer.layer_buffers.keep_for_next_frame(renderer.meshes.remove_unused());
    if (renderer.size_changed || renderer.new_layers != 0 || any_dirty) composite_dirty_tiles(renderer);
    renderer.counters.layers_rendered = renderer.new_layers;
    renderer.counters.tiles_copied_out = renderer.canvas.pixel_count() == 0 ? 0 : count_tiles(renderer.tiles, tile_covered);

    // Freed only after drawing, so this frame's primitives can still use textures that the same
    // delta releases.
    free_raster_textures(renderer, delta.free);
}

// Drawing goes to the renderer's own canvas, which carries clean tiles over to the next frame; the
// target is written only by the copy, which must therefore come last.
void raster_render_frame(RasterRenderer& renderer, SurfaceBuffer& target, std::span<const ClippedPrimitive> primitives,
                         const TexturesDelta& delta, float pixels_per_point) {
    rasterize_primitives(renderer, target.width(), target.height(), primitives, delta, pixels_per_point);
    copy_dirty_tiles(renderer, target);
}

}  // namespace veltrane::raster
