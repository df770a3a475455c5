/*
 * Renders short sequences of frames and checks both the pixels, largely against fresh renders
 * through FrameSequenceCheck, and the work spent on them, through new_layers, the counters, the
 * tile flags and the cached layers. A sequence keeps one renderer, so the order of its steps
 * matters: what a step is expected to cost is its difference from the frame before. The
 * RenderPrimitiveLayer tests run the job of a single layer directly, with a context made by
 * context_for. Expected tiles and pixel counts follow from fixture_frame's coordinates and tiles
 * 64 pixels wide, so moving a fixture primitive means working them out again.
 */
#include "raster/renderer/frame_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "base/tests/expect_check_failure.h"
#include "raster/renderer/large_mesh_reading.h"
#include "raster/renderer/layer_job.h"
#include "raster/renderer/tests/frame_fixture.h"
#include "raster/renderer/tile_grid.h"
#include "raster/testing/frame_sequence_check.h"

namespace veltrane::raster {
namespace {

using namespace testing;
using Tile = std::pair<std::uint64_t, std::uint64_t>;

// Every tile covered (the fixture's background), with the listed ones dirty as well.
std::vector<std::uint8_t> flags_with_dirty(std::uint64_t tiles_x, std::uint64_t tiles_y, const std::set<Tile>& dirty) {
    // Flags are stored row by row: tile (2, 1) of a grid 4 tiles wide is flag 1 × 4 + 2 = 6. A
    // listed tile beyond the last flag makes at() throw.
    std::vector<std::uint8_t> flags(tiles_x * tiles_y, tile_covered);
    for (auto [tx, ty] : dirty) flags.at(ty * tiles_x + tx) |= tile_dirty;
    return flags;
}

// The dirty set of a first or resized frame, where no tile can be kept: 12 tiles at 200 × 150 and
// 15 at 260 × 130.
std::set<Tile> all_tiles(std::uint64_t tiles_x, std::uint64_t tiles_y) {
    std::set<Tile> tiles;
    for (std::uint64_t ty = 0; ty < tiles_y; ++ty)
        for (std::uint64_t tx = 0; tx < tiles_x; ++tx) tiles.insert({tx, ty});
    return tiles;
}

TEST(FramePipeline, SequenceOfFramesMatchesFreshRendersWithTheExpectedWork) {
    const std::vector<ClippedPrimitive> base = fixture_frame(200, 150);
    std::vector<ClippedPrimitive> inserted = base;
    // Goes in right behind the background, so the four primitives after it each move up one draw
    // index. Its box lies in tile (0, 1), which only the background touches otherwise.
    inserted.insert(inserted.begin() + 1, clipped(quad_mesh({20, 70, 40, 90}, {20, 120, 40, 200})));

    TexturesDelta partial;
    // Overwrites texels (1, 2) and (2, 2) of the 4 × 4 image and leaves its filter as it was. The
    // quad's uv runs from 0 to 1 and so reaches them; no other primitive uses this texture.
    partial.set.push_back({fixture_image, {2, 1, {{0, 0, 255, 255}, {255, 0, 0, 255}}}, {1, 1, 0, 0},
                           std::array<std::uint64_t, 2>{1, 2}});

    // Tiles the panels, the textured quad and the glyph run touch, before and after the insertion.
    const std::set<Tile> later_layers{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {2, 2}, {0, 1}};
    // The quad crosses the tile edge at x = 128 (70.5 to 134) and the one at y = 64 (20.25 to 84),
    // hence four tiles.
    const std::set<Tile> textured_quad{{1, 0}, {2, 0}, {1, 1}, {2, 1}};

    // Inserting costs 5 layers: the new one and the four whose draw index, a part of the key, went
    // up. Removing costs 4, because those four return to indices whose layers are no longer
    // cached; the background stays at index 0 and is reused. A new size redraws all five layers
    // and dirties every tile, even where a panel itself did not change. A null primitives pointer
    // stands for the frame built at 260 × 130.
    const struct Step {
        const char* what;
        std::uint64_t width, height;
        const std::vector<ClippedPrimitive>* primitives;
        TexturesDelta delta;
        std::uint64_t new_layers;
        bool size_changed;
        std::set<Tile> dirty;
    } steps[] = {
        {"first frame", 200, 150, &base, fixture_textures(), 5, true, all_tiles(4, 3)},
        {"the same frame again", 200, 150, &base, {}, 0, false, {}},
        {"a primitive inserted", 200, 150, &inserted, {}, 5, false, later_layers},
        {"a texture partly updated", 200, 150, &inserted, partial, 1, false, textured_quad},
        {"a primitive removed", 200, 150, &base, {}, 4, false, later_layers},
        {"a resize", 260, 130, nullptr, {}, 5, true, all_tiles(5, 3)},
        {"and back", 200, 150, &base, {}, 5, true, all_tiles(4, 3)},
    };

    FrameSequenceCheck check;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Declared ahead of the reference below, which may bind to it, so that the frame lives
        // through the render call.
        const std::vector<ClippedPrimitive> resized = fixture_frame(260, 130);
        const std::vector<ClippedPrimitive>& primitives = step.primitives ? *step.primitives : resized;
        EXPECT_EQ(check.render(step.width, step.height, primitives, step.delta, 1.0f), "");
        const RasterRenderer& renderer = check.renderer();
        EXPECT_EQ(renderer.new_layers, step.new_layers);
        EXPECT_EQ(renderer.size_changed, step.size_changed);
        const TileGrid& tiles = renderer.tiles;
        // Comparing every flag also catches a tile composited without need, which the pixels alone
        // would not show.
        EXPECT_EQ(tiles.flags, flags_with_dirty(tiles.tiles_x, tiles.tiles_y, step.dirty));
    }
}

// Texels written into the atlas redraw only the layers whose texture coordinates reach them, and a
// changed layer is composited again over its own area alone; every frame still equals a fresh render.
TEST(FramePipeline, SmallChangesRedrawOnlyWhatTheyTouch) {
    const std::vector<ClippedPrimitive> base = fixture_frame(200, 150);
    std::vector<ClippedPrimitive> recoloured = base;
    // Same rectangle and draw index, new colour: the work should be this layer's 50 × 40 pixels
    // and nothing else.
    recoloured[1] = clipped(quad_mesh({10, 10, 60, 50}, {20, 100, 20, 128}));  // panel A

    // Writes a 4 × 4 block with its corner at texel (x, y). The filter belongs to the texture as a
    // whole, so changing it affects glyphs that the block itself does not touch.
    const auto atlas_write = [](std::uint64_t x, std::uint64_t y, std::uint8_t filter) {
        TexturesDelta delta;
        delta.set.push_back({fixture_atlas, image_of(4, 4, 9), {filter, filter, 0, 0}, std::array<std::uint64_t, 2>{x, y}});
        return delta;
    };
    // The write at (0, 4) reaches only the first glyph, yet the run is one layer, so all of its 34
    // × 10 pixels are composited again. The filter step writes to (12, 12) once more, clear of the
    // glyphs, which leaves the filter as the only reason to redraw.
    const struct Step {
        const char* what;
        const std::vector<ClippedPrimitive>* primitives;
        TexturesDelta delta;
        std::uint64_t new_layers;
        std::uint64_t pixels_composited;
    } steps[] = {
        {"first frame", &base, fixture_textures(), 5, 200 * 150},
        // The glyph run reads atlas texels 0 to 12 across and 0 to 8 down.
        {"texels below the glyphs written", &base, atlas_write(12, 12, 0), 0, 0},
        {"texels under the glyphs written", &base, atlas_write(0, 4, 0), 1, 34 * 10},
        {"the atlas's filter changed", &base, atlas_write(12, 12, 1), 1, 34 * 10},
        {"a panel recoloured", &recoloured, {}, 1, 50 * 40},
    };
    FrameSequenceCheck check;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(check.render(200, 150, *step.primitives, step.delta, 1.0f), "");
        EXPECT_EQ(check.renderer().counters.layers_rendered, step.new_layers);
        EXPECT_EQ(check.renderer().counters.pixels_composited, step.pixels_composited);
    }
}

