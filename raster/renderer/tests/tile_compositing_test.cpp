/*
 * Checks the two steps that turn mesh layers into frame pixels. First, build_layer_tiles must list
 * exactly the grid tiles in which a layer has a non-zero pixel. Then composite_tile, run over
 * every tile of a frame, must give the same pixels as blending whole layers one after another.
 * Layers need their pixels filled in before the list is built, and the list built before they are
 * composited. Random layers from a seeded source drive the comparison.
 */
#include "raster/renderer/tile_compositing.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/renderer/tile_grid.h"
#include "raster/tests/raster_test_support.h"

namespace veltrane::raster {
namespace {

using testing::PixelSource;
using testing::levels_under_test;
using testing::reference_over;

TEST(BuildLayerTiles, ListsOnlyTilesWithANonZeroPixel) {
    // Layer coordinates plus the layer's origin give the frame position, and dividing by 64 gives
    // the tile. Pixel (30, 30) of a layer at (40, 40) is at (70, 70), in tile (1, 1). In the last
    // case 120 + 75 = 195 falls in column 3, outside a grid of three columns, while 120 + 5 = 125
    // is in column 1. The value is tested and not its alpha, so a colour with alpha 0 still lists
    // its tile.
    const struct {
        const char* what;
        std::uint64_t x, y, width, height;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> set_pixels;  // layer coordinates
        Pixel value;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"across four tiles, drawn in one", 40, 40, 50, 50, {{30, 30}}, 0xff0000ffu, {tile_entry(1, 1)}},
        {"a colour with alpha 0 counts", 40, 40, 50, 50, {{0, 0}}, pixel_from_bytes(10, 0, 0, 0), {tile_entry(0, 0)}},
        {"all four, row by row", 40, 40, 50, 50, {{49, 49}, {0, 0}, {49, 0}, {0, 49}}, 1,
         {tile_entry(0, 0), tile_entry(1, 0), tile_entry(0, 1), tile_entry(1, 1)}},
        {"nothing drawn", 0, 0, 10, 10, {}, 1, {}},
        {"tile edge exactly", 63, 0, 2, 1, {{1, 0}}, 1, {tile_entry(1, 0)}},
        // Columns and rows past the frame's tiles are not listed.
        {"beyond the grid", 120, 0, 80, 1, {{75, 0}, {5, 0}}, 1, {tile_entry(1, 0)}},
    };
    for (const auto& c : cases) {
        MeshLayer layer = new_mesh_layer(c.x, c.y, c.width, c.height, 0);
        for (auto [px, py] : c.set_pixels) layer.pixels[py * c.width + px] = c.value;
        layer.tile_list = {tile_entry(7, 7)};  // stale entries are replaced
        // The grid is 3 by 2 tiles, 192 by 128 pixels, whatever the layer's own size.
        build_layer_tiles(layer, 3, 2);
        EXPECT_EQ(layer.tile_list, c.expected) << c.what;
    }
}

struct Frame {
    std::uint64_t width, height;
};

// Random layers in draw order: opaque, translucent, alpha-0 colour and empty pixels, and each layer left
// empty in some of the tiles it lies across.
std::vector<MeshLayer> random_layers(const Frame& frame, PixelSource& pixels, int count) {
    const std::uint64_t tiles_x = tiles_for(frame.width);
    const std::uint64_t tiles_y = tiles_for(frame.height);
    std::vector<MeshLayer> layers;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t x = pixels.below(static_cast<std::uint32_t>(frame.width));
        const std::uint64_t y = pixels.below(static_cast<std::uint32_t>(frame.height));
        // The size is drawn from what is left right of x and below y, and is at least 1. Layers
        // must stay inside the frame because naive_composite indexes frame pixels without a bounds
        // check.
        const std::uint64_t w = 1 + pixels.below(static_cast<std::uint32_t>(frame.width - x));
        const std::uint64_t h = 1 + pixels.below(static_cast<std::uint32_t>(frame.height - y));
        MeshLayer layer = new_mesh_layer(x, y, w, h, static_cast<std::uint64_t>(i));
        const std::uint32_t empty_tiles = pixels.below(1u << 16);  // a bit per frame tile
        for (std::uint64_t ly = 0; ly < h; ++ly) {
            for (std::uint64_t lx = 0; lx < w; ++lx) {
                const std::uint64_t tile = ((y + ly) / 64) * tiles_x + (x + lx) / 64;
                // Tiles 16 apart would share a bit, but the largest frame used here, 193 by 130,
                // has only 4 × 3 = 12 tiles.
                const bool empty = (empty_tiles >> (tile % 16)) & 1;
                layer.pixels[ly * w + lx] = empty ? 0 : pixels.mixed();
            }
        }
        // The list is derived from the pixels, so it is built only once they are all written.
        build_layer_tiles(layer, tiles_x, tiles_y);
        layers.push_back(std::move(layer));
    }
    return layers;
}

