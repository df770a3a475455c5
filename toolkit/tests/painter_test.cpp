/*
 * Checks how a painter turns drawing calls into per-layer shape lists. Painters derived from a
 * root carry a narrowed clip or a multiplied opacity, and both are applied to a shape as it is
 * added to the shared GraphicsLayers. Calling take hands over the collected shapes in drawing
 * order and leaves the lists empty for the next round, which several tests rely on. The remaining
 * tests cover dashes, shadow geometry and a full harness frame.
 */
#include "toolkit/paint/painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/testing/harness.h"

namespace veltrane::toolkit {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// Returns a reference into the given layers, so they must outlive it. A wrong index or a shape of
// another kind throws instead of giving a bad reference.
const RectShape& rect_at(const std::vector<LayerShapes>& layers, size_t layer, size_t index) {
    return std::get<RectShape>(layers.at(layer).shapes.at(index).shape);
}

TEST(Painter, ChildClipsIntersectWithTheParent) {
    GraphicsLayers layers;
    Painter root(layers, {}, {{0, 0}, {100, 100}}, 1.0f);
    // The overlap runs from max(0, 50) to min(100, 150) in x and from max(0, -20) to min(100, 40)
    // in y.
    const Painter child = root.with_clip_rect({{50, -20}, {150, 40}});
    EXPECT_EQ(child.clip_rect(), (Rect{{50, 0}, {100, 40}}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN edge does not constrain: x keeps the parent's 50 to 100, while y narrows to 10 to 20.
    EXPECT_EQ(child.with_clip_rect({{nan, 10}, {nan, 20}}).clip_rect(), (Rect{{50, 10}, {100, 20}}));
    // The child starts at x = 50 and this clip ends at x = 10, so the intersection comes out
    // inverted, with min beyond max.
    child.with_clip_rect({{0, 0}, {10, 10}}).rect_filled({{0, 0}, {5, 5}}, {}, kRed);
    const auto taken = layers.take();
    const Rect clip = taken.at(0).shapes.at(0).clip_rect;
    EXPECT_FALSE(clip.min.x < clip.max.x) << "disjoint clips leave nothing visible";
}

TEST(Painter, OpacityMultipliesEveryColour) {
    GraphicsLayers layers;
    Painter root(layers, {}, {{0, 0}, {100, 100}}, 1.0f);
    const Painter half = root.with_opacity(0.5f);
    EXPECT_FALSE(half.fades_everything());
    EXPECT_TRUE(half.with_opacity(0.0f).fades_everything());
    EXPECT_TRUE(root.with_opacity(std::numeric_limits<float>::quiet_NaN()).fades_everything());

    half.rect_filled({{0, 0}, {10, 10}}, {}, {200, 100, 50, 255});
    const auto prims = tessellate_shapes(layers.take().at(0).shapes, 1.0f);
    ASSERT_EQ(prims.size(), 1u);
    for (const Vertex& v : prims[0].mesh.vertices) {
        // Half of 255 is 127.5, which rounds to 128. Fully transparent vertices are accepted as
        // well as those in the scaled colour.
        EXPECT_TRUE(v.color == (Color32{100, 50, 25, 128}) || v.color.is_transparent());
    }

    // Vertex colour callbacks are scaled too.
    PathShape path{{{0, 0}, {10, 0}}, false, {}, {2, {}, std::make_shared<const VertexColorFn>([](const Rect&, Vec2) {
                                                       return kBlue;
                                                   })}};
    // Opacities multiply along the chain: 0.5 times 0.5 is 0.25, and 255 times 0.25 rounds to 64.
    half.with_opacity(0.5f).add(path);
    const auto taken = layers.take();
    const auto& stroke = std::get<PathShape>(taken.at(0).shapes.at(0).shape).stroke;
    EXPECT_EQ((*stroke.callback)({}, {}), (Color32{0, 0, 64, 64}));
}

TEST(Painter, FilledSlotLiesBeneathLaterShapes) {
    GraphicsLayers layers;
    Painter painter(layers, {}, {{0, 0}, {100, 100}}, 1.0f);
    // Reserving first fixes the slot at index 0, so whatever fills it later is still drawn before
    // the card at index 1.
    const ShapeSlot slot = painter.reserve_slot();
    painter.rect_filled({{10, 10}, {20, 20}}, {}, kRed);  // the card
    // The opacity of the painter that fills the slot applies, not that of the painter that
    // reserved it, so blue's 255 becomes 128.
    painter.with_opacity(0.5f).set_slot(slot, RectShape{{{8, 8}, {22, 22}}, {}, kBlue, {}, {}});  // its shadow
    const auto taken = layers.take();
    EXPECT_EQ(rect_at(taken, 0, 0).fill, (Color32{0, 0, 128, 128}));
    EXPECT_EQ(rect_at(taken, 0, 1).fill, kRed);
    // An unfilled slot draws nothing.
    painter.reserve_slot();
    EXPECT_TRUE(tessellate_layers(layers.take(), 1.0f).empty());
}

TEST(Painter, LayersDrawByOrderThenRaised) {
    GraphicsLayers layers;
    const LayerId tooltip{LayerOrder::Tooltip, WidgetId::from_text("tip")};
    const LayerId window_a{LayerOrder::Middle, WidgetId::from_text("a")};
    const LayerId window_b{LayerOrder::Middle, WidgetId::from_text("b")};
    // Paints the layers in a deliberately mixed order, so the order that comes back is due to the
    // layer sorting and not to the calls.
    auto paint_all = [&] {
        for (const LayerId& id : {tooltip, window_a, window_b, LayerId::background()}) {
            Painter(layers, id, {{0, 0}, {10, 10}}, 1.0f).rect_filled({{0, 0}, {1, 1}}, {}, kRed);
        }
        std::vector<LayerId> order;
        for (const LayerShapes& l : layers.take()) order.push_back(l.layer);
        return order;
    };
    EXPECT_EQ(paint_all(), (std::vector<LayerId>{LayerId::background(), window_a, window_b, tooltip}));
    // Raising works within one LayerOrder: window_a passes window_b but stays under the tooltip.
    // The new order outlasts the take made by the previous paint_all.
    layers.move_to_top(window_a);
    EXPECT_EQ(paint_all(), (std::vector<LayerId>{LayerId::background(), window_b, window_a, tooltip}));
}

TEST(Painter, DashedLinesFollowThePattern) {
    // The polyline is 15 long, so dashes cover 0 to 4, 6 to 10 and 12 to 15. The second gap starts
    // at the corner and ends 2 down the other side, and the last dash is cut to 3 by the end of
    // the line.
    const auto shapes = dashed_line({{0, 0}, {10, 0}, {10, 5}}, {1, kRed}, 4, 2);
    std::vector<std::pair<Vec2, Vec2>> got;
    for (const Shape& s : shapes) got.emplace_back(std::get<SegmentShape>(s).a, std::get<SegmentShape>(s).b);
    // 4 on, 2 off along the whole polyline; a dash may turn the corner.
    const std::vector<std::pair<Vec2, Vec2>> expected = {
        {{0, 0}, {4, 0}}, {{6, 0}, {10, 0}}, {{10, 2}, {10, 5}}};
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, expected[i].first) << i;
        EXPECT_EQ(got[i].second, expected[i].second) << i;
    }
    EXPECT_TRUE(dashed_line({{0, 0}, {10, 0}}, {1, kRed}, 0, 2).empty());
    EXPECT_TRUE(dashed_line({{0, 0}, {std::numeric_limits<float>::infinity(), 0}}, {1, kRed}, 1, 1).empty());
}

TEST(Painter, ShadowMovesGrowsAndRoundsBySpread) {
    const Shadow shadow{3, -2, 12, 4, {0, 0, 0, 80}};
    // The rectangle moves by the offset and grows by the spread of 4 on each side: left is 10 + 3
    // - 4 = 9 and bottom is 30 - 2 + 4 = 32. The word holds radii 0, 5, 10 and 253 from its lowest
    // byte up; each gains 4, and 257 saturates at 255.
    const ShadowShape s = shadow_shape(shadow, {{10, 10}, {50, 30}}, CornerRadius::from_word(0xfd0a0500u));
    EXPECT_EQ(s.rect, (Rect{{9, 4}, {57, 32}}));
    EXPECT_EQ(s.radius, (CornerRadius{4, 9, 14, 255}));
    EXPECT_EQ(s.blur, 12.0f);
    EXPECT_EQ(s.color, (Color32{0, 0, 0, 80}));
}

TEST(Painter, HarnessReturnsShapesPrimitivesAndTextures) {
    testing::Harness harness;
    harness.base_input().viewport.native_pixels_per_point = 2.0f;
    const auto frame = harness.run([](Context& ctx) {
        Painter painter = ctx.layer_painter({});
        painter.circle_filled({20, 20}, 5, kRed);
        // A discarded first pass leaves no shapes behind.
        if (ctx.pass_index() == 0) ctx.request_discard("test");
    });
    ASSERT_EQ(frame.passes, 2u);
    ASSERT_EQ(frame.shapes.size(), 1u);
    EXPECT_EQ(frame.shapes[0].shapes.size(), 1u);
    ASSERT_EQ(frame.primitives.size(), 1u);
    EXPECT_EQ(frame.primitives[0].clip_rect, harness.base_input().screen_rect);
    EXPECT_EQ(frame.textures_delta.set.size(), 1u) << "the font texture";
}

}  // namespace
}  // namespace veltrane::toolkit