// A meter redrawn every frame: each new layer zero-fills the buffer of the layer dropped the frame before
// (the frame before last's), so no frame maps fresh pages, and every frame still matches a fresh render.
TEST(FramePipeline, ALayerDrawnAgainTakesThePixelsOfOneDroppedBefore) {
    const std::vector<ClippedPrimitive> base = fixture_frame(200, 150);
    FrameSequenceCheck check;
    // One address per frame, kept for comparison only and never read through, since the buffer may
    // belong to another layer by then.
    std::vector<const Pixel*> meter_pixels;
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        std::vector<ClippedPrimitive> primitives = base;
        // The bar gets shorter by 4 rows a frame (40, 36, 32 and so on), so a buffer dropped
        // earlier is large enough for the next bar.
        const float top = 100.0f + 4.0f * static_cast<float>(frame);  // a falling meter
        primitives.push_back(clipped(quad_mesh({150, top, 170, 140}, {40, 200, 90, 255})));
        EXPECT_EQ(check.render(200, 150, primitives, frame == 0 ? fixture_textures() : TexturesDelta{}, 1.0f), "");
        const RasterRenderer& renderer = check.renderer();
        EXPECT_EQ(renderer.counters.layers_rendered, frame == 0 ? primitives.size() : 1u);
        // The meter is pushed last and so has draw index 5. Last frame's meter had the same index,
        // so the search finds the right one only because the old layer has left the cache.
        const auto meter = std::ranges::find_if(renderer.meshes, [&](const auto& entry) {
            return entry.second.draw_index == primitives.size() - 1;
        });
        ASSERT_NE(meter, renderer.meshes.end());
        meter_pixels.push_back(meter->second.pixels.data());
        // Frame 1 drops frame 0's layer; frame 2 draws into that buffer and drops frame 1's, and
        // the two go on taking turns. Frames 0 and 1 have no frame two before them to compare
        // with.
        if (frame >= 2) {
            EXPECT_EQ(meter_pixels[frame], meter_pixels[frame - 2]);
        }
        // The pool must not grow: from frame 2 on, each frame takes the one spare buffer and gives
        // another back.
        EXPECT_EQ(renderer.layer_buffers.size(), frame == 0 ? 0u : 1u);
    }
}

