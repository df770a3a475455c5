/*
 * Checks the character masks and the exact shapes painted for them. Each test paints one character
 * through a helper that sorts the result into hexagons and lines, then compares fills, points and
 * strokes with values worked out by hand. The tests index both lists by segment, so they depend on
 * the painting order being kept within each list.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "studio_kit/components/readout/segment_digit.h"
#include "toolkit/color.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Color32;
using toolkit::PathShape;
using toolkit::SegmentShape;
using toolkit::Vec2;
using ui_kit::testing::only;
using ui_kit::testing::painted;

const Color32 kColour = Color32::from_rgb(57, 240, 214);

struct DigitPainted {
    std::vector<PathShape> hexagons;
    std::vector<SegmentShape> lines;
};

DigitPainted paint(char32_t c, float x = 0.0f, float y = 0.0f, float s = 10.0f) {
    // The default size of 10 keeps expected values easy to work out: the bar's width of 0.15 * s
    // becomes 1.5.
    const auto shapes = painted([&](const toolkit::Painter& p) { paint_segment_digit(p, x, y, s, c, kColour); });
    return {only<PathShape>(shapes), only<SegmentShape>(shapes)};
}

int lit_count(const DigitPainted& p) {
    int lit = 0;
    // The comparison adds 1 or 0. A ghost has a scaled-down fill, so it is not counted.
    for (const PathShape& h : p.hexagons) lit += h.fill == kColour;
    return lit;
}

void expect_near(Vec2 got, Vec2 expected, const char* what) {
    // Coordinates near 100 carry float rounding of several millionths, which exact equality would
    // reject.
    EXPECT_NEAR(got.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-4f) << what;
}

TEST(SegmentDigit, MasksLightTheRightSegments) {
    struct Case {
        char32_t c;
        uint8_t mask;
    };
    // ',' '.' and '/' lie inside the mask table but hold zero, while '*' (42) and ':' (58) lie
    // just outside it on either side, so both ways of getting an empty mask are covered.
    const Case cases[] = {{U'8', 0x7f}, {U'0', 0x3f}, {U'1', 0x06}, {U'7', 0x07}, {U'-', 0x40}, {U'+', 0x40},
                          {U',', 0}, {U'.', 0}, {U'/', 0}, {U' ', 0}, {U'A', 0}, {U'*', 0}, {U':', 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(segment_mask(k.c), k.mask) << static_cast<uint32_t>(k.c);
        const DigitPainted p = paint(k.c);
        ASSERT_EQ(p.hexagons.size(), 7u);
        for (size_t i = 0; i < 7; ++i) {
            const bool lit = (k.mask >> i) & 1u;
            EXPECT_EQ(p.hexagons[i].fill, lit ? kColour : toolkit::linear_scale_colour(kColour, 0.09f))
                << static_cast<uint32_t>(k.c) << " segment " << i;
            EXPECT_TRUE(p.hexagons[i].closed);
            EXPECT_TRUE(p.hexagons[i].stroke.width == 0.0f);
        }
        // One glow line per lit segment, and the upright bar for "+" alone.
        EXPECT_EQ(p.lines.size(), static_cast<size_t>(std::popcount(k.mask)) + (k.c == U'+'))
            << static_cast<uint32_t>(k.c);
    }
    EXPECT_EQ(lit_count(paint(U'8')), 7);
}

TEST(SegmentDigit, HexagonsLeanAndGlowIsWideAndDim) {
    // Upper-right segment of "8" at (100, 50), size 10: d = (−0.6, 10), n = (0.8, 0.048), centre
    // (100 + (0.5 + 0.03)·10, 45).
    const DigitPainted p = paint(U'8', 100.0f, 50.0f, 10.0f);
    const Vec2 c{105.3f, 45.0f};
    const Vec2 d{-0.6f, 10.0f};
    const Vec2 n{0.8f, 0.048f};
    const std::vector<Vec2>& h = p.hexagons[1].points;
    ASSERT_EQ(h.size(), 6u);
    expect_near(h[0], c - d * 0.46f, "tip");
    expect_near(h[1], c - d * 0.38f + n, "shoulder");
    expect_near(h[2], c + d * 0.38f + n, "shoulder");
    expect_near(h[3], c + d * 0.46f, "tip");
    expect_near(h[4], c + d * 0.38f - n, "shoulder");
    expect_near(h[5], c - d * 0.38f - n, "shoulder");
    // The top segment is horizontal, shifted right by the lean: centre (100.6, 40).
    expect_near(p.hexagons[0].points[0], {100.6f - 4.6f, 40.0f}, "top segment");

    const SegmentShape& glow = p.lines[1];
    expect_near(glow.a, c - d * 0.35f, "glow start");
    expect_near(glow.b, c + d * 0.35f, "glow end");
    EXPECT_FLOAT_EQ(glow.stroke.width, 4.0f);
    EXPECT_EQ(glow.stroke.color, toolkit::linear_scale_colour(kColour, 0.13f));
}

TEST(SegmentDigit, PlusAddsAnUprightBarAndSizeZeroCollapses) {
    const DigitPainted plus = paint(U'+', 20.0f, 30.0f, 10.0f);
    // The bar is painted after the loop over the segments, which makes it the last line; the one
    // before it is the middle segment's glow.
    const SegmentShape& bar = plus.lines.back();
    expect_near(bar.a, {20.0f, 25.4f}, "bar top");
    expect_near(bar.b, {20.0f, 34.6f}, "bar bottom");
    EXPECT_FLOAT_EQ(bar.stroke.width, 1.5f);
    EXPECT_EQ(bar.stroke.color, kColour);

    // Each offset from the centre is multiplied by s, so at size zero all six points of a hexagon
    // fall on (7, 9).
    const auto shapes = painted([](const toolkit::Painter& p) { paint_segment_digit(p, 7.0f, 9.0f, 0.0f, U'8', kColour); });
    for (const PathShape& h : only<PathShape>(shapes))
        for (const Vec2 v : h.points) expect_near(v, {7.0f, 9.0f}, "collapsed point");
}

}  // namespace
}  // namespace veltrane::studio_kit
