/*
 * Checks the shared switch parts one at a time, without a switch around them. Each part is painted
 * through a bare painter and its shapes are read back by index, so these tests fix the number and
 * order of shapes as well as their geometry. The counts are asserted before the indexing that
 * depends on them.
 */
#include "studio_kit/components/instrument/switch_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "studio_kit/components/analysis/kit_colour.h"
#include "toolkit/paint/painter.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::CircleShape;
using toolkit::PathShape;
using toolkit::SegmentShape;
using toolkit::Vec2;
using ui_kit::testing::only;
using ui_kit::testing::painted;

const Color32 kAmber = Color32::from_rgb(255, 160, 40);

TEST(SwitchParts, LampOnGlowsOffTints) {
    const auto lit = only<CircleShape>(painted([](const toolkit::Painter& p) { paint_lamp(p, {50, 50}, 5, kAmber, true); }));
    const auto dark = only<CircleShape>(painted([](const toolkit::Painter& p) { paint_lamp(p, {50, 50}, 5, kAmber, false); }));
    ASSERT_EQ(lit.size(), 2u + 4u + 2u + 1u);  // socket, glows, lens and highlight, specular dot
    ASSERT_EQ(dark.size(), 2u + 1u + 1u);
    // Indices follow the paint order: 0 and 1 are the socket, 2 to 5 the glows, 6 the lens. An
    // unlit lamp has no glows, so its lens is already at 2. The widest glow goes first so that the
    // smaller ones build up over it.
    EXPECT_FLOAT_EQ(lit[2].radius, 18.0f);  // the widest glow first
    EXPECT_EQ(lit[6].fill, kAmber);
    EXPECT_EQ(dark[2].fill, mix_toward(Color32::from_rgb(0x1b, 0x18, 0x19), kAmber, 0.17f));
    for (const auto* shapes : {&lit, &dark}) {
        EXPECT_EQ(shapes->front().center, (Vec2{50, 50.75f}));
        // White at alpha 150 (0x96) in premultiplied form. The dot is painted last and sits up and
        // to the left of the centre, lit or not.
        EXPECT_EQ(shapes->back().fill.word(), 0x96969696u);
        EXPECT_NEAR(shapes->back().center.x, 50 - 1.25f, 1e-5f);
        EXPECT_NEAR(shapes->back().center.y, 50 - 2.05f, 1e-5f);
    }
}

TEST(SwitchParts, HexNutCornersAndFacets) {
    const auto shapes = painted([](const toolkit::Painter& p) { paint_hex_nut(p, {0, 0}, 10); });
    const auto polygons = only<PathShape>(shapes);
    // The whole hexagon first, then six triangular facets over it.
    ASSERT_EQ(polygons.size(), 7u);
    ASSERT_EQ(polygons[0].points.size(), 6u);
    // Corner 0 at 30° is (10 * cos 30°, 10 * sin 30°) = (8.66, 5). Angles run clockwise on screen
    // because y points down.
    EXPECT_NEAR(polygons[0].points[0].x, 10 * std::sqrt(3.0f) / 2, 1e-4f);  // 30°
    EXPECT_NEAR(polygons[0].points[0].y, 5.0f, 1e-4f);
    EXPECT_NEAR(polygons[0].points[1].x, 0.0f, 1e-4f);  // 90°: straight down
    for (size_t k = 1; k < 7; ++k) EXPECT_EQ(polygons[k].points.size(), 3u);
    EXPECT_EQ(polygons[5].fill, Color32::from_rgb(0xfe, 0xfb, 0xf8));
    EXPECT_EQ(only<CircleShape>(shapes).size(), 2u);
}

TEST(SwitchParts, LeverTipFollowsOnAndPressed) {
    struct Case {
        bool on;
        bool pressed;
        float tip_y;
    };
    // The tip is 12 from the pivot at y = 100, or 8.5 while pressed: up is 88 or 91.5, down is 112
    // or 108.5. Pressing shortens the lever without changing its side.
    for (const Case c : {Case{true, false, 88}, Case{false, false, 112}, Case{true, true, 91.5f}, Case{false, true, 108.5f}}) {
        const auto discs = only<CircleShape>(painted([&](const toolkit::Painter& p) { paint_toggle_lever(p, {40, 100}, c.on, c.pressed); }));
        ASSERT_GE(discs.size(), 3u);
        // The tip's disc is third from the end, with two more painted over it.
        EXPECT_EQ(discs[discs.size() - 3].center, (Vec2{40, c.tip_y})) << c.on << c.pressed;
        EXPECT_FLOAT_EQ(discs[discs.size() - 3].radius, 4.3f);
    }
}

TEST(SwitchParts, RockerEdgeLightAndMarks) {
    const toolkit::Rect r{{10, 10}, {31, 45}};
    for (bool on : {true, false}) {
        for (bool pressed : {true, false}) {
            const auto segments = only<SegmentShape>(painted([&](const toolkit::Painter& p) { paint_rocker(p, r, on, pressed); }));
            ASSERT_EQ(segments.size(), 2u);
            // The rect's middle is (10 + 45) / 2 = 27.5. Pressing moves the marks down by 0.6, so
            // the first one starts at 23.5 or 24.1.
            const float mid_y = 27.5f + (pressed ? 0.6f : 0.0f);
            EXPECT_NEAR(segments[0].a.y, mid_y - 4, 1e-5f);
            // The edge light depends on the on state alone: 2 above the bottom edge when on, 1
            // below the top edge when off.
            EXPECT_EQ(segments[1].a.y, on ? 43.0f : 11.0f);
            EXPECT_EQ(segments[1].stroke.color.word(), 0x64646464u);
        }
    }
}

}  // namespace
}  // namespace veltrane::studio_kit
