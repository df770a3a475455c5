/*
 * Builds small PNGs in memory and checks the path from file bytes to a drawn cell: the decode an
 * atlas shares, its halved levels, the upload each context gets and the texture coordinates. Some
 * tests draw inside a harness frame and read that frame's uploads and shapes; the others call
 * load_atlas_image and read the levels directly. A refused image must give no coordinates, no
 * upload and no shape.
 */
#include "ui_kit/images/image_atlas.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "toolkit/testing/harness.h"
#include "ui_kit/images/tests/png_fixture.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::ui_kit {
namespace {

using testing::Bytes;
using testing::frame_shapes;
using testing::WarmHarness;
using testing::make_png;
using testing::only;
using testing::PngSpec;
using toolkit::Color32;
using toolkit::Rect;

// An RGB image whose every pixel differs, so a wrong row or level shows.
Bytes rgb_png(uint32_t width, uint32_t height) {
    // Colour type 2 at 8 bits is plain RGB. The casts below keep the low byte, so pixels stay
    // distinct up to 256 by 256.
    PngSpec spec{width, height, 2, 8, 0, {}, {}};
    for (uint32_t y = 0; y < height; ++y) {
        Bytes row(size_t{width} * 3);
        for (uint32_t x = 0; x < width; ++x) {
            row[3 * x] = static_cast<uint8_t>(x);
            row[3 * x + 1] = static_cast<uint8_t>(y);
            row[3 * x + 2] = static_cast<uint8_t>(x * 7 + y);
        }
        spec.rows.push_back(std::move(row));
    }
    return make_png(spec);
}

std::vector<toolkit::TextureUpdate> uploads(const toolkit::testing::FrameResult& frame) { return frame.textures_delta.set; }

TEST(ImageAtlas, CellsOfTheDecodedImageUploadedOncePerContext) {
    const Bytes png = rgb_png(8, 8);
    ImageAtlas atlas(AtlasSource::whole_image, 0, "test/grid", png, {2, 2});
    // Each turn makes a fresh context around the same atlas, so an upload is due again while a
    // decode is not.
    for (int context = 0; context < 2; ++context) {
        WarmHarness harness;
        std::optional<AtlasCell> first, second;
        const auto frame = harness.run([&](toolkit::Context& ctx) {
            first = atlas_cell_uv(atlas, ctx, 3, 1.0, 1.0);
            second = atlas_cell_uv(atlas, ctx, 0, 0.0, 1.0);
        });
        ASSERT_TRUE(first && second);
        // Cell 3 of the 2 by 2 grid covers texels 4 to 8 both ways; the inset of 1 texel trims it
        // to 5 to 7.
        EXPECT_EQ(first->uv, (Rect{{5.0f / 8, 5.0f / 8}, {7.0f / 8, 7.0f / 8}}));
        EXPECT_EQ(first->texture, second->texture);
        ASSERT_EQ(uploads(frame).size(), 1u) << "context " << context;
        EXPECT_EQ(uploads(frame)[0].image.pixels[8 * 3 + 2], Color32::from_rgb(2, 3, 17));
        EXPECT_EQ(uploads(frame)[0].options, toolkit::TextureOptions::linear());
        const auto later = harness.run([&](toolkit::Context& ctx) { atlas_cell_uv(atlas, ctx, 1, 0.0, 1.0); });
        EXPECT_TRUE(uploads(later).empty());
    }
    EXPECT_EQ(atlas.decodes(), 1u);
}

TEST(ImageAtlas, DenseDrawingsUploadTheHalvedLevel) {
    const Bytes png = rgb_png(8, 8);
    ImageAtlas atlas(AtlasSource::whole_image, 0, "test/levels", png, {1, 1});
    WarmHarness harness;
    // At 3 texels per pixel the full image is too fine, so the 4 by 4 level is uploaded in place
    // of level 0.
    const auto frame = harness.run([&](toolkit::Context& ctx) { atlas_cell_uv(atlas, ctx, 0, 0.0, 3.0); });
    ASSERT_EQ(uploads(frame).size(), 1u);
    TexturePrint* print = load_atlas_image(atlas);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(uploads(frame)[0].image, halve_image(print->level(0)));
}

TEST(ImageAtlas, TopRowsKeepsOnlyThoseRows) {
    const Bytes png = rgb_png(4, 10);
    ImageAtlas atlas(AtlasSource::top_rows, 3, "test/band", png, {1, 1});
    TexturePrint* print = load_atlas_image(atlas);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->height(), 3u);
    // The last kept pixel is x = 3, y = 2, whose blue is 3 * 7 + 2 = 23; a fourth row would show y
    // = 3 here.
    EXPECT_EQ(print->level(0).pixels.back(), Color32::from_rgb(3, 2, 23));
}