// A meter falling over a panel and glyphs: once the tiles under it keep the composite of their unchanged
// lower layers, a frame blends only the meter's own pixels there. A kept layer drawn afresh or gone makes
// the tile build its composite again; every frame still equals a fresh render.
TEST(FramePipeline, TilesKeepTheCompositeOfTheirUnchangedLowerLayers) {
    const std::vector<ClippedPrimitive> base = fixture_frame(200, 150);
    std::vector<ClippedPrimitive> panel_recoloured = base;
    // Keeps panel B's box, clip and draw index, so only its layer is new.
    panel_recoloured[4] = clipped(quad_mesh({150, 120, 190, 145}, {90, 60, 10, 160}), {{0, 0}, {185, 140}});
    std::vector<ClippedPrimitive> glyphs_gone = panel_recoloured;
    glyphs_gone[3] = clipped(quad_mesh({0, 0, 0, 0}, {0, 0, 0, 0}));  // keeps the draw indices after it

    // Frame 0 finds nothing kept and frame 1 still composites the lower layers, so frame 2 is the
    // first to blend the meter alone. Recolouring a kept panel costs two fuller frames in the same
    // way, while glyphs that vanish cost one: the frame right after is back to the meter alone.
    const struct Step {
        const char* what;
        const std::vector<ClippedPrimitive>* primitives;
        bool meter_only;
    } steps[] = {
        {"first frame", &base, false},
        {"the meter falls: the tiles keep their lower layers", &base, false},
        {"and falls again", &base, true},
        {"and again", &base, true},
        {"a kept panel recoloured", &panel_recoloured, false},
        {"the recoloured panel kept too", &panel_recoloured, false},
        {"from the new keep", &panel_recoloured, true},
        {"kept glyphs gone", &glyphs_gone, false},
        {"from the keep without them", &glyphs_gone, true},
    };
    FrameSequenceCheck check;
    for (std::size_t frame = 0; frame < std::size(steps); ++frame) {
        const Step& step = steps[frame];
        SCOPED_TRACE(step.what);
        std::vector<ClippedPrimitive> primitives = *step.primitives;
        const float top = 100.0f + 4.0f * static_cast<float>(frame);
        primitives.push_back(clipped(quad_mesh({150, top, 170, 140}, {40, 200, 90, 255})));
        EXPECT_EQ(check.render(200, 150, primitives, frame == 0 ? fixture_textures() : TexturesDelta{}, 1.0f), "");
        // The meter's part of the area its old and new rectangles cover, in tiles (2, 1) and (2, 2).
        const auto rows_between = [](float from, float to) { return static_cast<std::uint64_t>(std::max(0.0f, to - from)); };
        // Frame 2 has top = 108: 20 rows above the tile edge at 128 and 12 below it, times 20
        // columns, give 640 pixels. In frame 8 top is 132 and the first range would be -4 rows;
        // the clamp makes it 0, as converting a negative float to an unsigned integer is
        // undefined, and 20 × 8 = 160 remain.
        const std::uint64_t meter_only = 20 * (rows_between(top, 128) + rows_between(std::max(top, 128.0f), 140));
        const std::uint64_t composited = check.renderer().counters.layer_pixels_composited;
        if (step.meter_only) {
            EXPECT_EQ(composited, meter_only);
        } else {
            EXPECT_GT(composited, meter_only);
        }
    }
}

