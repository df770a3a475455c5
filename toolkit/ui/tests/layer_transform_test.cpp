// A layer with a transform is drawn moved and scaled on the screen; its widgets answer the pointer where
// they are drawn, not where they were laid out.

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "base/tests/expect_check_failure.h"
#include "toolkit/ui/area.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/layer_transform.h"
#include "toolkit/ui/tests/ui_fixture.h"

namespace veltrane::toolkit::testing {
namespace {

const LayerId kCanvas{LayerOrder::Middle, WidgetId::from_text("canvas")};
// Same order as the canvas but another id, so both layers can be drawn in one frame and compared.
const LayerId kPlain{LayerOrder::Middle, WidgetId::from_text("plain")};
// Layer point (x, y) lies on the screen at (100 + 2x, 50 + 2y).
const LayerTransform kZoomed{{100.0f, 50.0f}, 2.0f};
// Under kZoomed this area covers (100, 50) to (700, 450) on the screen.
const Rect kLayerArea{{0.0f, 0.0f}, {300.0f, 200.0f}};

UiOptions canvas_options(const LayerId& layer) {
    UiOptions options = UiOptions::at(kLayerArea);
    // Both layers use the same region id, so the layer is the only difference between two
    // pictures.
    options.id = WidgetId::from_text("canvas.root");
    options.layer = layer;
    return options;
}

// One 40 × 20 widget at the canvas's top left, sensing `sense`.
struct CanvasWidget {
    explicit CanvasWidget(Sense s) : sense(s) {}
    Sense sense;
    Response response;

