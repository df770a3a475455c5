/*
 * Checks how a rectangle and a colour become an icon pen, the value that carries painter, origin,
 * scale and stroke into drawing. Tables of rectangles run through icon_pen_for_rect, and the
 * unusable ones through paint_icon as well, to see that both refuse them. The expected scale is
 * the side of the fitted square divided by 20, and the stroke is 1.42 times that scale. The
 * painter belongs to a shape recorder; take() hands over what was drawn so far, so an empty result
 * means that nothing was painted.
 */
#include "ui_kit/icons/icon_pen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/test_support/non_finite.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/icons/tests/recorded_shapes.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit;

constexpr Color32 kInk = Color32::from_rgb(230, 232, 240);
using veltrane::test_support::kInf;
using veltrane::test_support::kNaN;

// The shorter side becomes the square's side, and the spare length is split in half. For 30 by 20
// the side is 20, the origin moves right by (30 - 20) / 2 = 5, and the scale is 20 / 20 = 1.
TEST(IconPenForRect, FitsTheLargestCentredSquare) {
    struct Case {
        const char* what;
        Rect rect;
        Vec2 origin;
        float scale;
    };
    const Case cases[] = {
        {"wide rectangle: square centred across", {{0, 0}, {30, 20}}, {5, 0}, 1.0f},
        {"tall rectangle: square centred down", {{0, 0}, {20, 30}}, {0, 5}, 1.0f},
        {"square off the origin", {{100, 40}, {148, 88}}, {100, 40}, 2.4f},
        {"half-point square", {{3.25f, 1}, {17.75f, 15.5f}}, {3.25f, 1}, 0.725f},
    };
    testing::ShapeRecorder recorder;
    for (const Case& c : cases) {
        const IconPen pen = icon_pen_for_rect(recorder.painter(), c.rect, kInk);
        EXPECT_EQ(pen.painter, &recorder.painter()) << c.what;
        EXPECT_FLOAT_EQ(pen.origin_x, c.origin.x) << c.what;
        EXPECT_FLOAT_EQ(pen.origin_y, c.origin.y) << c.what;
        EXPECT_FLOAT_EQ(pen.scale, c.scale) << c.what;
        EXPECT_FLOAT_EQ(pen.stroke_width, c.scale * 1.42f) << c.what;
        EXPECT_EQ(pen.stroke_colour, kInk) << c.what;
        EXPECT_EQ(pen.fill_colour, kInk) << c.what;
    }
}

// Unusable rectangles give a pen without a painter; paint_icon then draws nothing and returns normally.
TEST(IconPenForRect, RectanglesWithoutAUsableSquareDrawNothing) {
    const Rect cases[] = {
        {{0, 0}, {0, 20}},        // zero width
        {{0, 0}, {20, 0}},        // zero height
        {{10, 0}, {0, 20}},       // negative width
        {{0, 0}, {kInf, kInf}},   // infinite side
        {{0, 0}, {20, kNaN}},     // height not a number
        {{kNaN, 0}, {kNaN, 20}},  // width not a number: the height is the side, but no edge to draw at
        {{0, 0}, {kInf, 20}},     // the square fits, but its centre is at infinity
        {{-kInf, 0}, {kInf, 20}},
    };
    testing::ShapeRecorder recorder;
    for (const Rect& rect : cases) {
        EXPECT_EQ(icon_pen_for_rect(recorder.painter(), rect, kInk).painter, nullptr)
            << rect.min.x << ' ' << rect.min.y << ' ' << rect.max.x << ' ' << rect.max.y;
        paint_icon(IconId::Home, recorder.painter(), rect, kInk);
        EXPECT_TRUE(recorder.take().empty());
    }
}

TEST(IconPenForRect, AWidthThatIsNotANumberLeavesTheHeightAsTheSide) {
    testing::ShapeRecorder recorder;
    const IconPen pen = icon_pen_for_rect(recorder.painter(), {{0, 0}, {kNaN, 30}}, kInk);
    EXPECT_FLOAT_EQ(pen.scale, 1.5f);
    EXPECT_FLOAT_EQ(pen.stroke_width, 1.5f * 1.42f);
}

TEST(IconPenForRect, APositiveSubnormalSideCounts) {
    testing::ShapeRecorder recorder;
    // 64 of the smallest float steps divided by 20 is about 3 steps, so the scale is still above
    // zero. A side of only a few steps would round to a scale of zero and fail the check below.
    const float tiny = std::numeric_limits<float>::denorm_min() * 64.0f;
    const IconPen pen = icon_pen_for_rect(recorder.painter(), {{0, 0}, {tiny, tiny}}, kInk);
    EXPECT_EQ(pen.painter, &recorder.painter());
    EXPECT_GT(pen.scale, 0.0f);
    paint_icon(IconId::Search, recorder.painter(), {{0, 0}, {tiny, tiny}}, kInk);  // returns normally
}

}  // namespace
}  // namespace veltrane::ui_kit
