/*
 * Draws single primitives through an icon pen onto a shape recorder and checks the kind, geometry
 * and paint of what comes out. Coordinates are given in units of a 20-unit square and the pen
 * scales them by side / 20, so the tests change the side to reach the sizes where a minimum, a
 * rounding or a limit takes over. Colour matters too: an opaque open path is followed by two cap
 * circles, a translucent one stands alone, and shape counts and indexes depend on this. The
 * corner-rounding tests need no pen and read their result from a RoundedIconPoints.
 */
#include "ui_kit/icons/icon_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/check.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/icons/tests/recorded_shapes.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit;

constexpr Color32 kPrimitiveOpaque = Color32::from_rgb(230, 232, 240);
// Alpha 128 instead of 255 switches the round caps off, so tests that use this colour get one
// shape for each path and can index the shapes by drawing order.
constexpr Color32 kPrimitiveTranslucent = Color32::from_premultiplied(100, 100, 110, 128);
constexpr float kPrimitivePi = std::numbers::pi_v<float>;

float primitive_distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A pen on the recorder for a square of `side` at (0, 0).
IconPen pen_of(const testing::ShapeRecorder& recorder, float side, Color32 colour = kPrimitiveOpaque) {
    return icon_pen_for_rect(recorder.painter(), {{0, 0}, {side, side}}, colour);
}

TEST(IconDot, MoreHorizontalDotsScaleDownToTheSmallestDot) {
    struct Case {
        float side;
        float radius;
    };
    // The dot is 1.25 units: side 48 gives 1.25 × 2.4 = 3, while side 10 would give 0.625 and is
    // raised to the minimum of 0.75 points.
    for (const Case c : {Case{20, 1.25f}, Case{10, 0.75f}, Case{48, 3.0f}}) {
        testing::ShapeRecorder recorder;
        paint_icon(IconId::MoreHorizontal, recorder.painter(), {{0, 0}, {c.side, c.side}}, kPrimitiveOpaque);
        const auto shapes = recorder.take();
        ASSERT_EQ(shapes.size(), 3u) << c.side;
        for (int i = 0; i < 3; ++i) {
            const auto& dot = std::get<CircleShape>(shapes[i]);
            EXPECT_FLOAT_EQ(dot.radius, c.radius) << c.side;
            EXPECT_FLOAT_EQ(dot.center.x, c.side * (5.0f + 5.0f * i) / 20.0f);
            EXPECT_FLOAT_EQ(dot.center.y, c.side / 2.0f);
            EXPECT_EQ(dot.fill, kPrimitiveOpaque);
            EXPECT_TRUE(dot.stroke.is_empty());
        }
    }
}

TEST(IconLine, IsACapsuleWithAHalfWidthOfAtLeastNineTwentiethsOfAPoint) {
    struct Case {
        float side;
        float thickness;
        float half_width;
    };
    // Half the thickness is scaled, then raised to at least 0.45: side 48 gives 1.42 × 2.4 / 2 =
    // 1.704, but side 5 gives only 0.1775 and ends at 0.45. The last case shows that the thickness
    // argument, not the pen's stroke width, sets the size.
    const Case cases[] = {{20, 1.42f, 0.71f}, {5, 1.42f, 0.45f}, {48, 1.42f, 1.704f}, {20, 3.0f, 1.5f}};
    for (const Case& c : cases) {
        testing::ShapeRecorder recorder;
        const IconPen pen = pen_of(recorder, c.side);
        icon_line(pen, 4, 10, 16, 10, c.thickness);
        const auto shapes = recorder.take();
        ASSERT_EQ(shapes.size(), 1u);
        const auto& capsule = std::get<PathShape>(shapes[0]);
        EXPECT_TRUE(capsule.closed);
        EXPECT_EQ(capsule.fill, kPrimitiveOpaque);
        EXPECT_TRUE(capsule.stroke.width == 0.0f || capsule.stroke.color.is_transparent());
        // Seven points go round each end. The count is asserted, not just expected, because the
        // indexes below would run past a shorter list.
        ASSERT_EQ(capsule.points.size(), 14u);
        const Vec2 start = pen.map({4, 10});
        const Vec2 end = pen.map({16, 10});
        for (size_t i = 0; i < 14; ++i) {
            EXPECT_NEAR(primitive_distance(capsule.points[i], i < 7 ? end : start), c.half_width, 1e-4f) << c.side << ' ' << i;
        }
        // The end's half circle first: from straight up (−π/2 from the direction) round to straight down.
        EXPECT_NEAR(capsule.points[0].y, end.y - c.half_width, 1e-4f);
        EXPECT_NEAR(capsule.points[3].x, end.x + c.half_width, 1e-4f);
        EXPECT_NEAR(capsule.points[6].y, end.y + c.half_width, 1e-4f);
        EXPECT_NEAR(capsule.points[10].x, start.x - c.half_width, 1e-4f);
    }
}