// 160 × 120 points at 1.5 make 240 × 180 pixels, and a corner at (70.5, 20.25) lands at (105.75,
// 30.375), off the pixel grid. The second frame shows that scaled positions come out bit for bit
// the same, as otherwise its keys would miss.
TEST(FramePipeline, FractionalScaleFramesMatchFreshRenders) {
    FrameSequenceCheck check;
    const std::vector<ClippedPrimitive> frame = fixture_frame(160, 120);
    EXPECT_EQ(check.render(240, 180, frame, fixture_textures(), 1.5f), "");
    EXPECT_EQ(check.render(240, 180, frame, {}, 1.5f), "");
    EXPECT_EQ(check.renderer().new_layers, 0u);
}

TEST(FramePipeline, IdenticalFramesDeliverTheSameCompositeAgain) {
    RasterRenderer renderer = new_raster_renderer(false);
    const std::vector<ClippedPrimitive> frame = fixture_frame(200, 150);
    SurfaceBuffer first = new_owned_surface_buffer(200, 150);
    raster_render_frame(renderer, first, frame, fixture_textures(), 1.0f);
    // Copied, because the second frame works on the same canvas; a view of it would be compared
    // with itself.
    const std::vector<Pixel> canvas(renderer.canvas.pixels().begin(), renderer.canvas.pixels().end());

    // The background covers the whole frame, so this comes to all 4 × 3 = 12 tiles.
    const auto covered = static_cast<std::uint64_t>(
        std::ranges::count_if(renderer.tiles.flags, [](std::uint8_t f) { return (f & tile_covered) != 0; }));
    EXPECT_EQ(renderer.counters.layers_rendered, renderer.new_layers);
    EXPECT_EQ(renderer.counters.tiles_composited, covered);
    EXPECT_EQ(renderer.counters.bytes_compared, 0u);  // nothing cached yet to compare with

    // A separate target, so that the final comparison proves the kept canvas was delivered in full
    // and not that old pixels stayed in place.
    SurfaceBuffer second = new_owned_surface_buffer(200, 150);
    raster_render_frame(renderer, second, frame, {}, 1.0f);
    EXPECT_EQ(renderer.new_layers, 0u);
    // The unchanged frame read its meshes against the cached ones, composited nothing and, as every frame
    // does, blended the covered tiles onto its target.
    EXPECT_EQ(renderer.counters.layers_rendered, 0u);
    EXPECT_EQ(renderer.counters.tiles_composited, 0u);
    EXPECT_EQ(renderer.counters.tiles_copied_out, covered);
    EXPECT_GT(renderer.counters.bytes_compared, 0u);
    EXPECT_TRUE(std::ranges::none_of(renderer.tiles.flags, [](std::uint8_t f) { return (f & tile_dirty) != 0; }));
    EXPECT_TRUE(std::ranges::equal(renderer.canvas.pixels(), canvas));
    EXPECT_TRUE(std::ranges::equal(second.pixels(), first.pixels()));
}

// Width and height are in pixels, while ppp scales the primitive's points. The context points at
// the renderer's textures, generations and mesh cache, so the renderer has to outlive it.
LayerJobContext context_for(const RasterRenderer& renderer, float width, float height, float ppp = 1.0f) {
    return {tiles_for(static_cast<std::uint64_t>(width)), tiles_for(static_cast<std::uint64_t>(height)), width, height,
            &renderer.textures, &renderer.generations, &renderer.meshes, nullptr, renderer.simd_level, renderer.swap_red_blue,
            ppp};
}