TEST(ImageAtlas, HostileImagesNeverDrawAndAreDecodedOnce) {
    Bytes truncated = rgb_png(8, 8);
    truncated.resize(truncated.size() - 30);
    Bytes bad_crc = rgb_png(8, 8);
    bad_crc[bad_crc.size() - 13] ^= 0xFF;
    PngSpec interlaced{8, 8, 2, 8, 1, {Bytes(8 * 3 * 8)}, {}};
    struct Case {
        const char* what;
        Bytes png;
        AtlasSource source;
        uint32_t rows_kept;
    };
    // The oversized headers carry one byte of pixels, because the size alone has to refuse them:
    // 4096 * 1025 is 4,198,400, just over the limit. The last three cases fail on the rows asked
    // for.
    const Case cases[] = {
        {"wider than 4096", make_png({4097, 1, 2, 8, 0, {{1}}, {}}), AtlasSource::whole_image, 0},
        {"more than 4,194,304 pixels", make_png({4096, 1025, 2, 8, 0, {{1}}, {}}), AtlasSource::whole_image, 0},
        {"16-bit", make_png({1, 1, 2, 16, 0, {{0, 1, 0, 2, 0, 3}}, {}}), AtlasSource::whole_image, 0},
        {"grey", make_png({2, 1, 0, 8, 0, {{7, 8}}, {}}), AtlasSource::whole_image, 0},
        {"truncated", truncated, AtlasSource::whole_image, 0},
        {"bad checksum", bad_crc, AtlasSource::whole_image, 0},
        {"rows kept beyond the height", rgb_png(8, 8), AtlasSource::top_rows, 9},
        {"no rows kept", rgb_png(8, 8), AtlasSource::top_rows, 0},
        {"interlaced with rows kept", make_png(interlaced), AtlasSource::top_rows, 4},
    };
    for (const Case& c : cases) {
        ImageAtlas atlas(c.source, c.rows_kept, "test/hostile", c.png, {1, 1});
        WarmHarness harness;
        // The second frame shows that a refusal is remembered: a retry in each frame would push
        // the decode count past 1.
        for (int frame = 0; frame < 2; ++frame) {
            const auto result = harness.run([&](toolkit::Context& ctx) {
                EXPECT_FALSE(atlas_cell_uv(atlas, ctx, 0, 0.0, 1.0)) << c.what;
                paint_ink_strip_cell(ctx, ctx.layer_painter({}), {{0, 0}, {100, 20}}, 0, 1.0, atlas);
            });
            EXPECT_TRUE(uploads(result).empty()) << c.what;
            EXPECT_TRUE(frame_shapes(result).empty()) << c.what;
        }
        EXPECT_LE(atlas.decodes(), 1u) << c.what;
    }
}

TEST(ImageAtlas, PaletteImagesAreExpandedAndDrawn) {
    const Bytes png = make_png({2, 2, 3, 8, 0, {{0, 1}, {1, 0}}, {10, 20, 30, 40, 50, 60}});
    ImageAtlas atlas(AtlasSource::whole_image, 0, "test/palette", png, {1, 1});
    TexturePrint* print = load_atlas_image(atlas);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->level(0).pixels[1], Color32::from_rgb(40, 50, 60));
}