TEST(IconLine, EqualEndsDrawOneDot) {
    // A line without length has no direction to build a capsule from, so it becomes a circle with
    // the capsule's half width, minimum included: 0.1775 is raised to 0.45 at side 5.
    for (const auto& [side, radius] : {std::pair{20.0f, 0.71f}, std::pair{5.0f, 0.45f}}) {
        testing::ShapeRecorder recorder;
        const IconPen pen = pen_of(recorder, side);
        icon_line(pen, 7, 7, 7, 7);
        const auto shapes = recorder.take();
        ASSERT_EQ(shapes.size(), 1u);
        const auto& dot = std::get<CircleShape>(shapes[0]);
        EXPECT_FLOAT_EQ(dot.radius, radius);
        EXPECT_FLOAT_EQ(dot.center.x, pen.map({7, 7}).x);
        EXPECT_EQ(dot.fill, kPrimitiveOpaque);
    }
}

// A cap overlaps the end of its path, which opaque colour hides; in a translucent colour the
// overlap would be blended twice and show as a denser spot.
TEST(IconStrokePath, OpaqueStrokesGetRoundCapsAndTranslucentOnesFlatEnds) {
    const auto draw_open_paths = [](const IconPen& pen) {
        constexpr Vec2 kZigzag[] = {{3, 3}, {10, 10}, {17, 3}};
        icon_polyline(pen, kZigzag);
        icon_arc(pen, 10, 10, 6, 0, kPrimitivePi, 10);
        icon_elliptic_arc(pen, 10, 10, 6, 4, 0, kPrimitivePi, 10);
        icon_bezier(pen, 3, 10, 6, 3, 14, 3, 17, 10, 10);
    };
    for (const Color32 colour : {kPrimitiveOpaque, kPrimitiveTranslucent}) {
        testing::ShapeRecorder recorder;
        const IconPen pen = pen_of(recorder, 5, colour);
        draw_open_paths(pen);
        const auto shapes = recorder.take();
        // An opaque path is recorded as the path, then the cap at its first point, then the cap at
        // its last, so the loop below steps by three to land on each path.
        const size_t per_path = colour.a == 255 ? 3 : 1;
        ASSERT_EQ(shapes.size(), 4 * per_path);
        for (size_t i = 0; i < shapes.size(); i += per_path) {
            const auto& path = std::get<PathShape>(shapes[i]);
            EXPECT_FALSE(path.closed);
            EXPECT_FLOAT_EQ(path.stroke.width, 0.355f);  // 5 / 20 × 1.42: no minimum for path strokes
            EXPECT_EQ(path.stroke.color, colour);
            EXPECT_TRUE(path.fill.is_transparent());
            if (per_path == 1) continue;
            const auto& first_cap = std::get<CircleShape>(shapes[i + 1]);
            const auto& last_cap = std::get<CircleShape>(shapes[i + 2]);
            // Half of the 0.355 stroke. Caps do not get the 0.75 minimum of icon_dot, which would
            // make them far wider than the line they end.
            EXPECT_FLOAT_EQ(first_cap.radius, 0.1775f);
            EXPECT_EQ(first_cap.center, path.points.front());
            EXPECT_EQ(last_cap.center, path.points.back());
            EXPECT_EQ(last_cap.fill, colour);
        }
    }
}

