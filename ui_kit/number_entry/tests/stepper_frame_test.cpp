// The stepper frame from recorded shapes: the focus edge and halo at several focus amounts, the hover
// fills and their corners, separators, icon colours, square corners and a disabled region; and the focus
// fade through the harness.
#include "ui_kit/number_entry/stepper_frame.h"

#include <gtest/gtest.h>

#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/tests/hex_colour.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using testing::only;
using testing::painted;
using toolkit::ClippedShape;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::RectShape;
using toolkit::SegmentShape;

// A frame of 140 × 28 with a square 28-point button at each end, which leaves 84 points between
// them, from 38 to 122. The expected coordinates below are all derived from these numbers.
const StepperFrameParts kParts{
    .frame = {{10.0f, 10.0f}, {150.0f, 38.0f}},
    .corner_radius = 6,
    .decrease = {{10.0f, 10.0f}, {38.0f, 38.0f}},
    .increase = {{122.0f, 10.0f}, {150.0f, 38.0f}},
    .decrease_enabled = true,
    .increase_enabled = true,
};

// The seven frame shapes (slots), then the icons.
struct Painted {
    // Slots in painting order: 0 halo, 1 body, 2 and 3 the hover fills of decrease and increase, 4
    // and 5 the separators, 6 the edge. The edge comes last, so it lies over the body and the
    // fills.
    std::vector<ClippedShape> frame;
    std::vector<ClippedShape> icons;
};

// Records one painting pass without a window. The slot is reserved before anything is painted, so
// a part that is not drawn still keeps its place and the indices stay fixed. Omitted responses
// stand for buttons neither hovered nor focused.
Painted paint(const StepperFrameParts& parts, const KitTheme& theme, StepperFocus focus,
              const toolkit::Response& decrease = {}, const toolkit::Response& increase = {}) {
    const std::vector<ClippedShape> shapes = painted([&](const toolkit::Painter& p) {
        const StepperFrameSlot slot = reserve_stepper_frame_slot(p);
        paint_stepper_shapes(p, parts, theme, slot, focus, decrease, increase);
    });
    // Splits at the seven reserved slots, so at least seven shapes must have been recorded. A
    // change in the number of slots has to be made here too.
    return {{shapes.begin(), shapes.begin() + 7}, {shapes.begin() + 7, shapes.end()}};
}

// Null means that the slot holds no rect, which is how the tests see that a halo or a hover fill
// was not drawn. An index past the slots throws.
const RectShape* rect_in(const Painted& painted, size_t slot) {
    return std::get_if<RectShape>(&painted.frame.at(slot).shape);
}

// Icons may be built from paths, segments or rects, so the colour is looked up by kind. A path
// with a transparent stroke is a filled one, and its fill is what shows.
Color32 first_icon_colour(const std::vector<ClippedShape>& icons, size_t skip_shapes) {
    const auto& shape = icons.at(skip_shapes).shape;
    if (const auto* path = std::get_if<toolkit::PathShape>(&shape)) {
        return path->stroke.color.is_transparent() ? path->fill : path->stroke.color;
    }
    if (const auto* segment = std::get_if<SegmentShape>(&shape)) return segment->stroke.color;
    if (const auto* rect = std::get_if<RectShape>(&shape)) return rect->fill;
    // Marks the test as failed but lets it go on, with a default colour as the result.
    ADD_FAILURE() << "unexpected icon shape";
    return {};
}

