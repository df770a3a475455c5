// Properties every drawn icon keeps, over all ids, sizes and colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "toolkit/paint/tessellator.h"
#include "ui_kit/icons/icon_families.h"
#include "ui_kit/icons/icon_points.h"
#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/icons/tests/recorded_shapes.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit;

constexpr Color32 kSetOpaque = Color32::from_rgb(230, 232, 240);
// Premultiplied channels may not exceed their alpha, so 60, 62 and 70 stay below 96.
constexpr Color32 kSetTranslucent = Color32::from_premultiplied(60, 62, 70, 96);
// The pen is side / 20 * 1.42 wide, so these sides give widths of 0.355, about 1.03, 1.42 and
// 3.408. The fractional side keeps the grid from landing on whole points.
constexpr float kSides[] = {5, 14.5f, 20, 48};

// Each call records into a fresh ShapeRecorder, so nothing carries over from the icon drawn
// before. An id that no family paints comes back as an empty list.
std::vector<Shape> draw(int id, const Rect& square, Color32 colour) {
    testing::ShapeRecorder recorder;
    paint_icon(IconId(static_cast<uint8_t>(id)), recorder.painter(), square, colour);
    return recorder.take();
}

// The corner is off the origin and its x and y differ, so geometry that ignored the square's
// position or swapped the axes would not line up with it. Side 20 gives (11, 7) to (31, 27).
Rect square_of(float side) {
    return {{11, 7}, {11 + side, 7 + side}};
}

TEST(IconSet, EveryIdDrawsAndNoOtherByteDoes) {
    for (int id = 0; id <= 255; ++id) {
        // The equality works both ways: an id below kIconCount that draws nothing fails, and so
        // does a byte from kIconCount up that draws something.
        EXPECT_EQ(!draw(id, square_of(20), kSetOpaque).empty(), id < kIconCount) << id << ' ' << icon_name(IconId(id));
    }
    // Pinning the name of the last id catches an entry added or dropped earlier in the name list,
    // which would shift this one.
    EXPECT_EQ(icon_name(IconId(229)), "Lightbulb");
    EXPECT_EQ(icon_name(IconId(kNoIcon)), "");
}

// Each family claims exactly its range, so every byte 0 … 229 reaches one family and 230 … 255 none.
TEST(IconSet, EachFamilyClaimsItsOwnRange) {
    struct Family {
        bool (*paint)(IconId, const IconPen&);
        int first;
        int last;
    };
    // Both ends are inclusive, and each range starts one past the end of the range before it. An
    // icon added at the end has to raise the last bound here as well as kIconCount, or one of the
    // two checks below fails.
    const Family families[] = {{try_paint_icons_1, 0, 29},    {try_paint_icons_2, 30, 49},
                               {try_paint_icons_3, 50, 73},   {try_paint_icons_4, 74, 99},
                               {try_paint_icons_5, 100, 130}, {try_paint_icons_6, 131, 152},
                               {try_paint_icons_7, 153, 176}, {try_paint_icons_8, 177, 194},
                               {try_paint_icons_9, 195, 212}, {try_paint_icons_10, 213, 229}};
    testing::ShapeRecorder recorder;
    // One pen serves every call. The shapes pile up in the recorder and are never taken, because
    // only the return values matter here.
    const IconPen pen = icon_pen_for_rect(recorder.painter(), square_of(20), kSetOpaque);
    for (int id = 0; id <= 255; ++id) {
        int claims = 0;
        for (const Family& family : families) {
            const bool claimed = family.paint(IconId(static_cast<uint8_t>(id)), pen);
            EXPECT_EQ(claimed, id >= family.first && id <= family.last) << id;
            claims += claimed;
        }
        // The check above holds each family to its range in the table; this one holds the table as
        // a whole to kIconCount. A gap would give 0 claims and an overlap 2.
        EXPECT_EQ(claims, id < kIconCount ? 1 : 0) << id;
    }
}

// The slack widens the outer rectangle on all four sides to absorb float rounding. An inverted
// infinite rectangle, which covered_rect gives for a path without points, counts as inside.
bool inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