TEST(IconRects, CornerRadiusIsRoundedToWholePointsAndLimited) {
    struct Case {
        float side;
        float radius;
        uint8_t points;
    };
    // The radius is scaled, rounded and kept within 0 to 127. Side 14.5 gives 2 × 0.725 = 1.45 and
    // so 1; side 48 gives 1.8 × 2.4 = 4.32 and so 4; side 2000 gives 200 and stops at 127; -3
    // becomes 0.
    const Case cases[] = {{20, 2, 2},    {14.5f, 2, 1},  {20, 0.9f, 1}, {20, 0.4f, 0},
                          {48, 1.8f, 4}, {2000, 2, 127}, {20, -3, 0}};
    for (const Case& c : cases) {
        testing::ShapeRecorder recorder;
        const IconPen pen = pen_of(recorder, c.side);
        icon_rect_stroke(pen, 3, 3, 17, 17, c.radius);
        icon_rect_stroke_middle(pen, 3, 3, 17, 17, c.radius);
        icon_filled_rect(pen, 3, 3, 17, 17, c.radius);
        const auto shapes = recorder.take();
        ASSERT_EQ(shapes.size(), 3u);
        const StrokeKind kinds[] = {StrokeKind::Inside, StrokeKind::Middle, StrokeKind::Inside};
        for (size_t i = 0; i < 3; ++i) {
            const auto& rect = std::get<RectShape>(shapes[i]);
            EXPECT_EQ(rect.radius, CornerRadius::same(c.points)) << c.side << ' ' << c.radius;
            EXPECT_EQ(rect.stroke_kind, kinds[i]);
            // The edges are scaled but not rounded, unlike the corners: for side 14.5 the left
            // edge is at 2.175.
            EXPECT_FLOAT_EQ(rect.rect.min.x, c.side * 3 / 20);
            EXPECT_FLOAT_EQ(rect.rect.max.y, c.side * 17 / 20);
        }
        EXPECT_EQ(std::get<RectShape>(shapes[0]).stroke, (Stroke{c.side / 20 * 1.42f, kPrimitiveOpaque}));
        EXPECT_TRUE(std::get<RectShape>(shapes[0]).fill.is_transparent());
        EXPECT_EQ(std::get<RectShape>(shapes[2]).fill, kPrimitiveOpaque);
        EXPECT_TRUE(std::get<RectShape>(shapes[2]).stroke.is_empty());
    }
}

TEST(IconCircles, RingHasNoMinimumRadiusAndDotHasOne) {
    testing::ShapeRecorder recorder;
    // Side 10 halves every unit, so both circles come to 0.5 points. The ring keeps that, and the
    // dot is raised to 0.75.
    const IconPen pen = pen_of(recorder, 10);
    icon_ring(pen, 10, 10, 1);
    icon_dot(pen, 10, 10, 1);
    const auto shapes = recorder.take();
    ASSERT_EQ(shapes.size(), 2u);
    const auto& ring = std::get<CircleShape>(shapes[0]);
    EXPECT_FLOAT_EQ(ring.radius, 0.5f);
    EXPECT_TRUE(ring.fill.is_transparent());
    EXPECT_EQ(ring.stroke, (Stroke{0.71f, kPrimitiveOpaque}));
    EXPECT_FLOAT_EQ(std::get<CircleShape>(shapes[1]).radius, 0.75f);
}

TEST(IconSampledCurves, SampleFromTheFirstAngleToTheSecondWithAtLeastTheirFewestSegments) {
    testing::ShapeRecorder recorder;
    const IconPen pen = pen_of(recorder, 20, kPrimitiveTranslucent);
    icon_arc(pen, 10, 10, 5, kPrimitivePi, 0, 2);              // raised to 4 segments, sampled from π back to 0
    icon_elliptic_arc(pen, 10, 10, 6, 3, 0, kPrimitivePi, 1);  // raised to 6
    icon_bezier(pen, 2, 10, 5, 2, 15, 2, 18, 10, 3);  // raised to 8
    icon_ellipse(pen, 10, 10, 3, 7, 5);               // raised to 12, closed
    icon_ellipse(pen, 10, 10, 3, 7, 18);
    const auto shapes = recorder.take();
    ASSERT_EQ(shapes.size(), 5u);
    const auto& arc = std::get<PathShape>(shapes[0]).points;
    // An open curve has one point more than its segments: 4 segments give 5 points. A closed
    // ellipse repeats no point, so 12 segments give 12.
    ASSERT_EQ(arc.size(), 5u);
    EXPECT_NEAR(arc.front().x, 5, 1e-4f);
    EXPECT_NEAR(arc[2].y, 15, 1e-4f);  // halfway, at π/2: below the centre (y grows downward)
    EXPECT_NEAR(arc.back().x, 15, 1e-4f);
    const auto& elliptic = std::get<PathShape>(shapes[1]).points;
    ASSERT_EQ(elliptic.size(), 7u);
    EXPECT_NEAR(elliptic[3].y, 13, 1e-4f);
    const auto& curve = std::get<PathShape>(shapes[2]).points;
    ASSERT_EQ(curve.size(), 9u);
    EXPECT_EQ(curve.front(), (Vec2{2, 10}));
    EXPECT_NEAR(curve[4].y, 4, 1e-4f);  // the curve's middle: (P0 + 3 P1 + 3 P2 + P3) / 8
    EXPECT_NEAR(curve.back().x, 18, 1e-4f);
    const auto& ellipse = std::get<PathShape>(shapes[3]);
    EXPECT_TRUE(ellipse.closed);
    EXPECT_EQ(ellipse.points.size(), 12u);
    EXPECT_TRUE(ellipse.fill.is_transparent());
    EXPECT_EQ(std::get<PathShape>(shapes[4]).points.size(), 18u);
}