TEST(RenderPrimitiveLayer, SkipsWhatHasNothingToDraw) {
    const RasterRenderer renderer = new_raster_renderer(false);
    // At 2 pixels per point the square covers pixels 20 to 40. The mesh starting at x = 150
    // therefore begins at pixel 300, right of the 200-pixel frame, and the clip from 30 to 40
    // becomes 60 to 80, beside the square.
    const LayerJobContext context = context_for(renderer, 200, 150, 2.0f);
    const Mesh square = quad_mesh({10, 10, 20, 20}, {255, 0, 0, 255});
    // The mesh without vertices still has indices 0, 1, 2, so it must be skipped before
    // prepare_mesh checks them against a vertex count of 0. The NaN clip must end up as nothing to
    // draw although ordered comparisons with NaN are false.
    const struct {
        const char* what;
        ClippedPrimitive primitive;
    } cases[] = {
        {"paint callback", {{{0, 0}, {100, 100}}, PaintCallback{}}},
        {"no vertices", {{{0, 0}, {100, 100}}, Mesh{{0, 1, 2}, {}, fixture_white}}},
        {"no indices", {{{0, 0}, {100, 100}}, Mesh{{}, square.vertices, fixture_white}}},
        {"clip of zero width", {{{15, 0}, {15, 100}}, square}},
        {"inverted clip", {{{0, 50}, {100, 0}}, square}},
        {"NaN clip", {{{0, 0}, {std::nanf(""), 100}}, square}},
        {"mesh outside the frame", clipped(quad_mesh({150, 10, 180, 20}, {255, 0, 0, 255}))},
        {"mesh left of the frame", clipped(quad_mesh({-40, 10, -10, 20}, {255, 0, 0, 255}))},
        {"clip beside the mesh", {{{30, 0}, {40, 100}}, square}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(std::holds_alternative<LayerOutcome::Skipped>(render_primitive_layer(context, 0, c.primitive).value))
            << c.what;
    }
}

// Neighbouring widths pin the limits: fine edges up to 4096 pixels, coarse ones up to 8192, and no
// layer beyond. In the last case the mesh's whole box decides the precision and the clip decides
// the size: 5000 wide means coarse, though the layer is only 100 × 100.
TEST(RenderPrimitiveLayer, ChoosesPrecisionAndDropsOversizedLayers) {
    const RasterRenderer renderer = new_raster_renderer(false);
    // Wider than the widest mesh, 8193, so the frame's edge does not cut a box before its width is
    // judged.
    const LayerJobContext context = context_for(renderer, 10000, 200);
    const struct {
        const char* what;
        ClippedPrimitive primitive;
        bool drawn;
        std::uint64_t width, height;
        EdgePrecision precision;
    } cases[] = {
        {"4096 wide", clipped(quad_mesh({0, 0, 4096, 10}, {255, 255, 255, 255})), true, 4096, 10, EdgePrecision::Fine},
        {"4097 wide", clipped(quad_mesh({0, 0, 4097, 10}, {255, 255, 255, 255})), true, 4097, 10, EdgePrecision::Coarse},
        {"8192 wide", clipped(quad_mesh({0, 0, 8192, 10}, {255, 255, 255, 255})), true, 8192, 10, EdgePrecision::Coarse},
        {"8193 wide", clipped(quad_mesh({0, 0, 8193, 10}, {255, 255, 255, 255})), false, 0, 0, EdgePrecision::Fine},
        {"5000-wide box clipped to 100 × 100",
         {{{50, 50}, {150, 150}}, quad_mesh({0, 0, 5000, 180}, {255, 255, 255, 255})}, true, 100, 100,
         EdgePrecision::Coarse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayerOutcome outcome = render_primitive_layer(context, 3, c.primitive);
        // Points into outcome, which therefore has to stay a named variable and not a temporary.
        const auto* rendered = std::get_if<LayerOutcome::Rendered>(&outcome.value);
        ASSERT_EQ(rendered != nullptr, c.drawn);
        // A dropped layer has no size or precision, so those columns of its row are not compared.
        if (!rendered) continue;
        EXPECT_EQ(rendered->layer.width, c.width);
        EXPECT_EQ(rendered->layer.height, c.height);
        EXPECT_EQ(rendered->layer.draw_index, 3u);
        EXPECT_EQ(rendered->precision, c.precision);
    }
}

// A mesh whose texture is not set still gets a cached layer, with zero pixels and no tiles. When
// the texture arrives its generation changes, and since that is part of the key the same mesh is
// drawn again; without it the empty layer would be reused.
TEST(FramePipeline, MissingTextureGivesAnEmptyLayerUntilTheTextureArrives) {
    RasterRenderer renderer = new_raster_renderer(false);
    std::vector<ClippedPrimitive> frame{
        clipped(quad_mesh({0, 0, 64, 64}, {255, 255, 255, 255}, fixture_image, {0, 0, 1, 1}))};
    rasterize_primitives(renderer, 64, 64, frame, {}, 1.0f);
    EXPECT_EQ(renderer.new_layers, 1u);
    ASSERT_EQ(renderer.meshes.size(), 1u);
    // Refers into the mesh cache, so it is read before the next frame replaces the layer.
    const MeshLayer& empty = renderer.meshes.begin()->second;
    EXPECT_TRUE(empty.tile_list.empty());
    EXPECT_TRUE(std::ranges::all_of(empty.pixels, [](Pixel p) { return p == 0; }));

    TexturesDelta delta;
    delta.set.push_back({fixture_image, image_of(4, 4, 3), {}, {}});
    rasterize_primitives(renderer, 64, 64, frame, delta, 1.0f);
    EXPECT_EQ(renderer.new_layers, 1u);
    EXPECT_NE(renderer.canvas.pixel(10, 10), 0u);
}

// Frees have to take effect after the drawing. The pixel shows that the texture was still there
// for this frame, and the two sizes of 0 show that both its texels and its generation are gone
// afterwards.
TEST(FramePipeline, TextureFreedInTheDeltaThatSetsItIsDrawnThenRemoved) {
    RasterRenderer renderer = new_raster_renderer(false);
    std::vector<ClippedPrimitive> frame{clipped(quad_mesh({0, 0, 32, 32}, {255, 255, 255, 255}, fixture_image, {0, 0, 1, 1}))};
    TexturesDelta delta;
    delta.set.push_back({fixture_image, image_of(4, 4, 3), {}, {}});
    delta.free.push_back(fixture_image);
    rasterize_primitives(renderer, 32, 32, frame, delta, 1.0f);
    EXPECT_NE(renderer.canvas.pixel(5, 5), 0u);
    EXPECT_EQ(renderer.textures.size(), 0u);
    EXPECT_EQ(renderer.generations.size(), 0u);
}

// The list of primitives is empty, so only the argument checks can fail. NaN is refused because
// the check asks for a scale > 0.0, which NaN does not satisfy; refusing only scales <= 0.0 would
// let it in.
TEST(FramePipeline, RejectsBadSizesAndScales) {
    RasterRenderer renderer = new_raster_renderer(false);
    const std::vector<ClippedPrimitive> none;
    EXPECT_CHECK_FAILURE(rasterize_primitives(renderer, 0, 10, none, {}, 1.0f), "assertion failed: width > 0");
    EXPECT_CHECK_FAILURE(rasterize_primitives(renderer, 10, 0, none, {}, 1.0f), "assertion failed: height > 0");
    for (float ppp : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_CHECK_FAILURE(rasterize_primitives(renderer, 10, 10, none, {}, ppp),
                             "assertion failed: pixels_per_point > 0.0");
    }
}

TEST(FramePipeline, MalformedMeshFailsAndTheNextFrameRendersNormally) {
    FrameSequenceCheck check;
    std::vector<ClippedPrimitive> frame = fixture_frame(100, 80);
    std::vector<ClippedPrimitive> broken = frame;
    // Three indices satisfy the rule that they come in threes, so the failure comes from index 9,
    // with only vertices 0 to 3 there.
    broken.push_back(clipped(Mesh{{0, 1, 9}, quad_mesh({0, 0, 5, 5}, {1, 1, 1, 1}).vertices, fixture_white}));
    EXPECT_CHECK_FAILURE(check.render(100, 80, broken, fixture_textures(), 1.0f), "index out of range");
    // The textures are sent again, so this frame does not depend on how much of the failed one was
    // applied.
    EXPECT_EQ(check.render(100, 80, frame, fixture_textures(), 1.0f), "");
}

TEST(FramePipeline, SwapRedBlueDeliversVertexColoursInBitmapOrder) {
    for (bool swap : {false, true}) {
        RasterRenderer renderer = new_raster_renderer(swap);
        TexturesDelta delta = fixture_textures();
        SurfaceBuffer target = new_owned_surface_buffer(8, 8);
        const std::vector<ClippedPrimitive> frame{clipped(quad_mesh({0, 0, 8, 8}, {255, 0, 0, 255}))};
        raster_render_frame(renderer, target, frame, delta, 1.0f);
        // An opaque colour over a white texel reaches the target exactly, so the bytes can be
        // compared without tolerance; the swap exchanges bytes 0 and 2 and leaves green and alpha
        // alone.
        const Rgba8 expected = swap ? Rgba8{0, 0, 255, 255} : Rgba8{255, 0, 0, 255};
        EXPECT_EQ(pixel_bytes(target.pixel(3, 3)), expected);
    }
}

// The target is never cleared, so frames that are not opaque leave traces: a translucent layer that
// vanishes over ground no other layer covers stays in the target, and translucent pixels pile up. Callers
// therefore paint an opaque background first.
TEST(FramePipeline, TranslucentFramesLeaveTracesInTheTarget) {
    RasterRenderer renderer = new_raster_renderer(false);
    SurfaceBuffer target = new_owned_surface_buffer(128, 64);
    const std::vector<ClippedPrimitive> panel{clipped(quad_mesh({0, 0, 32, 32}, {0, 0, 100, 100}))};
    raster_render_frame(renderer, target, panel, fixture_textures(), 1.0f);
    const Pixel once = target.pixel(5, 5);
    // The panel's layer is unchanged, but covered tiles are blended onto the target in every
    // frame, so its alpha of 100 now lies over itself.
    raster_render_frame(renderer, target, panel, {}, 1.0f);
    EXPECT_GT(pixel_bytes(target.pixel(5, 5))[3], pixel_bytes(once)[3]) << "translucent pixels pile up";

    // Without primitives there is nothing to blend over the old panel.
    raster_render_frame(renderer, target, {}, {}, 1.0f);
    EXPECT_NE(target.pixel(5, 5), 0u) << "the vanished panel stays in the target";
}

}  // namespace
}  // namespace veltrane::raster