    void operator()(Context& ctx) {
        // The transform is set before the region is made, and again in each pass.
        set_layer_transform(ctx, kCanvas, kZoomed);
        Ui ui(ctx, canvas_options(kCanvas));
        response = ui.allocate_exact_size({40.0f, 20.0f}, sense);
    }
};

TEST(LayerTransformInput, HoverFollowsTheDrawnPlaceAndReportsLayerPositions) {
    struct Case {
        const char* name;
        Vec2 pointer;
        bool hovered;
    };
    // The widget spans (0, 0) to (40, 20) in its layer and is drawn from (100, 50) to (180, 90).
    // The points lie inside and just outside these two places.
    const Case cases[] = {
        {"where laid out, not drawn", {20, 10}, false},
        {"inside the drawn place", {150, 70}, true},
        {"drawn bottom right corner", {179, 89}, true},
        {"just past the drawn place", {182, 70}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness harness;
        CanvasWidget widget(Sense::clicks());
        // A pass without events lays the widget out before the pointer arrives.
        harness.run(widget);
        harness.run({move_to(c.pointer)}, widget);
        EXPECT_EQ(widget.response.hovered, c.hovered);
        if (c.hovered) {
            // The screen point (150, 70), for example, is reported as (25, 10).
            EXPECT_EQ(widget.response.interact_pointer_pos, kZoomed.from_screen(c.pointer));
        }
    }
}

TEST(LayerTransformInput, ClicksCountWhereTheWidgetIsDrawn) {
    Harness harness;
    CanvasWidget widget(Sense::clicks());
    harness.run(widget);
    harness.run(click({20, 10}), widget);
    EXPECT_FALSE(widget.response.clicked) << "the laid-out place is not where the widget shows";
    harness.run(click({140, 60}), widget);
    EXPECT_TRUE(widget.response.clicked);
    // The click at (140, 60) is (40, 10) from the translation, and halving it gives (20, 5).
    EXPECT_EQ(widget.response.interact_pointer_pos, (Vec2{20, 5}));
}

TEST(LayerTransformInput, DragsStartOnTheDrawnPlaceAndTrackInLayerCoordinates) {
    Harness harness;
    CanvasWidget widget(Sense::drags());
    harness.run(widget);
    // The press at (110, 60) is layer point (5, 5), inside the widget.
    harness.run({move_to({110, 60}), button_down({110, 60})}, widget);
    EXPECT_TRUE(widget.response.drag_started);
    harness.run({move_to({170, 100})}, widget);
    EXPECT_TRUE(widget.response.dragged);
    // The point (170, 100) maps to (35, 25), below the widget's height of 20; the drag goes on
    // because it started inside.
    EXPECT_EQ(widget.response.interact_pointer_pos, (Vec2{35, 25})) << "the pointer in the layer, outside the widget";
    // The pointer moved (60, 40) on the screen; in layer units that would be (30, 20).
    EXPECT_EQ(widget.response.drag_delta, (Vec2{60, 40})) << "the motion stays in screen points";
    harness.run({button_up({170, 100})}, widget);
    EXPECT_TRUE(widget.response.drag_stopped);

    CanvasWidget missed(Sense::drags());
    harness.run(missed);
    // The same layer numbers taken as a screen point miss the drawn widget, so no drag may start.
    harness.run({move_to({30, 10}), button_down({30, 10})}, missed);
    EXPECT_FALSE(missed.response.drag_started);
}

TEST(LayerTransformInput, TheTopmostAreaIsFoundWhereItIsDrawn) {
    Harness harness;
    Area over;
    over.id = WidgetId::from_text("over");
    over.fixed_pos = Vec2{50, 50};
    const auto frame = [&](Context& ctx) {
        // The transform belongs to the area's own layer, so its fixed position is scaled and moved
        // too: 300 + 50 * 1.5 = 375 across and 50 * 1.5 = 75 down.
        set_layer_transform(ctx, over.layer(), LayerTransform{{300, 0}, 1.5f});
        over.show(ctx, [](Ui& inner) { inner.allocate_exact_size({100, 100}, Sense::hover()); });
    };
    harness.run(frame);
    harness.run(frame);
    // This pass does not show the area, so layer_at must answer from what the earlier passes left.
    harness.run([&](Context& ctx) {
        // The area spans (50, 50) to (150, 150) in its layer: (375, 75) to (525, 225) on the screen.
        EXPECT_EQ(layer_at(ctx, {75, 75}), std::nullopt);
        EXPECT_EQ(layer_at(ctx, {400, 100}), over.layer());
        EXPECT_EQ(layer_at(ctx, {520, 220}), over.layer());
        EXPECT_EQ(layer_at(ctx, {530, 100}), std::nullopt);
    });
}

// The same picture on an untransformed layer and on the zoomed one.
void paint_picture(Context& ctx, const LayerId& layer) {
    Ui ui(ctx, canvas_options(layer));
    // The tests below find the shapes by position: rectangle, circle, path, and the text last. A
    // new shape in between would shift them.
    ui.painter().rect_filled({{10, 10}, {30, 20}}, CornerRadius::same(4), Color32::from_rgb(200, 40, 40));
    ui.painter().add(CircleShape{{60, 40}, 5.0f, Color32::from_rgb(20, 200, 40), Stroke{1.5f, Color32::from_rgb(0, 0, 0)}});
    ui.painter().add(PathShape{{{0, 0}, {10, 30}, {40, 5}}, false, Color32{}, PathStroke{2.0f, Color32::from_rgb(9, 9, 9), nullptr}});
    label(ui, "Level");
}

// The result refers into the frame, which must outlive it. For a layer that was not drawn the test
// is marked failed and an empty list comes back, so the caller can go on to its own checks.
const LayerShapes& layer_shapes_of(const FrameResult& frame, const LayerId& layer) {
    for (const LayerShapes& shapes : frame.shapes) {
        if (shapes.layer == layer) return shapes;
    }
    ADD_FAILURE() << "layer not drawn";
    static const LayerShapes none;
    return none;
}

TEST(LayerTransformPaint, ShapesAndClipsLandMappedToTheScreen) {
    Harness harness;
    const FrameResult frame = harness.run([](Context& ctx) {
        set_layer_transform(ctx, kCanvas, kZoomed);
        // Only the canvas has a transform, so the plain layer gives the unmapped values of the
        // same picture.
        paint_picture(ctx, kPlain);
        paint_picture(ctx, kCanvas);
    });
    const LayerShapes& plain = layer_shapes_of(frame, kPlain);
    const LayerShapes& zoomed = layer_shapes_of(frame, kCanvas);
    ASSERT_EQ(plain.shapes.size(), zoomed.shapes.size());
    // Guards the fixed indices and the use of the last shape below.
    ASSERT_GE(zoomed.shapes.size(), 4u);

    // The region clips to the screen as its layer sees it, which lands on the screen again.
    for (const ClippedShape& shape : zoomed.shapes) EXPECT_EQ(shape.clip_rect, kScreen);
    const auto& rect = std::get<RectShape>(zoomed.shapes[0].shape);
    // The corners (10, 10) and (30, 20) are doubled and moved by (100, 50).
    EXPECT_EQ(rect.rect, (Rect{{120, 70}, {160, 90}}));
    // Lengths such as radii and stroke widths are scaled but not moved: 4 becomes 8, and the
    // circle's stroke of 1.5 becomes 3.
    EXPECT_EQ(rect.radius, CornerRadius::same(8));
    const auto& circle = std::get<CircleShape>(zoomed.shapes[1].shape);
    EXPECT_EQ(circle.center, (Vec2{220, 130}));
    EXPECT_EQ(circle.radius, 10.0f);
    EXPECT_EQ(circle.stroke.width, 3.0f);
    const auto& path = std::get<PathShape>(zoomed.shapes[2].shape);
    // The middle point (10, 30), for instance, goes to (100 + 20, 50 + 60).
    EXPECT_EQ(path.points, (std::vector<Vec2>{{100, 50}, {120, 110}, {180, 60}}));
    EXPECT_EQ(path.stroke.width, 4.0f);

    // Glyph quads are laid before the mapping, so the text moves and grows with its layer.
    const auto& plain_text = std::get<TextShape>(plain.shapes.back().shape);
    const auto& text = std::get<TextShape>(zoomed.shapes.back().shape);
    ASSERT_FALSE(text.glyphs.vertices.empty());
    ASSERT_EQ(text.glyphs.vertices.size(), plain_text.glyphs.vertices.size());
    EXPECT_EQ(text.pos, kZoomed.to_screen(plain_text.pos));
    for (size_t i = 0; i < text.glyphs.vertices.size(); ++i) {
        EXPECT_EQ(text.glyphs.vertices[i].pos, kZoomed.to_screen(plain_text.glyphs.vertices[i].pos));
        // Texture coordinates stay as they were, since only the place and size of the quads
        // change.
        EXPECT_EQ(text.glyphs.vertices[i].uv, plain_text.glyphs.vertices[i].uv);
    }
}

TEST(LayerTransformPaint, APainterOfTheLayerClipsToTheWholeScreen) {
    Harness harness;
    const FrameResult frame = harness.run([](Context& ctx) {
        set_layer_transform(ctx, kCanvas, kZoomed);
        // The rectangle starts left of and above the layer's origin, yet is drawn on the screen
        // from (20, 10) to (120, 70).
        ctx.layer_painter(kCanvas).rect_filled({{-40, -20}, {10, 10}}, CornerRadius{}, Color32::from_rgb(1, 2, 3));
    });
    const LayerShapes& zoomed = layer_shapes_of(frame, kCanvas);
    ASSERT_EQ(zoomed.shapes.size(), 1u);
    EXPECT_EQ(zoomed.shapes[0].clip_rect, kScreen) << "a shape left of the layer's origin still shows";
    // The tessellated primitives, which both renderers draw, carry the mapped geometry.
    ASSERT_FALSE(frame.primitives.empty());
    EXPECT_EQ(frame.primitives.back().clip_rect, kScreen);
    const Mesh& mesh = frame.primitives.back().mesh;
    ASSERT_FALSE(mesh.vertices.empty());
    for (const Vertex& v : mesh.vertices) {
        // The bounds are the mapped rectangle with one point of slack on each side.
        EXPECT_GE(v.pos.x, 19.0f);
        EXPECT_LE(v.pos.x, 121.0f);
        EXPECT_GE(v.pos.y, 9.0f);
        EXPECT_LE(v.pos.y, 71.0f);
    }
}

TEST(LayerTransformPaint, TheIdentityTransformChangesNoPrimitive) {
    const auto frame_with = [](std::optional<LayerTransform> transform) {
        // Each call gets its own harness, so neither frame can inherit state from the other.
        Harness harness;
        return harness.run([&](Context& ctx) {
            set_layer_transform(ctx, kCanvas, transform);
            paint_picture(ctx, kCanvas);
        });
    };
    // The layer without a transform is the reference for the identity one.
    const FrameResult plain = frame_with(std::nullopt);
    const FrameResult identity = frame_with(LayerTransform{});
    ASSERT_FALSE(plain.primitives.empty());
    ASSERT_EQ(plain.primitives.size(), identity.primitives.size());
    for (size_t i = 0; i < plain.primitives.size(); ++i) {
        const Mesh& a = plain.primitives[i].mesh;
        const Mesh& b = identity.primitives[i].mesh;
        EXPECT_EQ(plain.primitives[i].clip_rect, identity.primitives[i].clip_rect);
        ASSERT_EQ(a.vertices.size(), b.vertices.size());
        // Comparing bytes is stricter than comparing floats: even a change from 0 to -0 would
        // show. The sizes were checked just before, so both reads stay in range.
        EXPECT_EQ(0, std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Vertex)));
        EXPECT_EQ(a.indices, b.indices);
    }
}

TEST(LayerTransforms, RejectsAScalingThatCannotBeInverted) {
    Harness harness;
    harness.run([](Context& ctx) {
        const char* message = "a layer transform needs a finite translation and a finite scaling above zero";
        // Zero would put all points in one place and leave no way back from the screen to the
        // layer.
        EXPECT_CHECK_FAILURE(set_layer_transform(ctx, kCanvas, LayerTransform{{0, 0}, 0.0f}), message);
        EXPECT_CHECK_FAILURE(set_layer_transform(ctx, kCanvas, LayerTransform{{0, 0}, -1.0f}), message);
        // A translation that is not a number is refused even though the scaling is valid.
        EXPECT_CHECK_FAILURE(set_layer_transform(ctx, kCanvas, LayerTransform{{NAN, 0}, 1.0f}), message);
        // A refused call must leave the layer as it was, here without a transform.
        EXPECT_EQ(layer_transform(ctx, kCanvas), std::nullopt) << "nothing was kept";
    });
}

}  // namespace
}  // namespace veltrane::toolkit::testing
