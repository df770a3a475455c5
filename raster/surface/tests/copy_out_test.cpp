#include "raster/surface/copy_out.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/renderer/raster_renderer.h"
#include "raster/tests/raster_test_support.h"
#include "base/tests/expect_check_failure.h"

namespace veltrane::raster {
namespace {

using testing::PixelSource;
using testing::levels_under_test;
using testing::reference_over;

// A renderer whose canvas holds random pixels and whose tile grid marks the given tiles covered.
RasterRenderer renderer_with_canvas(SimdLevel level, std::uint64_t width, std::uint64_t height,
                                    const std::vector<std::pair<std::uint64_t, std::uint64_t>>& covered,
                                    PixelSource& pixels) {
    RasterRenderer renderer = new_raster_renderer_at_level(false, level);
    renderer.canvas.resize_zeroed(width, height);
    for (Pixel& p : renderer.canvas.pixels()) p = pixels.mixed();
    renderer.tiles.tiles_x = tiles_for(width);
    renderer.tiles.tiles_y = tiles_for(height);
    renderer.tiles.flags.assign(renderer.tiles.tiles_x * renderer.tiles.tiles_y, 0);
    for (auto [tx, ty] : covered) renderer.tiles.flags[ty * renderer.tiles.tiles_x + tx] = tile_covered;
    // A dirty flag alone does not send a tile to the target.
    renderer.tiles.flags[0] |= tile_dirty;
    return renderer;
}

TEST(CopyDirtyTiles, BlendsExactlyTheCoveredTilesOntoTheTarget) {
    const struct {
        std::uint64_t width, height;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> covered;
    } cases[] = {
        {100, 70, {{1, 1}}},  // the corner tile: columns 64 to 99 of rows 64 to 69
        {100, 70, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {130, 129, {{2, 0}, {0, 2}, {1, 1}}},
        {37, 5, {}},
    };
    PixelSource pixels(99);
    for (SimdLevel level : levels_under_test("CopyDirtyTiles.BlendsExactlyTheCoveredTilesOntoTheTarget")) {
        for (const auto& c : cases) {
            const RasterRenderer renderer = renderer_with_canvas(level, c.width, c.height, c.covered, pixels);
            const std::vector<Pixel> before = pixels.row(c.width * c.height);
            std::vector<Pixel> target_pixels = before;
            SurfaceBuffer target = new_surface_buffer(target_pixels, c.width, c.height);

            copy_dirty_tiles(renderer, target);

            for (std::uint64_t y = 0; y < c.height; ++y) {
                for (std::uint64_t x = 0; x < c.width; ++x) {
                    const std::uint64_t i = y * c.width + x;
                    const bool covered = renderer.tiles.flags[(y / 64) * renderer.tiles.tiles_x + x / 64] & tile_covered;
                    const Pixel expected = covered ? reference_over(renderer.canvas.pixel(x, y), before[i]) : before[i];
                    ASSERT_EQ(target_pixels[i], expected) << simd_level_name(level) << ", frame " << c.width << " x "
                                                          << c.height << ", pixel (" << x << ", " << y << ")";
                }
            }
        }
    }
}

TEST(CopyDirtyTiles, BeforeTheFirstFrameTheTargetStaysUnchanged) {
    const RasterRenderer renderer = new_raster_renderer(false);
    std::vector<Pixel> target_pixels(12, 0x12345678u);
    SurfaceBuffer target = new_surface_buffer(target_pixels, 4, 3);
    copy_dirty_tiles(renderer, target);
    EXPECT_EQ(target_pixels, std::vector<Pixel>(12, 0x12345678u));
}

TEST(CopyDirtyTilesCheckTest, TargetOfAnotherSize) {
    PixelSource pixels(3);
    const RasterRenderer renderer = renderer_with_canvas(SimdLevel::sse2, 100, 70, {{0, 0}}, pixels);
    std::vector<Pixel> target_pixels(100 * 69);
    SurfaceBuffer target = new_surface_buffer(target_pixels, 100, 69);
    EXPECT_CHECK_FAILURE(copy_dirty_tiles(renderer, target), "assertion failed: canvas.pixel_count() == target.pixel_count()");
}

}  // namespace
}  // namespace veltrane::raster
