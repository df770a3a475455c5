// The tape transport: the reels' packs and angles over the play position, and the shapes painted for them
// (packs, winding lines, flange meshes, spoke markers, head meter).
#include "studio_kit/components/analysis/tape_transport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "base/test_support/non_finite.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::CircleShape;
using toolkit::ClippedShape;
using toolkit::MeshShape;
using toolkit::Rect;
using toolkit::RectShape;
using toolkit::SegmentShape;
using ui_kit::testing::only;

using test_support::kInf;
using test_support::kNaN;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The marker and meter checks pick their shapes out of the painted list by this colour, or by a
// scaled version of it.
const Color32 kReelAccent = Color32::from_word(0xff369dff);
// 218 × 143 gives the unit 100, so the half unit s is 50.
const Rect kReels = Rect::from_min_size({10, 20}, {218, 143});
// Painted radii are divided by this to get pack sizes, which holds only for shapes painted into
// kReels.
constexpr float kHalfUnit = 50.0f;

// The expected packs interpolate wound area, not radius, between a bare 0.36 and a full 0.92:
// halfway gives sqrt((0.36² + 0.92²) / 2) = 0.69857. In the angle formula r0 is the reel's pack at
// the start, so the supply reel at 50 has turned by −142.857 / (0.92 + 0.69857) = −88.261, which
// 15 whole turns bring up to 5.986.
TEST(TapeTransport, ReelStateOverThePlayPosition) {
    struct Case {
        const char* what;
        double elapsed;
        bool has_total;
        double total;
        bool supply;
        float pack, angle;
    };
    // Angles are −2·(d/0.7)/(r0 + pack) reduced into [0, 2π), worked out by hand.
    const Case cases[] = {
        {"start, supply full", 0, true, 100, true, 0.92f, 0.0f},
        {"start, take-up bare", 0, true, 100, false, 0.36f, 0.0f},
        {"middle, supply", 50, true, 100, true, 0.69857f, 5.9864466f},
        {"middle, take-up turns faster", 50, true, 100, false, 0.69857f, 3.2771240f},
        {"end, supply bare hub", 100, true, 100, true, 0.36f, 2.9803853f},
        {"end, take-up full", 100, true, 100, false, 0.92f, 2.9803853f},
        {"past the end counts as the end", 250, true, 100, true, 0.36f, 2.9803853f},
        {"negative counts as 0", -5, true, 100, true, 0.92f, 0.0f},
        {"NaN counts as 0", kNaN, true, 100, false, 0.36f, 0.0f},
        {"no total: half full", 0.7, false, 100, true, 0.69857f, 4.8516894f},
        {"no total: both alike", 0.7, false, 100, false, 0.69857f, 4.8516894f},
        {"a zero total is no total", 0.7, true, 0, false, 0.69857f, 4.8516894f},
        {"a NaN total is no total", 0.7, true, kNaN, true, 0.69857f, 4.8516894f},
        {"infinite elapsed without a total", kInf, false, 0, true, 0.69857f, 0.0f},
    };
    for (const Case& c : cases) {
        const TapeReel reel = tape_reel_state(c.elapsed, c.has_total, c.total, c.supply);
        EXPECT_NEAR(reel.pack, c.pack, 2e-5f) << c.what;
        EXPECT_NEAR(reel.angle, c.angle, 2e-5f) << c.what;
    }
    // The smallest time gives an angle of about −2e-9, and a full turn added to that rounds to
    // exactly 2π in float, so the strict upper bound matters here. The largest one covers the
    // reduction over millions of turns.
    for (const double elapsed : {1e-9, 3.3, 1234.5, 1e7}) {
        const float angle = tape_reel_state(elapsed, false, 0, true).angle;
        EXPECT_GE(angle, 0.0f) << elapsed;
        EXPECT_LT(angle, kTwoPi) << elapsed;
    }
}

// The shapes come back as a flat list, and the checks that index into it rely on the supply reel
// being painted before the take-up reel.
std::vector<ClippedShape> paint_reels(const TapeTransportState& state, std::array<float, 2> levels = {0, 0},
                                const Rect& rect = kReels) {
    return ui_kit::testing::painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& p) {
        paint_tape_reels(ctx, p, state, rect, kReelAccent, levels);
    });
}

// The width is compared exactly, so a winding line painted even slightly thinner or thicker than
// the given stroke is not counted.
size_t count_circles(const std::vector<ClippedShape>& shapes, float stroke_width) {
    size_t n = 0;
    for (const CircleShape& c : only<CircleShape>(shapes)) n += c.stroke.width == stroke_width ? 1 : 0;
    return n;
}

std::vector<float> pack_radii(const std::vector<ClippedShape>& shapes) {
    std::vector<float> radii;
    // The fill colour alone tells a pack from the other circles, such as the winding lines.
    for (const CircleShape& c : only<CircleShape>(shapes))
        if (c.fill == Color32::from_word(0xff233051)) radii.push_back(c.radius / kHalfUnit);
    return radii;
}

// The accent markers on spoke 0 of each reel, as their directions.
std::vector<float> marker_angles(const std::vector<ClippedShape>& shapes) {
    std::vector<float> angles;
    // Directions run from a segment's start to its end and lie between −π and π, so they need
    // wrapped before they can be compared with a reel angle.
    for (const SegmentShape& s : only<SegmentShape>(shapes))
        if (s.stroke.color == kReelAccent) angles.push_back(std::atan2(s.b.y - s.a.y, s.b.x - s.a.x));
    return angles;
}

