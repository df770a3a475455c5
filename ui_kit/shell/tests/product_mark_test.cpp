/*
 * Checks the mark by running headless frames and reading what each one outputs: the texture
 * uploads and the painted shapes. A mesh means the picture was drawn; other shapes without a mesh
 * mean the icon was. Because the cache lives in the harness's context, frames on one harness share
 * its result and a new harness starts without one.
 */
#include "ui_kit/shell/product_mark.h"

#include <gtest/gtest.h>

#include <functional>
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
using toolkit::MeshShape;
using toolkit::Rect;
using toolkit::testing::Harness;

// A 2 × 2 RGBA mark with varying alpha.
const Bytes kMark = make_png({2, 2, 6, 8, 0, {{255, 0, 0, 255, 0, 255, 0, 128}, {0, 0, 255, 64, 9, 9, 9, 0}}, {}});

// One rectangle is 300 x 100 and the other 32 x 32, so a mark that kept its square shape would
// miss the wide one's corners.
const Rect kWide{{10, 10}, {310, 110}};
const Rect kSquare{{0, 200}, {32, 232}};

// Paints both rectangles in a single frame. `before` runs ahead of them in that same frame, so it
// can fill the cache entry that the paints then find.
toolkit::testing::FrameResult paint_twice(Harness& harness, const std::function<void(toolkit::Context&)>& before = {}) {
    return harness.run([&](toolkit::Context& ctx) {
        if (before) before(ctx);
        const toolkit::Painter painter = ctx.layer_painter({});
        paint_product_mark(ctx, painter, kWide);
        paint_product_mark(ctx, painter, kSquare);
    });
}

TEST(ProductMark, TheProgramsMarkUploadsOnceAndStretchesOverEveryRectangle) {
    WarmHarness harness;
    const auto first = paint_twice(harness);
    // Two paints in the frame, yet one upload: the second paint already finds the entry.
    ASSERT_EQ(first.textures_delta.set.size(), 1u);
    const toolkit::TextureUpdate& upload = first.textures_delta.set[0];
    EXPECT_EQ(upload.image.width, 128u);
    EXPECT_EQ(upload.image.height, 128u);
    EXPECT_EQ(upload.options, toolkit::TextureOptions::linear());

    const auto meshes = only<MeshShape>(frame_shapes(first));
    ASSERT_EQ(meshes.size(), 2u);
    for (const MeshShape& shape : meshes) EXPECT_EQ(shape.mesh.texture_id, upload.id);
    // Stretched corner to corner, with no letterboxing.
    EXPECT_EQ(meshes[0].mesh.vertices.front().pos, kWide.min);
    EXPECT_EQ(meshes[0].mesh.vertices.back().pos, kWide.max);
    EXPECT_EQ(meshes[0].mesh.vertices.back().uv, (toolkit::Vec2{1, 1}));

    // A second frame on the same harness must draw both meshes again without another upload.
    const auto later = paint_twice(harness);
    EXPECT_TRUE(later.textures_delta.set.empty());
    EXPECT_EQ(only<MeshShape>(frame_shapes(later)).size(), 2u);
}

TEST(ProductMark, StraightAlphaIsPremultipliedOnLoad) {
    WarmHarness harness;
    const auto frame = harness.run([&](toolkit::Context& ctx) { product_mark_texture(ctx, "test/mark", kMark); });
    ASSERT_EQ(frame.textures_delta.set.size(), 1u);
    const toolkit::TextureUpdate& upload = frame.textures_delta.set[0];
    EXPECT_EQ(upload.image.width, 2u);
    // Pixel 1 is the right one of the top row, green at alpha 128, so it shows whether the colour
    // was multiplied by its alpha.
    EXPECT_EQ(upload.image.pixels[1], toolkit::Color32::from_unmultiplied(0, 255, 0, 128));
}

TEST(ProductMark, RefusedPicturesDrawTheIconInEveryFrame) {
    // 513 is one more than the largest side allowed. The other picture has PNG colour type 2,
    // which is RGB without alpha, while the reader is asked for RGBA sources only.
    const Bytes too_large = make_png({513, 513, 6, 8, 0, {{1, 2, 3}}, {}});
    const Bytes rgb = make_png({1, 1, 2, 8, 0, {{1, 2, 3}}, {}});
    for (const Bytes* refused : {&too_large, &rgb}) {
        // Each refused picture needs its own harness; on a shared one the second would merely be
        // answered with the first one's stored failure.
        WarmHarness harness;
        for (int frame = 0; frame < 2; ++frame) {
            // The refused picture takes the mark's name first; from then on the run keeps its failure.
            const auto painted = paint_twice(harness, [&](toolkit::Context& ctx) {
                // Only frame 0 offers the refused bytes. The paints pass the program's own picture
                // in both frames and still get the icon, because the name already has an entry.
                if (frame == 0) {
                    EXPECT_FALSE(product_mark_texture(ctx, "veltrane", *refused));
                }
            });
            EXPECT_TRUE(painted.textures_delta.set.empty());
            EXPECT_TRUE(only<MeshShape>(frame_shapes(painted)).empty());
            EXPECT_FALSE(frame_shapes(painted).empty()) << "the icon stands in";
        }
        // The failure is kept for the run: even a good picture under the name is not decoded again.
        EXPECT_FALSE(product_mark_texture(harness.context(), "veltrane", kMark));
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