TEST(RoundIconCorners, ARightAngleBecomesAQuarterCircleTangentToBothEdges) {
    struct Case {
        const char* what;
        float edge;
        float radius;
        float tangent;  // primitive_distance of the tangent points from the corner
        float rho;      // the arc's radius
    };
    const Case cases[] = {
        {"long edges: the radius as asked", 5.0f, 0.38f, 0.38f, 0.38f},
        {"short edges: the tangent limited to 0.45 of an edge", 0.6f, 0.38f, 0.27f, 0.27f},
    };
    for (const Case& c : cases) {
        const Vec2 corner{5, 5};
        const Vec2 points[] = {{5 - c.edge, 5}, corner, {5, 5 + c.edge}};
        RoundedIconPoints out;
        round_icon_corners(points, c.radius, false, out);
        const auto rounded = out.points();
        // The corner is replaced by six arc points, and both ends of the open list are kept: 1 + 6
        // + 1 = 8.
        ASSERT_EQ(rounded.size(), 8u) << c.what;
        EXPECT_EQ(rounded.front(), points[0]);
        EXPECT_EQ(rounded.back(), points[2]);
        EXPECT_NEAR(primitive_distance(rounded[1], corner), c.tangent, 1e-4f) << c.what;
        EXPECT_NEAR(primitive_distance(rounded[6], corner), c.tangent, 1e-4f) << c.what;
        const Vec2 centre{5 - c.rho, 5 + c.rho};
        for (size_t k = 1; k <= 6; ++k) EXPECT_NEAR(primitive_distance(rounded[k], centre), c.rho, 1e-4f) << c.what << ' ' << k;
    }
}

TEST(RoundIconCorners, LeavesWhatItCannotRound) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        float radius;
        bool closed;
    };
    // Each case misses something that rounding needs: a usable turn, an edge of some length, a
    // radius above 0.02 or a third point. The input must then come through unchanged, in count and
    // in exact values.
    const Case cases[] = {
        {"collinear points keep the middle one", {{2, 2}, {5, 5}, {8, 8}}, 0.38f, false},
        {"a corner that folds back", {{2, 2}, {8, 2}, {2, 2.01f}}, 0.38f, false},
        {"a repeated point", {{2, 2}, {2, 2}, {8, 8}}, 0.38f, false},
        {"radius at most 0.02", {{2, 2}, {8, 2}, {8, 8}}, 0.02f, true},
        {"two points", {{2, 2}, {8, 8}}, 0.38f, true},
    };
    for (const Case& c : cases) {
        RoundedIconPoints out;
        round_icon_corners(c.points, c.radius, c.closed, out);
        const auto rounded = out.points();
        ASSERT_EQ(rounded.size(), c.points.size()) << c.what;
        for (size_t i = 0; i < rounded.size(); ++i) EXPECT_EQ(rounded[i], c.points[i]) << c.what;
    }
}

TEST(RoundIconCorners, EveryCornerOfAClosedListIsRounded) {
    constexpr Vec2 kSquare[] = {{4, 4}, {16, 4}, {16, 16}, {4, 16}};
    RoundedIconPoints out;
    round_icon_corners(kSquare, 2, true, out);
    // In a closed list the first and last points are corners too, so 4 × 6 = 24; an open list of
    // the same points would keep its ends and give 1 + 6 + 6 + 1 = 14.
    EXPECT_EQ(out.size(), 24u);
}

TEST(IconPointLists, ShortListsAreDropped) {
    testing::ShapeRecorder recorder;
    const IconPen pen = pen_of(recorder, 20);
    constexpr Vec2 kOne[] = {{5, 5}};
    constexpr Vec2 kTwo[] = {{5, 5}, {15, 15}};
    // Open paths need two points and closed outlines or polygons need three, so each call here is
    // one point short. Nothing is recorded and nothing is thrown.
    icon_polyline(pen, kOne);
    icon_closed_outline(pen, kTwo);
    icon_filled_polygon(pen, kTwo, 0);
    icon_stroke_path(pen, kOne);
    EXPECT_TRUE(recorder.take().empty());
    icon_polyline(pen, kTwo);  // two points are an open path
    EXPECT_EQ(recorder.take().size(), 3u);
}