// The amount drives the edge colour and the halo's alpha, which is 38 at full focus and 19 at
// half. The edge width follows the focused flag instead: at 0.02 it is already 1.5 while the
// colour has hardly left neutral.
TEST(StepperFrame, EdgeAndHaloFollowTheFocusAmount) {
    const KitTheme theme = dark_theme();
    const Color32 fill = mix_colours(theme.background, theme.surface, 0.34f);
    const Color32 neutral = mix_colours(fill, theme.border, 0.45f);
    struct Case {
        float amount;
        bool focused;
        bool halo;
        uint8_t halo_alpha;
        float edge_width;
    };
    const Case cases[] = {
        {0.0f, false, false, 0, 1.0f},
        {0.02f, true, false, 0, 1.5f},  // t ≤ 0.02: no halo yet
        {0.5f, true, true, 19, 1.5f},
        {1.0f, true, true, 38, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const Painted shapes = paint(kParts, theme, {c.amount, c.focused, true});
        const RectShape* edge = rect_in(shapes, 6);
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->stroke.color, mix_colours(neutral, theme.accent, c.amount));
        EXPECT_EQ(edge->stroke.width, c.edge_width);
        EXPECT_EQ(edge->stroke_kind, toolkit::StrokeKind::Inside);
        EXPECT_EQ(edge->rect, kParts.frame);
        const RectShape* halo = rect_in(shapes, 0);
        // Checks presence and absence at once, and ends the test before a null halo could be read.
        ASSERT_EQ(halo != nullptr, c.halo);
        if (c.halo) {
            EXPECT_EQ(halo->stroke.color.a, c.halo_alpha);
            EXPECT_EQ(halo->stroke.width, 3.0f);
            EXPECT_EQ(halo->stroke_kind, toolkit::StrokeKind::Outside);
            EXPECT_EQ(halo->radius, toolkit::CornerRadius::same(8));
            // The halo's rect is the frame grown by 1.5 on every side, and its radius is the
            // frame's 6 plus 2, so it runs around the outside of the edge.
            EXPECT_EQ(halo->rect, (Rect{{8.5f, 8.5f}, {151.5f, 39.5f}}));
        }
        const RectShape* body = rect_in(shapes, 1);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->fill, fill);
        EXPECT_EQ(body->radius, toolkit::CornerRadius::same(6));
    }
}

// Hover and keyboard focus both give a button its fill, but only hover changes the icon to the
// full text colour. Decrease gets the first and increase the second of these responses.
TEST(StepperFrame, HoverFillsSeparatorsAndIcons) {
    const KitTheme theme = light_theme();
    toolkit::Response hovered;
    hovered.hovered = true;
    toolkit::Response focused;
    focused.has_focus = true;
    const Painted shapes = paint(kParts, theme, {}, hovered, focused);
    const RectShape* decrease = rect_in(shapes, 2);
    const RectShape* increase = rect_in(shapes, 3);
    ASSERT_NE(decrease, nullptr);
    ASSERT_NE(increase, nullptr);
    // The fill lies 1 point inside its button, so it does not cover the edge of the frame.
    EXPECT_EQ(decrease->rect, (Rect{{11.0f, 11.0f}, {37.0f, 37.0f}}));
    // Only the outer corners are rounded, the left ones for decrease and the right ones for
    // increase; the sides facing the separators stay square.
    EXPECT_EQ(decrease->radius, (toolkit::CornerRadius{6, 0, 6, 0}));
    EXPECT_EQ(increase->radius, (toolkit::CornerRadius{0, 6, 0, 6}));
    EXPECT_EQ(decrease->fill, theme.hover_fill);
    EXPECT_EQ(rect_in(shapes, 1)->fill, theme.raised) << "light themes fill with raised";

    const Color32 separator = mix_colours(theme.raised, theme.border, 0.32f);
    // The separators stand on the buttons' inner edges and stop 5 points short of the frame's top
    // and bottom, from 15 to 33.
    const float xs[] = {38.0f, 122.0f};
    for (size_t i = 0; i < 2; ++i) {
        const auto* line = std::get_if<SegmentShape>(&shapes.frame.at(4 + i).shape);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->a, (toolkit::Vec2{xs[i], 15.0f}));
        EXPECT_EQ(line->b, (toolkit::Vec2{xs[i], 33.0f}));
        EXPECT_EQ(line->stroke, (toolkit::Stroke{1.0f, separator}));
    }
    // Minus first (hovered: text), then plus (focused, not hovered: muted).
    ASSERT_FALSE(shapes.icons.empty());
    EXPECT_EQ(first_icon_colour(shapes.icons, 0), theme.text);
    // The last shape belongs to the plus whatever number of shapes each icon takes, so this index
    // survives a change of the icons.
    EXPECT_EQ(first_icon_colour(shapes.icons, shapes.icons.size() - 1), theme.text_muted);
}