// Brings an angle into the turn that starts at 0: for −0.61 the floor is −1, so one turn is added
// and the result is about 5.6732.
float wrapped(float angle) { return angle - kTwoPi * std::floor(angle / kTwoPi); }

TEST(TapeTransport, PacksAndWindingLinesFollowThePosition) {
    struct Case {
        const char* what;
        TapeTransportState state;
        float supply_pack, take_up_pack;
        size_t winding_lines;  // both reels
    };
    // The state braces hold the total flag, the total and then the elapsed time, while
    // tape_reel_state takes the elapsed time first. A bare pack has no winding lines, so at either
    // end all ten belong to the full reel.
    const Case cases[] = {
        {"start: supply full, ten lines; take-up bare", {true, 60, 0}, 0.92f, 0.36f, 10},
        {"end: no line on the bare supply reel", {true, 60, 60}, 0.36f, 0.92f, 10},
        {"no total: six lines each", {false, 0, 12}, 0.69857f, 0.69857f, 12},
    };
    for (const Case& c : cases) {
        const auto shapes = paint_reels(c.state);
        const std::vector<float> packs = pack_radii(shapes);
        ASSERT_EQ(packs.size(), 2u) << c.what;
        EXPECT_NEAR(packs[0], c.supply_pack, 1e-5f) << c.what;
        EXPECT_NEAR(packs[1], c.take_up_pack, 1e-5f) << c.what;
        EXPECT_EQ(count_circles(shapes, 0.72f), c.winding_lines) << c.what;
    }
}

TEST(TapeTransport, SpokesTurnWithTheReelsAndFlangesAreOneMeshEach) {
    for (const double elapsed : {0.0, 0.7, 9.25}) {
        // Without a total both reels count as half full and share one angle, so a single
        // tape_reel_state call serves for both markers.
        const auto shapes = paint_reels({false, 0, elapsed});
        const std::vector<float> markers = marker_angles(shapes);
        ASSERT_EQ(markers.size(), 2u);
        const float turn = tape_reel_state(elapsed, false, 0, true).angle;
        // Both reels turn together; their markers sit 0.61 either side of the reel angle.
        EXPECT_NEAR(wrapped(markers[0]), wrapped(turn - 0.61f), 1e-4f) << elapsed;
        EXPECT_NEAR(wrapped(markers[1]), wrapped(turn + 0.61f), 1e-4f) << elapsed;

        size_t flanges = 0;
        for (const MeshShape& m : only<MeshShape>(shapes)) {
            // The vertex count singles out the flange meshes: four rings of 85 points. Between
            // them lie three bands of 84 quads with two triangles each, which makes the 1512
            // indices.
            if (m.mesh.vertices.size() != 4u * 85u) continue;
            ++flanges;
            EXPECT_EQ(m.mesh.indices.size(), 3u * 6u * 84u);
        }
        EXPECT_EQ(flanges, 2u);
    }
}

TEST(TapeTransport, HeadMeterLightsSegmentsByLevel) {
    // The head is 63 wide, so the meter is 47.88 wide with 15 segments a row.
    const Color32 unlit = Color32::from_word(0xff1d2632);
    const Color32 glow = scale_colour(kReelAccent, 0.095f);
    struct Case {
        std::array<float, 2> levels;
        size_t lit;
    };
    // A row lights its share of 15 segments rounded up: 0.5 gives 7.5 and so 8, and 0.0001 still
    // lights one. Levels outside 0 to 1 are clamped, so 2 lights a full row and −1 none.
    for (const Case& c :
         {Case{{0, 0}, 0}, Case{{1, 0}, 15}, Case{{1, 1}, 30}, Case{{0.5f, 0.0001f}, 8 + 1}, Case{{2, -1}, 15}}) {
        size_t lit = 0, dark = 0;
        for (const RectShape& r : only<RectShape>(paint_reels({true, 10, 4}, c.levels))) {
            lit += r.fill == glow ? 1 : 0;
            dark += r.fill == unlit ? 1 : 0;
        }
        EXPECT_EQ(lit, c.lit) << c.levels[0] << " " << c.levels[1];
        // Two rows of 15 segments, each painted either lit or unlit, whatever the levels are.
        EXPECT_EQ(lit + dark, 30u);
    }
}

// The levels are at full so that a meter would show if anything were painted. A width of 40 gives
// a unit of 40 / 2.18 = 18.35 and must draw nothing, while a width of 48 just passes.
TEST(TapeTransport, TooSmallOrNotFiniteDrawsNothing) {
    EXPECT_TRUE(paint_reels({true, 10, 4}, {1, 1}, Rect::from_min_size({0, 0}, {40, 30})).empty());
    EXPECT_TRUE(paint_reels({true, 10, 4}, {1, 1}, Rect{{0, 0}, {kInf, 100}}).empty());
    EXPECT_FALSE(paint_reels({true, 10, 4}, {1, 1}, Rect::from_min_size({0, 0}, {48, 31.5f})).empty());  // unit 22.02
}

}  // namespace
}  // namespace veltrane::studio_kit