// A pen whose stroke is off still fills; a pen without a painter draws nothing at all.
TEST(IconPen, StrokesOffLeaveFillsAlone) {
    constexpr Vec2 kTriangle[] = {{4, 4}, {16, 4}, {10, 14}};
    const auto draw_everything = [&](const IconPen& pen) {
        icon_polyline(pen, kTriangle);
        icon_closed_outline(pen, kTriangle);
        icon_filled_polygon(pen, kTriangle, 0.45f);
        icon_line(pen, 4, 4, 16, 16);
        icon_rect_stroke(pen, 3, 3, 17, 17);
        icon_rect_stroke_middle(pen, 3, 3, 17, 17, 2);
        icon_filled_rect(pen, 3, 3, 17, 17, 2);
        icon_arc(pen, 10, 10, 5, 0, kPrimitivePi, 8);
        icon_ellipse(pen, 10, 10, 5, 3, 18);
        icon_dot(pen, 10, 10, 1);
        icon_ring(pen, 10, 10, 5);
        icon_cloud_path(pen, 11, false);
    };
    testing::ShapeRecorder recorder;
    IconPen no_width = pen_of(recorder, 20);
    // Only the stroke fields are changed after the pen is made, so fill_colour still holds the
    // opaque colour that the filled shapes use.
    no_width.stroke_width = 0;
    IconPen transparent_stroke = pen_of(recorder, 20);
    transparent_stroke.stroke_colour = Color32::transparent();
    for (const IconPen& pen : {no_width, transparent_stroke}) {
        draw_everything(pen);
        const auto shapes = recorder.take();
        // The filled polygon, the line's capsule, the filled rectangle and the dot.
        ASSERT_EQ(shapes.size(), 4u);
        for (const Shape& shape : shapes) {
            if (const auto* path = std::get_if<PathShape>(&shape)) {
                EXPECT_EQ(path->fill, kPrimitiveOpaque);
                EXPECT_TRUE(path->stroke.width == 0.0f || path->stroke.color.is_transparent());
            }
        }
    }
    IconPen no_painter = pen_of(recorder, 20);
    no_painter.painter = nullptr;
    draw_everything(no_painter);
    EXPECT_TRUE(recorder.take().empty());
}

TEST(IconCloudPath, OpenLeavesAGapAtTheBottomAndClosedJoinsIt) {
    testing::ShapeRecorder recorder;
    const IconPen pen = pen_of(recorder, 20, kPrimitiveTranslucent);
    icon_cloud_path(pen, 11, true);
    icon_cloud_path(pen, 11, false);
    const auto shapes = recorder.take();
    ASSERT_EQ(shapes.size(), 2u);
    const auto& open = std::get<PathShape>(shapes[0]);
    EXPECT_FALSE(open.closed);
    // At side 20 a unit is a point, so the ends can be compared exactly: 11 + 3.2 = 14.2 for both,
    // with a gap of 13.4 - 6.6 = 6.8 between them.
    EXPECT_EQ(open.points.front(), (Vec2{6.6f, 14.2f}));
    EXPECT_EQ(open.points.back(), (Vec2{13.4f, 14.2f}));
    const auto& closed = std::get<PathShape>(shapes[1]);
    EXPECT_TRUE(closed.closed);
    // The cloud reaches from 11 - 2.6 - 4.3 = 4.1 at the top to 14.2 at the bottom; the extra 0.01
    // allows for rounding in the computed points.
    for (const Vec2 p : closed.points) {
        EXPECT_GT(p.y, 11 - 2.6f - 4.3f - 0.01f);
        EXPECT_LT(p.y, 11 + 3.2f + 0.01f);
    }
}

// Temporary lists live on the stack: a list past their capacity is a fault in a design table, reported
// as a failed check (which the plug-in's per-call guard catches), never by ending the process.
TEST(IconPointLists, OverflowIsAFailedCheck) {
    testing::ShapeRecorder recorder;
    const IconPen pen = pen_of(recorder, 20);
    std::vector<Vec2> too_long(kMaxIconPoints + 1, Vec2{5, 5});
    EXPECT_THROW(icon_polyline(pen, too_long), CheckFailure);
    IconPoints full;
    // Filling to exactly kMaxIconPoints is allowed; only the next push fails, which pins the limit
    // to the point.
    for (size_t i = 0; i < kMaxIconPoints; ++i) full.push({1, 1});
    EXPECT_THROW(full.push({1, 1}), CheckFailure);
}

}  // namespace
}  // namespace veltrane::ui_kit
