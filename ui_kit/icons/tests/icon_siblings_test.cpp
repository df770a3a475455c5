// Sibling icons share their geometry: one design mirrored or turned, one ring, one slash, one base shape.
// The mirrors and turns are written out here, independently of the tables, and compared on recorded shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "ui_kit/icons/paint_icon.h"
#include "ui_kit/icons/tests/recorded_shapes.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit;

constexpr Color32 kSiblingOpaque = Color32::from_rgb(230, 232, 240);
// A thousandth of a grid unit, enough for the rounding that the maps and the scaling bring in.
constexpr float kTolerance = 1e-3f;

// At a 20-point square at the origin one point is one grid unit.
std::vector<Shape> draw_sibling(IconId icon) {
    // The shapes come back in drawing order, and several tests below pick them by index, so
    // reordering an icon's drawing calls can break those tests.
    testing::ShapeRecorder recorder;
    paint_icon(icon, recorder.painter(), {{0, 0}, {20, 20}}, kSiblingOpaque);
    return recorder.take();
}

// Reduces a shape to the points that a mirror or turn moves. A circle gives only its centre and a
// rectangle only its min and max corners, not all four; any other kind gives an empty list.
std::vector<Vec2> points_of(const Shape& shape) {
    if (const auto* path = std::get_if<PathShape>(&shape)) return path->points;
    if (const auto* circle = std::get_if<CircleShape>(&shape)) return {circle->center};
    if (const auto* rect = std::get_if<RectShape>(&shape)) return {rect->rect.min, rect->rect.max};
    return {};
}

// The same points in any order: a mirrored outline runs the other way round.
bool same_point_set(std::vector<Vec2> a, std::vector<Vec2> b) {
    // Both lists are copies because b is used up by the search. Erasing each match makes repeated
    // points count: {p, p, q} against {p, q, q} fails at the second p.
    if (a.size() != b.size()) return false;
    for (const Vec2 p : a) {
        const auto match = std::find_if(b.begin(), b.end(), [&](Vec2 q) {
            return std::fabs(p.x - q.x) <= kTolerance && std::fabs(p.y - q.y) <= kTolerance;
        });
        if (match == b.end()) return false;
        b.erase(match);
    }
    return true;
}

using Map = std::function<Vec2(Vec2)>;
// Mirrors about the vertical line x = 10, so x = 3 becomes 17 and y stays.
const Map kMirror = [](Vec2 p) { return Vec2{20 - p.x, p.y}; };
// With y growing downwards, a left-pointing tip at (7, 10) goes to (10, 7) and points up.
const Map kQuarterTurn = [](Vec2 p) { return Vec2{20 - p.y, p.x}; };  // clockwise on screen about (10, 10)
// Equal to two quarter turns: (x, y) becomes (20 - y, x) and then (20 - x, 20 - y).
const Map kHalfTurn = [](Vec2 p) { return Vec2{20 - p.x, 20 - p.y}; };
// The same tip at (7, 10) goes to (10, 13) and points down.
const Map kThreeQuarterTurn = [](Vec2 p) { return Vec2{p.y, 20 - p.x}; };