TEST(StepperFrame, DisabledButtonShowsNoHoverAndAFaintIcon) {
    const KitTheme theme = dark_theme();
    StepperFrameParts parts = kParts;
    parts.decrease_enabled = false;
    toolkit::Response hovered;
    hovered.hovered = true;
    // The response says hovered although the button is disabled, so it is the enabled flag that
    // must suppress the fill.
    const Painted shapes = paint(parts, theme, {}, hovered, {});
    EXPECT_EQ(rect_in(shapes, 2), nullptr);
    const Color32 m = theme.text_muted;
    // All four channels, alpha included, are scaled by 0.35 and rounded to the nearest whole
    // number: 255 gives 89.25 and so 89.
    const auto faint = [](uint8_t c) { return static_cast<uint8_t>(c * 0.35f + 0.5f); };
    EXPECT_EQ(first_icon_colour(shapes.icons, 0), (Color32{faint(m.r), faint(m.g), faint(m.b), faint(m.a)}));
}

// With radius 0 the halo still gets its extra 2 and stays slightly rounded, while the hover fills
// become square. In a disabled region even full focus gives no halo, and the body takes the plain
// surface colour instead of the mix.
TEST(StepperFrame, SquareCornersAndDisabledRegion) {
    const KitTheme theme = dark_theme();
    StepperFrameParts square = kParts;
    square.corner_radius = 0;
    toolkit::Response hovered;
    hovered.hovered = true;
    const Painted shapes = paint(square, theme, {1.0f, true, true}, hovered, hovered);
    EXPECT_EQ(rect_in(shapes, 0)->radius, toolkit::CornerRadius::same(2));
    EXPECT_TRUE(rect_in(shapes, 2)->radius.all_zero());
    EXPECT_TRUE(rect_in(shapes, 3)->radius.all_zero());

    const Painted disabled = paint(kParts, theme, {1.0f, true, false});
    EXPECT_EQ(rect_in(disabled, 0), nullptr) << "never a halo in a disabled region";
    EXPECT_EQ(rect_in(disabled, 1)->fill, theme.surface);
}

TEST(StepperFrame, FocusFadesTheEdgeInOverTheFocusDuration) {
    // One harness serves all four frames, because the fade continues from what earlier frames left
    // behind.
    toolkit::testing::Harness harness;
    const KitTheme theme = dark_theme();
    const Color32 neutral = mix_colours(mix_colours(theme.background, theme.surface, 0.34f), theme.border, 0.45f);
    toolkit::Response editor;
    std::vector<Color32> edges;
    for (bool focused : {false, true, true, true}) {
        editor.has_focus = focused;
        const auto frame = toolkit::testing::run_in_root(harness, {}, [&](toolkit::Ui& ui) {
            const StepperFrameSlot slot = reserve_stepper_frame_slot(ui.painter());
            paint_stepper_frame(ui, kParts, theme, slot, {}, {}, editor);
        });
        // Time moves on by 0.1 after each frame. One such step after focus arrives the colour is
        // still between the two ends, and after two steps it is the full accent.
        harness.advance(0.1);
        const auto rects = only<RectShape>(toolkit::testing::all_shapes(frame));
        // The edge is the last rect painted. This works as long as the icons that follow it
        // contain no rects of their own.
        edges.push_back(rects.back().stroke.color);
    }
    EXPECT_EQ(edges[0], neutral);
    EXPECT_NE(edges[2], neutral);
    EXPECT_NE(edges[2], theme.accent) << "still fading";
    EXPECT_EQ(edges[3], theme.accent);
}

}  // namespace
}  // namespace veltrane::ui_kit
