/*
 * Tests blending the renderer's canvas onto a target surface, by covered tiles with
 * copy_dirty_tiles and by dirty areas with copy_changed_areas. The earlier tests set up canvas,
 * flags and areas by hand and compare pixel by pixel with reference_over. The last one renders a
 * sequence of frames through one renderer and holds the two copy-outs against each other, so its
 * steps build on the ones before. Where pixels are compared, the target's earlier contents are
 * saved first, because a blended result depends on them.
 */
#include "raster/surface/copy_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "raster/renderer/frame_pipeline.h"
#include "raster/renderer/raster_renderer.h"
#include "raster/renderer/tests/frame_fixture.h"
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
    // No frame is rendered here, so the grid is filled in by hand to match the canvas: 100 x 70
    // gives 2 x 2 tiles, the partial ones at the edges included. dirty_areas is not set, so a test
    // of copy_changed_areas has to fill it.
    renderer.tiles.tiles_x = tiles_for(width);
    renderer.tiles.tiles_y = tiles_for(height);
    renderer.tiles.flags.assign(renderer.tiles.tiles_x * renderer.tiles.tiles_y, 0);
    for (auto [tx, ty] : covered) renderer.tiles.flags[ty * renderer.tiles.tiles_x + tx] = tile_covered;
    // A dirty flag alone does not send a tile to the target.
    renderer.tiles.flags[0] |= tile_dirty;
    return renderer;
}

TEST(CopyDirtyTiles, BlendsExactlyTheCoveredTilesOntoTheTarget) {
    // At 130 x 129 the edge tiles are slivers: tile (2, 0) has only columns 128 and 129, tile (0,
    // 2) only row 128. At 37 x 5 the single tile is dirty but not covered, so the whole target
    // must stay as it was.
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
                    // Finds the pixel's tile in the row-major flags: in the 100 x 70 frame, pixel
                    // (70, 65) is in tile (1, 1), which is flag 1 * 2 + 1 = 3.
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
    // Nothing has sized this renderer's canvas to the 12 target pixels, yet the call must return
    // quietly instead of failing the size assertion that TargetOfAnotherSize expects.
    const RasterRenderer renderer = new_raster_renderer(false);
    std::vector<Pixel> target_pixels(12, 0x12345678u);
    SurfaceBuffer target = new_surface_buffer(target_pixels, 4, 3);
    copy_dirty_tiles(renderer, target);
    EXPECT_EQ(target_pixels, std::vector<Pixel>(12, 0x12345678u));
}

TEST(CopyDirtyTilesCheckTest, TargetOfAnotherSize) {
    PixelSource pixels(3);
    const RasterRenderer renderer = renderer_with_canvas(SimdLevel::sse2, 100, 70, {{0, 0}}, pixels);
    // One row short: 6900 pixels against the canvas's 7000.
    std::vector<Pixel> target_pixels(100 * 69);
    SurfaceBuffer target = new_surface_buffer(target_pixels, 100, 69);
    EXPECT_CHECK_FAILURE(copy_dirty_tiles(renderer, target), "assertion failed: canvas.pixel_count() == target.pixel_count()");
}

// Translucent canvas pixels too: the areas are blended, not copied, and nothing outside them is touched.
TEST(CopyChangedAreas, BlendsOnlyTheChangedAreasOntoTheTarget) {
    PixelSource pixels(17);
    const PixelArea panel{10, 70, 90, 100};   // tiles (0, 1) and (1, 1), joined into one area
    const PixelArea corner{64, 0, 100, 64};  // the whole of tile (1, 0), cut by the frame's edge
    for (SimdLevel level : levels_under_test("CopyChangedAreas.BlendsOnlyTheChangedAreasOntoTheTarget")) {
        RasterRenderer renderer = renderer_with_canvas(level, 100, 130, {}, pixels);
        TileGrid& tiles = renderer.tiles;
        // Covers all the tiles and drops the dirty flag the helper set on tile (0, 0). A covered
        // tile that is not dirty must then be left alone, unlike with copy_dirty_tiles.
        tiles.flags.assign(tiles.tiles_x * tiles.tiles_y, tile_covered);
        tiles.dirty_areas.assign(tiles.flags.size(), PixelArea{});
        // Adds the dirty flag without clearing the covered one. The area is in frame pixels, not
        // relative to its tile, and its end column and row are exclusive.
        const auto mark = [&](std::uint64_t tx, std::uint64_t ty, PixelArea area) {
            tiles.flags[ty * tiles.tiles_x + tx] |= tile_dirty;
            tiles.dirty_areas[ty * tiles.tiles_x + tx] = area;
        };
        // These two areas meet at column 64 and span the same rows, 70 to 99, so they must come
        // back as the single area panel. The corner area ends at row 64, short of the panel, and
        // stays separate.
        mark(0, 1, {10, 70, 64, 100});
        mark(1, 1, {64, 70, 90, 100});
        mark(1, 0, corner);
        const std::vector<Pixel> before = pixels.row(100 * 130);
        std::vector<Pixel> target_pixels = before;
        SurfaceBuffer target = new_surface_buffer(target_pixels, 100, 130);
        std::vector<PixelArea> changed{{1, 1, 2, 2}};  // an earlier frame's, kept

        copy_changed_areas(renderer, target, changed);

        // The order counts too: new areas are appended after the kept one, with the corner from
        // tile row 0 ahead of the panel from tile row 1.
        EXPECT_EQ(changed, (std::vector<PixelArea>{{1, 1, 2, 2}, corner, panel})) << simd_level_name(level);
        for (std::uint64_t y = 0; y < 130; ++y) {
            for (std::uint64_t x = 0; x < 100; ++x) {
                const std::uint64_t i = y * 100 + x;
                const auto inside = [&](const PixelArea& a) { return x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1; };
                const Pixel expected =
                    inside(panel) || inside(corner) ? reference_over(renderer.canvas.pixel(x, y), before[i]) : before[i];
                ASSERT_EQ(target_pixels[i], expected) << simd_level_name(level) << ", pixel (" << x << ", " << y << ")";
            }
        }
    }
}

