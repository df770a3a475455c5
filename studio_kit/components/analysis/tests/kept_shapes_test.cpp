// Kept shapes: the shared mesh is the shapes' own tessellation, made again only when their description or
// the pixel density changes, and the same mesh (same serial) while neither does.
#include "studio_kit/components/analysis/kept_shapes.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/paint/tessellator.h"
#include "toolkit/testing/harness.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Color32;
using toolkit::Vec2;

const toolkit::Rect kKeptClip{{0, 0}, {200, 100}};
const std::vector<Vec2> kKeptCurve{{10, 80}, {60, 20}, {120, 50}, {190, 30}};

std::vector<toolkit::Shape> kept_curve_shapes(Color32 colour) {
    toolkit::PathShape wide;
    wide.points = kKeptCurve;
    wide.stroke = {6.0f, Color32::from_premultiplied(20, 10, 0, 40), nullptr};
    toolkit::PathShape line = wide;
    line.stroke = {1.5f, colour, nullptr};
    return {wide, line};
}

struct KeptShapesFrame {
    toolkit::SharedMesh mesh;
    int made = 0;
};

// One harness frame painting the kept curve in `colour`; what it drew and whether `make` ran.
KeptShapesFrame paint_kept_frame(toolkit::testing::Harness& harness, Color32 colour) {
    KeptShapesFrame kept;
    const auto frame = harness.run([&](toolkit::Context& ctx) {
        ShapesDescription description;
        description.add(kKeptCurve);
        description.add(colour);
        paint_kept_shapes(ctx, toolkit::WidgetId::from_text("kept"), ctx.layer_painter({}).with_clip_rect(kKeptClip),
                          description, [&] {
                              ++kept.made;
                              return kept_curve_shapes(colour);
                          });
    });
    for (const auto& layer : frame.shapes) {
        for (const auto& clipped : layer.shapes) {
            if (const auto* shared = std::get_if<toolkit::SharedMeshShape>(&clipped.shape)) kept.mesh = shared->mesh;
        }
    }
    return kept;
}

TEST(KeptShapes, MadeOnceWhileTheirDescriptionAndScaleStay) {
    toolkit::testing::Harness harness;
    const Color32 orange = Color32::from_rgb(240, 120, 40);
    const KeptShapesFrame first = paint_kept_frame(harness, orange);
    ASSERT_FALSE(first.mesh.empty());
    EXPECT_EQ(first.made, 1);

    // The mesh is what the shapes tessellate to when painted directly.
    std::vector<toolkit::ClippedShape> direct;
    for (toolkit::Shape& shape : kept_curve_shapes(orange)) direct.push_back({kKeptClip, std::move(shape)});
    const auto primitives = toolkit::tessellate_shapes(direct, 1.0f);
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_EQ(first.mesh.mesh(), primitives[0].drawn_mesh());

    const KeptShapesFrame again = paint_kept_frame(harness, orange);
    EXPECT_EQ(again.made, 0);
    EXPECT_EQ(again.mesh.serial(), first.mesh.serial());

    const KeptShapesFrame recoloured = paint_kept_frame(harness, Color32::from_rgb(40, 200, 220));
    EXPECT_EQ(recoloured.made, 1);
    EXPECT_NE(recoloured.mesh.serial(), first.mesh.serial());

    harness.base_input().viewport.native_pixels_per_point = 2.0f;
    const KeptShapesFrame sharper = paint_kept_frame(harness, Color32::from_rgb(40, 200, 220));
    EXPECT_EQ(sharper.made, 1);
    EXPECT_NE(sharper.mesh.mesh(), recoloured.mesh.mesh());  // edges fade over one physical pixel
}

}  // namespace
}  // namespace veltrane::studio_kit