// Takes the cross product of each pair of successive edges, wrapping round at the end, and
// requires that all turns have the same sign; either winding will do. The unit square (0,0),
// (1,0), (1,1), (0,1) gives 1 at each corner, while a notch would give a negative value among
// them. Lists of fewer than three points have no turns and pass.
bool is_convex(const std::vector<Vec2>& points) {
    int sign = 0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        // Straight runs and repeated points give a cross product near zero and say nothing about
        // direction, so they must not set or contradict the sign.
        if (std::fabs(cross) < 1e-6f) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

TEST(IconSet, EveryShapeLiesInTheSquareIsConvexWhenFilledAndIsInTheCallersColour) {
    for (const float side : kSides) {
        for (const Color32 colour : {kSetOpaque, kSetTranslucent}) {
            const Rect square = square_of(side);
            // Written out here rather than read from the pen, so a change to the pen's width shows
            // as a failure.
            const float stroke = side / 20 * 1.42f;
            for (int id = 0; id < kIconCount; ++id) {
                for (const Shape& shape : draw(id, square, colour)) {
                    const std::string where = std::string(icon_name(IconId(id))) + " at " + std::to_string(side);
                    EXPECT_TRUE(inside(testing::covered_rect(shape), square, 1e-3f)) << where;
                    if (const auto* path = std::get_if<PathShape>(&shape)) {
                        EXPECT_TRUE(path->fill.is_transparent() || path->fill == colour) << where;
                        EXPECT_TRUE(path->stroke.width == 0 || path->stroke.color == colour) << where;
                        // A path without a fill has to carry the full pen width, so one with
                        // neither fill nor stroke fails here too. Convexity is asked only of
                        // filled outlines; open strokes such as a chevron may bend as they like.
                        if (path->fill.is_transparent()) {
                            EXPECT_FLOAT_EQ(path->stroke.width, stroke) << where;  // the one pen
                        } else {
                            EXPECT_TRUE(is_convex(path->points)) << where;
                        }
                    } else if (const auto* circle = std::get_if<CircleShape>(&shape)) {
                        EXPECT_TRUE(circle->fill.is_transparent() || circle->fill == colour) << where;
                        EXPECT_TRUE(circle->stroke.is_empty() || circle->stroke == (Stroke{stroke, colour})) << where;
                    } else if (const auto* rect = std::get_if<RectShape>(&shape)) {
                        EXPECT_TRUE(rect->fill.is_transparent() || rect->fill == colour) << where;
                        EXPECT_TRUE(rect->stroke.is_empty() || rect->stroke == (Stroke{stroke, colour})) << where;
                    } else {
                        // An icon that starts using another shape kind ends up here. covered_rect
                        // and shape_difference need a branch for that kind as well, since the
                        // first returns an inverted rectangle for it and the second always reports
                        // a difference.
                        ADD_FAILURE() << where << ": a shape kind icons do not draw";
                    }
                }
            }
        }
    }
}

// At a 20-point side one point is one unit: strokes stay within 1 to 19, the live area of the given icons.
TEST(IconSet, StrokesStayInTheLiveArea) {
    // The Info ring, for example, has radius 7.2 about (10, 10) and half a pen of 0.71, so it
    // covers 2.09 to 17.91 on both axes.
    const Rect live{{1, 1}, {19, 19}};
    for (int id = 0; id < kIconCount; ++id) {
        for (const Shape& shape : draw(id, {{0, 0}, {20, 20}}, kSetOpaque)) {
            const Rect covered = testing::covered_rect(shape);
            EXPECT_TRUE(inside(covered, live, 1e-3f))
                << icon_name(IconId(id)) << ": " << covered.min.x << ',' << covered.min.y << " – " << covered.max.x
                << ',' << covered.max.y;
        }
    }
}

// Every list an icon builds fits the fixed buffers: a list past kMaxIconPoints, or a rounded list past six
// points a corner, fails a check (a CheckFailure here). The longest list drawn is reported beside the limit.
TEST(IconSet, EveryPointListFitsItsBuffer) {
    size_t longest = 0;
    int longest_id = 0;
    for (int id = 0; id < kIconCount; ++id) {
        for (const float side : kSides) {
            std::vector<Shape> shapes;
            // The list is declared outside the macro so that it outlives the checked statement. If
            // drawing throws, it stays empty, the failure is recorded and the loop goes on to the
            // next side.
            EXPECT_NO_THROW(shapes = draw(id, square_of(side), kSetOpaque)) << icon_name(IconId(id));
            for (const Shape& shape : shapes) {
                if (const auto* path = std::get_if<PathShape>(&shape)) {
                    EXPECT_LE(path->points.size(), kMaxRoundedIconPoints) << icon_name(IconId(id));
                    // The strict comparison keeps the first icon that reaches the greatest length.
                    if (path->points.size() > longest) {
                        longest = path->points.size();
                        longest_id = id;
                    }
                }
            }
        }
    }
    ::testing::Test::RecordProperty("longest_list", std::to_string(longest) + " points in " +
                                                        std::string(icon_name(IconId(longest_id))));
}

// A copy left behind in a table shows as two ids drawing the same shapes.
TEST(IconSet, NoTwoIdsDrawTheSameShapes) {
    std::vector<std::pair<int, std::vector<Shape>>> drawn;
    for (int id = 0; id < kIconCount; ++id) {
        auto shapes = draw(id, square_of(20), kSetOpaque);
        // Icons that draw nothing are left out, since two empty lists would count as copies of
        // each other; EveryIdDrawsAndNoOtherByteDoes reports those.
        if (!shapes.empty()) drawn.emplace_back(id, std::move(shapes));
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        // Starting at i + 1 compares each pair once and never an icon with itself: 230 icons make
        // 26335 pairs.
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            // The result holds a description when the lists differ and is empty when they match,
            // so true means the icons are distinct.
            EXPECT_TRUE(testing::shapes_difference(drawn[i].second, drawn[j].second, 1e-3f))
                << icon_name(IconId(drawn[i].first)) << " and " << icon_name(IconId(drawn[j].first));
        }
    }
}

// The same call always gives the same shapes, and so the same mesh bytes.
TEST(IconSet, OutputIsDeterministic) {
    for (int id = 0; id < kIconCount; ++id) {
        std::vector<ClippedShape> first, second;
        for (auto* out : {&first, &second}) {
            // The icon is drawn anew for each list, so state left over from the first drawing
            // would show in the second. The clip rectangle contains the whole square, which runs
            // from (11, 7) to (25.5, 21.5).
            for (Shape& s : draw(id, square_of(14.5f), kSetTranslucent))
                out->push_back({{{0, 0}, {100, 100}}, std::move(s)});
        }
        EXPECT_EQ(tessellate_shapes(first, 2.0f), tessellate_shapes(second, 2.0f)) << icon_name(IconId(id));
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