// Frame after frame, a target brought up to date only where the canvas changed holds what the whole
// copy-out gives, and the changed areas hold every pixel that differs from the frame before.
TEST(CopyChangedAreas, KeepsTheTargetEqualToTheWholeCopyOutFrameAfterFrame) {
    using namespace testing;
    const std::vector<ClippedPrimitive> base = fixture_frame(200, 150);
    // Each variant copies the one before it, so a step changes a single primitive. Were moved
    // copied from base instead, panel A would change back in that step and add its own area to the
    // expected list.
    std::vector<ClippedPrimitive> recoloured = base;
    recoloured[1] = clipped(quad_mesh({10, 10, 60, 50}, {20, 100, 20, 128}));  // panel A
    std::vector<ClippedPrimitive> moved = recoloured;
    moved[4] = clipped(quad_mesh({20, 100, 60, 125}, {10, 60, 90, 160}));  // panel B, translucent
    const std::vector<ClippedPrimitive> resized = fixture_frame(260, 130);
    TexturesDelta partial;
    // Writes a 2 x 1 image at texel (1, 2), so only texels (1, 2) and (2, 2) are replaced, while
    // the step below expects the full 64 x 64 pixel area from (70, 20) to be reported.
    partial.set.push_back({fixture_image, {2, 1, {{0, 0, 255, 255}, {255, 0, 0, 255}}}, {1, 1, 0, 0},
                           std::array<std::uint64_t, 2>{1, 2}});

    const struct Step {
        const char* what;
        std::uint64_t width, height;
        const std::vector<ClippedPrimitive>* primitives;
        TexturesDelta delta;
        std::vector<PixelArea> changed;
    } steps[] = {
        {"first frame", 200, 150, &base, fixture_textures(), {{0, 0, 200, 150}}},
        {"the same frame again", 200, 150, &base, {}, {}},
        {"a panel recoloured", 200, 150, &recoloured, {}, {{10, 10, 60, 50}}},
        {"a texture partly updated", 200, 150, &recoloured, partial, {{70, 20, 134, 84}}},
        {"a translucent panel moved", 200, 150, &moved, {}, {{20, 100, 60, 125}, {150, 120, 185, 140}}},
        {"a resize", 260, 130, &resized, {}, {{0, 0, 260, 130}}},
    };
    for (SimdLevel level : levels_under_test("CopyChangedAreas.KeepsTheTargetEqualToTheWholeCopyOutFrameAfterFrame")) {
        // Renderer and both pixel buffers live through all the steps of a level. Resizing a vector
        // to its present size keeps its contents, so each frame is blended onto the last one's
        // result, and textures set in the first step must still serve the later ones.
        RasterRenderer renderer = new_raster_renderer_at_level(false, level);
        std::vector<Pixel> whole_pixels;
        std::vector<Pixel> changed_pixels;
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(simd_level_name(level)) + ", " + step.what);
            whole_pixels.resize(step.width * step.height);
            changed_pixels.resize(step.width * step.height);
            // Taken after the resize, so it has as many pixels as the new frame, and before the
            // copy-outs overwrite them.
            const std::vector<Pixel> before = whole_pixels;
            rasterize_primitives(renderer, step.width, step.height, *step.primitives, step.delta, 1.0f);
            SurfaceBuffer whole_target = new_surface_buffer(whole_pixels, step.width, step.height);
            copy_dirty_tiles(renderer, whole_target);
            SurfaceBuffer changed_target = new_surface_buffer(changed_pixels, step.width, step.height);
            std::vector<PixelArea> changed;
            copy_changed_areas(renderer, changed_target, changed);

            EXPECT_EQ(changed, step.changed);
            ASSERT_TRUE(changed_pixels == whole_pixels);
            // With a new width the same index means another pixel: index 200 is (0, 1) at width
            // 200 but (200, 0) at width 260, so comparing with the earlier frame would say
            // nothing.
            if (renderer.size_changed) continue;
            // Checks one direction only: a pixel that differs must lie in a reported area, but an
            // area may also hold pixels that came out the same.
            for (std::uint64_t i = 0; i < whole_pixels.size(); ++i) {
                if (whole_pixels[i] == before[i]) continue;
                const std::uint64_t x = i % step.width;
                const std::uint64_t y = i / step.width;
                const bool inside = std::any_of(changed.begin(), changed.end(), [&](const PixelArea& a) {
                    return x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1;
                });
                ASSERT_TRUE(inside) << "pixel (" << x << ", " << y << ") changed outside the areas";
            }
        }
    }
}

}  // namespace
}  // namespace veltrane::raster