namespace veltrane::raster {
namespace {

TEST(FramePipeline, ATriangleGivenInTheOtherWindingReusesItsLayer) {
    std::vector<ClippedPrimitive> frame = fixture_frame(200, 150);
    RasterRenderer renderer = new_raster_renderer(false);
    SurfaceBuffer target = new_owned_surface_buffer(200, 150);
    raster_render_frame(renderer, target, frame, fixture_textures(), 1.0f);

    auto& mesh = std::get<Mesh>(frame[0].primitive);
    // The first triangle becomes 0, 2, 1. prepares_to answers false because the indices differ
    // from the source's, but prepare_mesh turns the triangle back: with a = (200, 150) and b =
    // (200, 0), b.x × a.y = 30000 exceeds a.x × b.y = 0. The prepared copies then match, so the
    // layer is found by the full comparison.
    std::swap(mesh.indices[1], mesh.indices[2]);
    raster_render_frame(renderer, target, frame, {}, 1.0f);
    EXPECT_EQ(renderer.counters.layers_rendered, 0u);
}

}  // namespace
}  // namespace veltrane::raster

namespace veltrane::raster {
namespace {

// A mesh large enough to be read against its cached key in parts on the pool: an edit in any part
// renders its layer again, and every frame equals a fresh render.
TEST(FramePipeline, ALargeMeshIsReadInPartsAndAnEditAnywhereRendersItAgain) {
    Mesh large = quad_mesh({0, 0, 1, 1}, {200, 10, 10, 255});
    // A quad takes 4 × 20 + 6 × 4 = 104 bytes; quads are added until the mesh holds at least four
    // parts' worth.
    while (large.vertices.size() * sizeof(Vertex) + large.indices.size() * sizeof(std::uint32_t) <
           4 * large_mesh_part_bytes) {
        // Starting over at 7000 vertices keeps the quads inside the 200 × 150 frame however many
        // are needed: x stays below 143 and y below 102.
        const auto n = static_cast<float>(large.vertices.size() % 7000);
        add_quad(large, {n / 50.0f, n / 70.0f, n / 50.0f + 3.0f, n / 70.0f + 2.0f}, {200, 10, 10, 128}, {0, 0, 0, 0});
    }
    std::vector<ClippedPrimitive> frame = fixture_frame(200, 150);
    frame.push_back(clipped(large));

    // Vertex 5 is in the second quad and the other edited vertex in the last one, so a comparison
    // that left out either end would reuse a stale layer. The first frame's 6 layers are the
    // fixture's five and this mesh.
    const struct {
        const char* what;
        std::size_t vertex;  // the vertex whose colour changes, or none
        std::uint64_t new_layers;
    } steps[] = {
        {"first frame", SIZE_MAX, 6},
        {"unchanged", SIZE_MAX, 0},
        {"edit in the first part", 5, 1},
        {"edit in the last part", large.vertices.size() - 2, 1},
        {"unchanged again", SIZE_MAX, 0},
    };
    FrameSequenceCheck check;
    bool first = true;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        auto& vertices = std::get<Mesh>(frame.back().primitive).vertices;
        // The edit is made in the frame's own copy and stays there, so the last step must match a
        // key that holds both edits. Green goes from 10 to 74, still below the alpha of 128.
        if (step.vertex != SIZE_MAX) vertices[step.vertex].color[1] ^= 0x40;
        EXPECT_EQ(check.render(200, 150, frame, first ? fixture_textures() : TexturesDelta{}, 1.0f), "");
        EXPECT_EQ(check.renderer().new_layers, step.new_layers);
        first = false;
    }
}

// A mesh the toolkit shares across frames names its content by a serial: an unchanged one is reused without
// reading it, while new content under a new serial, or the same serial at another scale, is drawn again.
TEST(FramePipeline, ASharedMeshIsRecognisedByItsSerialAndNeverMistaken) {
    Mesh lane = quad_mesh({0, 0, 1, 1}, {10, 120, 90, 255});
    while (lane.vertices.size() * sizeof(Vertex) + lane.indices.size() * sizeof(std::uint32_t) <
           3 * large_mesh_part_bytes) {
        // Quads with n above 2700 are upside down: n = 4500 gives y0 = 70 and y1 = 30.
        // prepare_mesh has to reorder their triangles, and a mesh that contains them is compared
        // through source_indices.
        const auto n = static_cast<float>(lane.vertices.size() % 5000);
        add_quad(lane, {n / 30.0f, 20.0f + n / 90.0f, n / 30.0f + 1.0f, 80.0f - n / 90.0f}, {10, 90, 60, 160},
                 {0, 0, 0, 0});
    }
    const std::uint64_t lane_bytes = lane.vertices.size() * sizeof(Vertex) + lane.indices.size() * sizeof(std::uint32_t);
    std::vector<ClippedPrimitive> frame = fixture_frame(200, 150);
    frame.push_back(clipped(lane));

    constexpr std::uint64_t kAsFresh = UINT64_MAX;  // every layer in view, as many as a fresh render draws
    // Serial 0 names nothing, so that step has to read the lane, finds it equal and reuses the
    // layer. A new serial forces a reading too, which finds the edit. The last step keeps serial 8
    // but changes the scale, and a serial counts only together with the scale its key was prepared
    // at.
    const struct {
        const char* what;
        std::uint64_t serial;
        std::size_t edited_vertex;  // or none
        float ppp;
        std::uint64_t new_layers;
        bool lane_read;  // whether the lane's bytes were compared with its cached key
    } steps[] = {
        {"first frame", 7, SIZE_MAX, 1.0f, 6, false},
        {"same serial", 7, SIZE_MAX, 1.0f, 0, false},
        {"same content without a serial", 0, SIZE_MAX, 1.0f, 0, true},
        {"edited in place under a new serial", 8, 9, 1.0f, 1, true},
        {"unchanged again", 8, SIZE_MAX, 1.0f, 0, false},
        {"same serial at another scale", 8, SIZE_MAX, 1.25f, kAsFresh, true},
    };
    FrameSequenceCheck check;
    std::uint64_t fixture_bytes = 0;  // what the fixture's own meshes cost to compare on an unchanged frame
    bool first = true;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Mesh& mesh = std::get<Mesh>(frame.back().primitive);
        mesh.serial = step.serial;
        // An edit comes with a new serial in its step; under the old serial the mesh would be
        // taken as unchanged without being read.
        if (step.edited_vertex != SIZE_MAX) mesh.vertices[step.edited_vertex].color[1] ^= 0x40;
        EXPECT_EQ(check.render(200, 150, frame, first ? fixture_textures() : TexturesDelta{}, step.ppp), "");
        std::uint64_t new_layers = step.new_layers;
        if (new_layers == kAsFresh) {
            // At 1.25 panel B starts at y = 150, the frame's lower edge, so not every primitive
            // gives a layer; a fresh renderer supplies the count.
            RasterRenderer fresh = new_raster_renderer(false);
            SurfaceBuffer target = new_owned_surface_buffer(200, 150);
            raster_render_frame(fresh, target, frame, fixture_textures(), step.ppp);
            new_layers = fresh.new_layers;
        }
        EXPECT_EQ(check.renderer().new_layers, new_layers);
        const std::uint64_t compared = check.renderer().counters.bytes_compared;
        // This step reuses the lane by its serial, so the bytes counted are those of the other
        // meshes alone, the base for the steps after it. The string_view compares the text, where
        // two char pointers would compare addresses.
        if (std::string_view(step.what) == "same serial") fixture_bytes = compared;
        // The first frame has no cached keys to read against, and another scale changes what is
        // compared, so both are left out. An edited lane counts with all its bytes, even though
        // the edit is at vertex 9.
        if (step.ppp == 1.0f && !first) {
            EXPECT_EQ(compared, fixture_bytes + (step.lane_read ? lane_bytes : 0));
        }
        first = false;
    }
}

}  // namespace
}  // namespace veltrane::raster