TEST(IconSiblings, ChevronsArrowsAndTransportAreOneDesignMirroredOrTurned) {
    struct Case {
        IconId sibling;
        IconId design;
        Map map;
    };
    const Case cases[] = {
        {IconId::ChevronRight, IconId::ChevronLeft, kMirror},
        {IconId::ChevronUp, IconId::ChevronLeft, kQuarterTurn},
        {IconId::ChevronDown, IconId::ChevronLeft, kThreeQuarterTurn},
        {IconId::ChevronsRight, IconId::ChevronsLeft, kMirror},
        {IconId::ArrowLeft, IconId::ArrowRight, kMirror},
        {IconId::ArrowUp, IconId::ArrowRight, kThreeQuarterTurn},
        {IconId::ArrowDown, IconId::ArrowRight, kQuarterTurn},
        {IconId::ArrowDownLeft, IconId::ArrowUpRight, kHalfTurn},
        {IconId::CornerUpLeft, IconId::CornerDownRight, kHalfTurn},
        {IconId::SkipBack, IconId::SkipForward, kMirror},
        {IconId::Rewind, IconId::FastForward, kMirror},
    };
    for (const Case& c : cases) {
        const auto design = draw_sibling(c.design);
        const auto sibling = draw_sibling(c.sibling);
        // This has to stop the test, because the loop below indexes both lists with the design's
        // count.
        ASSERT_EQ(design.size(), sibling.size()) << icon_name(c.sibling);
        // Shapes are paired by index, so a sibling must draw its parts in the same order as its
        // design. Only the points within one shape may come in another order.
        for (size_t i = 0; i < design.size(); ++i) {
            std::vector<Vec2> mapped = points_of(design[i]);
            for (Vec2& p : mapped) p = c.map(p);
            std::vector<Vec2> drawn = points_of(sibling[i]);
            if (std::holds_alternative<RectShape>(design[i])) {  // a rectangle keeps its corners min and max
                // Mapping the two corners can swap which one is smaller. Mirroring (3, 5) and (5,
                // 15) gives (17, 5) and (15, 15), which are sorted back into (15, 5) and (17, 15)
                // before comparing with the drawn rectangle.
                mapped = {{std::min(mapped[0].x, mapped[1].x), std::min(mapped[0].y, mapped[1].y)},
                          {std::max(mapped[0].x, mapped[1].x), std::max(mapped[0].y, mapped[1].y)}};
            }
            EXPECT_TRUE(same_point_set(mapped, drawn)) << icon_name(c.sibling) << " shape " << i;
        }
    }
}

TEST(IconSiblings, TheDoubleChevronIsTheChevronTwice) {
    // The points are copied out, since the list returned by draw_sibling is gone after this
    // statement. std::get throws if the first shape is not a path.
    const auto chevron = std::get<PathShape>(draw_sibling(IconId::ChevronLeft)[0]).points;
    std::vector<std::vector<Vec2>> doubled;
    for (const Shape& shape : draw_sibling(IconId::ChevronsLeft)) {
        // Shapes other than paths are passed over, so the count of two below is a count of paths
        // only.
        if (const auto* path = std::get_if<PathShape>(&shape)) doubled.push_back(path->points);
    }
    ASSERT_EQ(doubled.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        std::vector<Vec2> moved = chevron;
        // The left copy must be drawn first: path 0 is compared with the chevron moved 2.2 units
        // left and path 1 with it moved 2.2 right, which sets the two 4.4 apart.
        for (Vec2& p : moved) p.x += k == 0 ? -2.2f : 2.2f;
        EXPECT_TRUE(same_point_set(moved, doubled[k])) << k;
    }
}

// Looks for the shape at any position in the list. Unlike same_point_set, shape_difference
// compares path points in order, so an outline running the other way round does not match.
bool holds(const std::vector<Shape>& shapes, const Shape& wanted) {
    return std::any_of(shapes.begin(), shapes.end(),
                       [&](const Shape& s) { return !testing::shape_difference(s, wanted, kTolerance); });
}

TEST(IconSiblings, CircledSignsUseTheInfoRing) {
    const Shape ring = draw_sibling(IconId::Info)[0];
    const auto& circle = std::get<CircleShape>(ring);
    // Comparing the icons with each other would not notice a change that moved all the rings
    // together, so centre and radius are pinned to numbers first.
    EXPECT_EQ(circle.center, (Vec2{10, 10}));
    EXPECT_FLOAT_EQ(circle.radius, 7.2f);
    for (const IconId icon : {IconId::Alert, IconId::CheckCircle, IconId::CloseCircle, IconId::HelpCircle,
                              IconId::MinusCircle, IconId::PlusCircle, IconId::Ban, IconId::Globe}) {
        EXPECT_TRUE(holds(draw_sibling(icon), ring)) << icon_name(icon);
    }
}