// Every layer blended in draw order, pixel by pixel, over transparent black.
std::vector<Pixel> naive_composite(const Frame& frame, const std::vector<MeshLayer>& layers) {
    std::vector<Pixel> frame_pixels(frame.width * frame.height, 0);
    for (const MeshLayer& layer : layers) {
        for (std::uint64_t ly = 0; ly < layer.height; ++ly) {
            for (std::uint64_t lx = 0; lx < layer.width; ++lx) {
                Pixel& d = frame_pixels[(layer.y + ly) * frame.width + layer.x + lx];
                d = reference_over(layer.pixels[ly * layer.width + lx], d);
            }
        }
    }
    return frame_pixels;
}

TEST(CompositeTile, BandByBandEqualsBlendingEveryLayerInOrder) {
    // The sizes aim at the edges: 193 by 130 leaves a last column one pixel wide and a last row
    // two pixels high, 1 by 65 has a second band of a single row, and 64 by 64 is exactly one
    // tile.
    const Frame frames[] = {{100, 70}, {193, 130}, {1, 65}, {64, 64}};
    // The fixed seed makes a failure repeatable. The source runs on through the loops, so each
    // level and frame gets its own layers.
    PixelSource pixels(4242);
    for (SimdLevel level : levels_under_test("CompositeTile.BandByBandEqualsBlendingEveryLayerInOrder")) {
        for (const Frame& frame : frames) {
            const std::vector<MeshLayer> layers = random_layers(frame, pixels, 9);
            std::vector<const MeshLayer*> in_order;
            // The pointers refer into layers, which must not change while in_order is in use.
            for (const MeshLayer& layer : layers) in_order.push_back(&layer);

            // Stale content everywhere, so a tile that is not cleared shows.
            std::vector<Pixel> canvas = pixels.row(frame.width * frame.height);
            const std::uint64_t band_pixels = frame.width * 64;
            for (std::uint64_t r = 0; r < tiles_for(frame.height); ++r) {
                const std::size_t first = r * band_pixels;
                // The last band may be short: a frame 70 rows high has a band of 64 rows and one
                // of 6.
                const std::size_t length = std::min<std::size_t>(band_pixels, canvas.size() - first);
                SurfaceBuffer band =
                    new_surface_buffer(std::span(canvas).subspan(first, length), frame.width, length / frame.width);
                for (std::uint64_t tx = 0; tx < tiles_for(frame.width); ++tx) {
                    // The band starts at its own row 0, so the last argument gives the frame row
                    // it stands for, r × 64, to place layers by.
                    composite_tile(level, in_order, band, tx, r, frame.height, r * 64);
                }
            }

            const std::vector<Pixel> expected = naive_composite(frame, layers);
            for (std::size_t i = 0; i < canvas.size(); ++i) {
                ASSERT_EQ(canvas[i], expected[i]) << simd_level_name(level) << ", frame " << frame.width << " x "
                                                  << frame.height << ", pixel (" << i % frame.width << ", "
                                                  << i / frame.width << ")";
            }
        }
    }
}

// A tile is redrawn from scratch, and only that tile: its neighbours in the band keep their pixels.
TEST(CompositeTile, RightEdgeTileTouchesOnlyItsColumns) {
    // A width of 100 puts columns 64 to 99 in tile column 1, so the tile is narrower than 64 and
    // ends with the band's rows.
    const Frame frame{100, 70};
    MeshLayer layer = new_mesh_layer(0, 0, 100, 70, 0);
    std::fill(layer.pixels.begin(), layer.pixels.end(), pixel_from_bytes(1, 2, 3, 255));
    build_layer_tiles(layer, 2, 2);
    const MeshLayer* layers[] = {&layer};

    std::vector<Pixel> canvas(frame.width * 6, 0xabababab);  // band 1: frame rows 64 to 69
    SurfaceBuffer band = new_surface_buffer(canvas, frame.width, 6);
    composite_tile(SimdLevel::sse2, layers, band, 1, 1, frame.height, 64);
    for (std::uint64_t y = 0; y < 6; ++y) {
        for (std::uint64_t x = 0; x < frame.width; ++x) {
            // The layer is opaque and also covers columns 0 to 63, so a write outside the tile
            // would replace the filler there.
            ASSERT_EQ(band.pixel(x, y), x >= 64 ? pixel_from_bytes(1, 2, 3, 255) : 0xababababu) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace veltrane::raster