TEST(ImageAtlas, ConcurrentFirstUsersShareOneDecode) {
    const Bytes png = rgb_png(64, 64);
    ImageAtlas atlas(AtlasSource::whole_image, 0, "test/threads", png, {1, 1});
    TexturePrint* seen[4] = {};
    const toolkit::ColorImage* halved[4] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // its own slot, and the slots are read after the joins, so the arrays need no lock.
        threads.emplace_back([&, i] {
            seen[i] = load_atlas_image(atlas);
            halved[i] = &seen[i]->level(2);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(atlas.decodes(), 1u);
    // Equal pointers prove one shared print and one shared level, not equal copies. Level 2 halves
    // 64 twice, which gives 16.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_EQ(halved[i], halved[0]);
    }
    EXPECT_EQ(halved[0]->width, 16u);
}

TEST(CardSprite, PicksThePieceOfTheBandAndItsLevel) {
    // The file has two rows more than the atlas keeps, so v coordinates divide by 338 and not by
    // 340.
    const Bytes png = make_png({1254, 340, 2, 8, 0, std::vector<Bytes>(340, Bytes(1254 * 3)), {}});
    ImageAtlas orbit(AtlasSource::top_rows, 338, "test/orbit", png, {1, 1});
    WarmHarness harness;
    std::optional<AtlasCell> wide, outside, empty;
    const auto frame = harness.run([&](toolkit::Context& ctx) {
        const toolkit::Painter painter = ctx.layer_painter({}).with_clip_rect({{0, 0}, {800, 600}});
        wide = card_sprite_uv(ctx, painter, {{10, 10}, {610, 110}}, orbit);
        // This rectangle starts right of the clip edge at x = 800, and the next one has no width;
        // neither may give a cell.
        outside = card_sprite_uv(ctx, painter, {{900, 10}, {1500, 110}}, orbit);
        empty = card_sprite_uv(ctx, painter, {{10, 10}, {10, 110}}, orbit);
    });
    ASSERT_TRUE(wide);
    // An inset of 4 texels ends the piece at 1254 - 4 = 1250. Texels 4 to 1250 are 1246 across 600
    // points, the density behind the level checked below.
    EXPECT_FLOAT_EQ(wide->uv.max.x, 1250.0f / 1254);
    EXPECT_FLOAT_EQ(wide->uv.min.y, 4.0f / 338);
    EXPECT_FALSE(outside);
    EXPECT_FALSE(empty);
    // 2.08 texels per point on one pixel per point: the halved level of 627 × 169.
    ASSERT_EQ(uploads(frame).size(), 1u);
    EXPECT_EQ(uploads(frame)[0].image.width, 627u);
    EXPECT_EQ(uploads(frame)[0].image.height, 169u);
}

TEST(InkStripCell, PaintsOneInsetCellTintedByOpacity) {
    const Bytes png = rgb_png(32, 128);  // eight cells of 32 × 16
    ImageAtlas ink(AtlasSource::whole_image, 0, "test/ink", png, {1, 8});
    WarmHarness harness;
    const auto frame = harness.run([&](toolkit::Context& ctx) {
        const toolkit::Painter painter = ctx.layer_painter({});
        paint_ink_strip_cell(ctx, painter, {{0, 0}, {64, 32}}, 2, 0.5, ink);
        paint_ink_strip_cell(ctx, painter, {{0, 40}, {64, 72}}, 8, 1.0, ink);  // past the last cell
        paint_ink_strip_cell(ctx, painter.with_opacity(0), {{0, 80}, {64, 112}}, 1, 1.0, ink);
    });
    const auto meshes = only<toolkit::MeshShape>(frame_shapes(frame));
    // Three calls leave one mesh: cell 8 is past the last index, 7, and an opacity of 0 draws
    // nothing.
    ASSERT_EQ(meshes.size(), 1u);
    const auto& vertices = meshes[0].mesh.vertices;
    // Half of 255 is 127.5, rounded to 128. The tint is premultiplied, so the colour channels fall
    // together with alpha.
    EXPECT_EQ(vertices.front().color, Color32::from_premultiplied(128, 128, 128, 128));
    // Cell 2 covers rows 32 to 48, and the inset of 5 texels leaves rows 37 to 43 and columns 5 to
    // 27.
    EXPECT_EQ(vertices.front().uv, (toolkit::Vec2{5.0f / 32, (32.0f + 5) / 128}));
    EXPECT_EQ(vertices.back().uv, (toolkit::Vec2{27.0f / 32, (48.0f - 5) / 128}));
}

}  // namespace
}  // namespace veltrane::ui_kit