TEST(IconSiblings, TheOffIconsCrossWithEyeOffsSlash) {
    // Relies on EyeOff drawing its slash last.
    const Shape slash = draw_sibling(IconId::EyeOff).back();
    const Rect covered = testing::covered_rect(slash);
    // A capsule's round ends are sampled every 30 degrees, so its widest points lie at 15 degrees off the
    // diagonal.
    const float reach = 0.71f * std::cos(std::numbers::pi_v<float> / 12.0f);
    EXPECT_NEAR(covered.min.x, 3.4f - reach, kTolerance);
    EXPECT_NEAR(covered.min.y, 3.4f - reach, kTolerance);
    EXPECT_NEAR(covered.max.x, 16.6f + reach, kTolerance);
    EXPECT_NEAR(covered.max.y, 16.6f + reach, kTolerance);
    for (const IconId icon : {IconId::BellOff, IconId::PinOff, IconId::MicrophoneOff, IconId::WirelessOff}) {
        EXPECT_TRUE(holds(draw_sibling(icon), slash)) << icon_name(icon);
    }
}

// Works on its own copy, so the base shape can be moved again for the next sibling. A zero shift
// returns the shape as it was, and so does a shape of any other kind.
Shape moved(Shape shape, Vec2 by) {
    if (auto* path = std::get_if<PathShape>(&shape)) {
        for (Vec2& p : path->points) p = p + by;
    } else if (auto* circle = std::get_if<CircleShape>(&shape)) {
        circle->center = circle->center + by;
    } else if (auto* rect = std::get_if<RectShape>(&shape)) {
        rect->rect = {rect->rect.min + by, rect->rect.max + by};
    }
    return shape;
}

// Each family of siblings draws its base's shapes (moved where the design moves them) among its own.
TEST(IconSiblings, SiblingsDrawTheirBaseShape) {
    struct Case {
        IconId base;
        std::vector<size_t> base_shapes;  // indices into the base's shapes
        std::vector<IconId> siblings;
        // One shift applies to all base shapes of the case and to all its siblings: Users and
        // UserPlus both hold the User shapes 2.6 units to the left.
        Vec2 shift;
    };
    // The indices follow the drawing order of the base icon, so adding or reordering shapes there
    // means updating this table.
    const Case cases[] = {
        {IconId::PanelLeft, {0}, {IconId::PanelRight, IconId::PanelTop, IconId::PanelBottom}, {}},
        {IconId::VolumeHigh, {0}, {IconId::VolumeLow, IconId::VolumeMute}, {}},
        {IconId::Lock, {3}, {IconId::Unlock}, {}},  // the body, after the shackle and its two caps
        {IconId::Shield, {0}, {IconId::ShieldCheck, IconId::ShieldAlert}, {}},
        {IconId::User, {0, 1}, {IconId::Users, IconId::UserPlus}, {-2.6f, 0}},
        {IconId::CloudUpload, {0}, {IconId::CloudDownload}, {}},
        {IconId::Search, {0, 1}, {IconId::ZoomIn, IconId::ZoomOut}, {}},
        {IconId::FileCode, {0, 1}, {IconId::File, IconId::FileImage, IconId::FileArchive, IconId::FileCheck}, {}},
        {IconId::Microphone, {4, 5}, {IconId::MicrophoneOff}, {}},  // the stand, after body, arc and caps
        {IconId::Wireless, {0}, {IconId::WirelessOff}, {}},
    };
    for (const Case& c : cases) {
        const auto base = draw_sibling(c.base);
        for (const IconId sibling : c.siblings) {
            const auto drawn = draw_sibling(sibling);
            for (const size_t index : c.base_shapes) {
                // Guards base[index] below; a stale index ends the test here instead of reading
                // past the list.
                ASSERT_LT(index, base.size());
                EXPECT_TRUE(holds(drawn, moved(base[index], c.shift)))
                    << icon_name(sibling) << " lacks shape " << index << " of " << icon_name(c.base);
            }
        }
    }
    // Cloud closes the outline the other two leave open for their arrows.
    const auto cloud = draw_sibling(IconId::Cloud);
    const auto open_cloud = draw_sibling(IconId::CloudUpload);
    // shape_difference treats a closed and an open path as different, so Cloud could not stand as
    // a sibling in the table above and is checked on its own.
    EXPECT_TRUE(std::get<PathShape>(cloud[0]).closed);
    EXPECT_FALSE(std::get<PathShape>(open_cloud[0]).closed);
}

}  // namespace
}  // namespace veltrane::ui_kit
