/*
 * Tests triangle set-up, the range check of the edge functions and the per-row span computation,
 * partly with hand-computed numbers and partly through the pixels a triangle ends up covering. The
 * coverage tests collect walked pixels in sets, so that both a pixel visited twice and a gap
 * between neighbours show up. The tie rule they pin down is that a pixel centre exactly on a left
 * or top edge is outside, and one on a right or bottom edge is inside. setup_edges and row_span
 * are also called directly, to reach the limits of 64-bit arithmetic.
 */
#include "raster/mesh/triangle_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>

#include "raster/mesh/span_coverage.h"
#include "raster/mesh/tests/walk_support.h"

namespace veltrane::raster {
namespace {

using testing::setup_at;
using testing::walk_pixels;

constexpr PixelRect clip_64{0, 0, 64, 64};
constexpr EdgePrecision setup_precisions[] = {EdgePrecision::Fine, EdgePrecision::Coarse};

std::set<std::pair<std::int64_t, std::int64_t>> covered(EdgePrecision precision, const std::array<Vec2, 3>& t,
                                                        const PixelRect& clip = clip_64) {
    std::set<std::pair<std::int64_t, std::int64_t>> out;
    for (const auto& p : walk_pixels(precision, t, clip)) {
        // A set hides duplicates, so the result of insert is what reveals a pixel walked a second
        // time.
        EXPECT_TRUE(out.insert({p.x, p.y}).second) << "pixel walked twice";
    }
    return out;
}

std::set<std::pair<std::int64_t, std::int64_t>> square(std::int64_t first, std::int64_t last) {
    std::set<std::pair<std::int64_t, std::int64_t>> out;
    for (std::int64_t y = first; y <= last; ++y) {
        for (std::int64_t x = first; x <= last; ++x) out.insert({x, y});
    }
    return out;
}

TEST(SetupTriangle, WorkedExampleAtFine) {
    const auto setup = setup_triangle<EdgePrecision::Fine>({{{0, 0}, {10, 0}, {10, 10}}}, clip_64);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->xs, 0);
    EXPECT_EQ(setup->ys, 0);
    // Values are taken at the centre of pixel (0, 0), which is (128, 128) in 1/256 units. Edge 0
    // runs from corner 1 to corner 2: 2560 × (2560 - 128) = 6225920, and one pixel to the right
    // subtracts 2560 × 256 = 655360. The three values add up to 6553600, twice the area, and r is
    // its reciprocal.
    const std::array<std::int64_t, 3> values{6225920, 0, 327680};
    const std::array<std::int64_t, 3> x_steps{-655360, 655360, 0};
    const std::array<std::int64_t, 3> y_steps{0, -655360, 655360};
    // A bias of -1 turns an edge value of 0 into a miss, so centres exactly on that edge are left
    // out; a bias of 0 keeps them.
    const std::array<std::int8_t, 3> biases{0, -1, -1};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(setup->edges.functions[k].value, values[k]) << "edge " << k;
        EXPECT_EQ(setup->edges.functions[k].x_step, x_steps[k]) << "edge " << k;
        EXPECT_EQ(setup->edges.functions[k].y_step, y_steps[k]) << "edge " << k;
    }
    EXPECT_EQ(setup->edges.biases, biases);
    EXPECT_EQ(setup->r, 1.0f / 6553600.0f);

    // The two triangles share the diagonal through the centres (i + 0.5, i + 0.5). Its bias is -1
    // in the upper one and 0 in the lower, so each of these pixels belongs to the lower alone.
    const auto upper = covered(EdgePrecision::Fine, {{{0, 0}, {10, 0}, {10, 10}}});
    const auto lower = covered(EdgePrecision::Fine, {{{0, 0}, {10, 10}, {0, 10}}});
    const auto lower_setup = setup_triangle<EdgePrecision::Fine>({{{0, 0}, {10, 10}, {0, 10}}}, clip_64);
    ASSERT_TRUE(lower_setup);
    EXPECT_EQ(lower_setup->edges.biases, (std::array<std::int8_t, 3>{0, -1, 0}));
    for (std::int64_t i = 0; i < 10; ++i) {
        EXPECT_FALSE(upper.contains({i, i})) << i;
        EXPECT_TRUE(lower.contains({i, i})) << i;
    }
}

TEST(SetupTriangle, RectanglesOfTwoTrianglesCoverWholePixels) {
    // In the first case the centre of pixel 0 lies at 0.5, on the left and top edges, so the
    // square starts at 1; the centre of pixel 10 lies at 10.5, on the right and bottom edges, and
    // stays in.
    const struct {
        float lo;
        float hi;
        std::int64_t first;
        std::int64_t last;
    } cases[] = {{0.5f, 10.5f, 1, 10}, {0.0f, 10.0f, 0, 9}, {3.25f, 7.75f, 3, 7}};
    for (EdgePrecision precision : setup_precisions) {
        for (const auto& c : cases) {
            const Vec2 tl{c.lo, c.lo}, tr{c.hi, c.lo}, bl{c.lo, c.hi}, br{c.hi, c.hi};
            // Split along either diagonal; each triangle in the accepted orientation.
            for (const auto& split : {std::pair{std::array{tl, tr, br}, std::array{tl, br, bl}},
                                      std::pair{std::array{tl, tr, bl}, std::array{tr, br, bl}}}) {
                auto pixels = covered(precision, split.first);
                for (const auto& p : covered(precision, split.second)) {
                    EXPECT_TRUE(pixels.insert(p).second) << "covered twice: " << p.first << ", " << p.second;
                }
                EXPECT_EQ(pixels, square(c.first, c.last)) << c.lo << " to " << c.hi;
            }
        }
    }
}

TEST(SetupTriangle, AbsentWhenTheTriangleDrawsNothing) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float far = std::ldexp(1.0f, 45);
    const float huge = std::ldexp(1.0f, 40);
    // Corners are cut down to the grid, not rounded: 0.7 becomes 2 in quarters, the same as 0.5,
    // but 179 against 128 in 1/256 units. With the 2^45 corner, twice the area is 2^53 × 2560 on
    // the fine grid, past 2^63, and 2^47 × 40 on the coarse one, which fits.
    const struct {
        const char* what;
        EdgePrecision precision;
        std::array<Vec2, 3> positions;
        bool present;
    } cases[] = {
        {"collinear in fixed point, float area 0.02", EdgePrecision::Fine, {{{0, 0}, {20, 0}, {10, 0.001f}}}, false},
        {"collinear on the coarse grid", EdgePrecision::Coarse, {{{0, 0.5f}, {20, 0.5f}, {10, 0.7f}}}, false},
        {"the same on the fine grid", EdgePrecision::Fine, {{{0, 0.5f}, {20, 0.5f}, {10, 0.7f}}}, true},
        {"inside one sub-pixel cell", EdgePrecision::Fine, {{{5.0f, 5.0f}, {5.003f, 5.0f}, {5.0f, 5.003f}}}, false},
        {"other orientation", EdgePrecision::Fine, {{{0, 0}, {10, 10}, {10, 0}}}, false},
        {"other orientation, coarse", EdgePrecision::Coarse, {{{0, 0}, {10, 10}, {10, 0}}}, false},
        {"corner 2^45 pixels away", EdgePrecision::Fine, {{{0, 0}, {far, 5}, {0, 10}}}, false},
        {"the same corner on the coarse grid", EdgePrecision::Coarse, {{{0, 0}, {far, 5}, {0, 10}}}, true},
        {"NaN coordinate", EdgePrecision::Fine, {{{0, 0}, {10, nan}, {0, 10}}}, false},
        {"infinite coordinate", EdgePrecision::Coarse, {{{0, 0}, {inf, 0}, {0, 10}}}, false},
        {"edge values beyond 64 bits", EdgePrecision::Fine, {{{-huge, -huge}, {huge, -huge}, {0, huge}}}, false},
        {"edge values beyond 64 bits, coarse",
         EdgePrecision::Coarse,
         {{{-huge, -huge}, {huge, -huge}, {0, huge}}},
         false},
        {"entirely left of the clip", EdgePrecision::Fine, {{{-20, 0}, {-10, 0}, {-10, 10}}}, false},
        {"between two pixel centres", EdgePrecision::Fine, {{{0.6f, 0}, {0.9f, 0}, {0.9f, 5}}}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(setup_at(c.precision, c.positions, clip_64).has_value(), c.present) << c.what;
    }
    // A set-up may be present and still cover no pixel centre.
    EXPECT_TRUE(covered(EdgePrecision::Fine, {{{0.6f, 0}, {0.9f, 0}, {0.9f, 5}}}).empty());
}

// Exactly at the edge of the signed 64-bit range: the lowest value less the bias, and the highest value
// one step past the box.
TEST(SetupEdges, ChecksTheExtremesOverTheBox) {
    constexpr std::int64_t width = 1000;
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // Edge 0 has value px and x step 1, edge 1 the negation; edge 2 is a point.
    const std::array<FixedPoint, 3> vertices{{{0, 0}, {0, 0}, {0, -1}}};
    // One step past the box, edge 0 is at (max - 1000) + 1000 × 1 = max, which just fits. Raising
    // either the start or the width by 1 makes it max + 1.
    const auto at_limit = setup_edges(vertices, max - width, 0, 1, width, 1);
    ASSERT_TRUE(at_limit);
    EXPECT_EQ(at_limit->functions[0].value, max - width);
    EXPECT_EQ(at_limit->functions[1].value, -(max - width));
    EXPECT_FALSE(setup_edges(vertices, max - width + 1, 0, 1, width, 1));
    EXPECT_FALSE(setup_edges(vertices, max - width, 0, 1, width + 1, 1));
    // Steps that overflow on their own.
    const std::array<FixedPoint, 3> tall{{{0, 0}, {0, std::int64_t{1} << 56}, {0, 0}}};
    // The start value is 0 here, so only the step matters: 2^56 × 1 fits, 2^56 × 256 = 2^64 does
    // not.
    EXPECT_TRUE(setup_edges(tall, 0, 0, 1, 1, 1));
    EXPECT_FALSE(setup_edges(tall, 0, 0, 256, 1, 1));
}

TEST(RowSpan, IntersectsTheRangesOfTheThreeEdges) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // The span holds the offsets x below the length with e + d × x >= 0 for all three edges, end
    // exclusive. For "three limits", -7 + 3x needs x >= 3 and 9 - 2x needs x <= 4, which gives {3,
    // 5}. In the last case offset 2^40 still yields -1, hence the start at 2^40 + 1.
    const struct {
        const char* what;
        std::array<std::int64_t, 3> e;
        std::array<std::int64_t, 3> d;
        std::int64_t length;
        std::optional<Span> span;
    } cases[] = {
        {"e = -1, d = 0: nothing", {-1, 0, 0}, {0, 0, 0}, 10, std::nullopt},
        {"e = -1, d = -3: nothing", {-1, 0, 0}, {-3, 0, 0}, 10, std::nullopt},
        {"e = 5, d = -2: offsets 0 to 2", {5, 0, 0}, {-2, 0, 0}, 10, Span{0, 3}},
        {"e = -5, d = 2: starts at 3", {-5, 0, 0}, {2, 0, 0}, 10, Span{3, 10}},
        {"e = -6, d = 2: starts at 3 exactly", {-6, 0, 0}, {2, 0, 0}, 10, Span{3, 10}},
        {"e = 6, d = -2: ends after 3", {6, 0, 0}, {-2, 0, 0}, 10, Span{0, 4}},
        {"three limits", {-7, 9, 0}, {3, -2, 1}, 10, Span{3, 5}},
        {"limits that cross", {-7, 4, 0}, {3, -2, 1}, 10, std::nullopt},
        {"length 0", {0, 0, 0}, {1, 1, 1}, 0, std::nullopt},
        {"length below 0", {0, 0, 0}, {1, 1, 1}, -5, std::nullopt},
        {"start beyond the row", {-100, 0, 0}, {7, 0, 0}, 10, std::nullopt},
        {"largest values", {min, max, 0}, {1, -1, 0}, max, std::nullopt},
        {"largest end", {max, 0, 0}, {-1, 0, 0}, max, Span{0, max}},
        {"a start rounded up just past a multiple of 3",
         {-(std::int64_t{3} << 40) - 1, 0, 0},
         {3, 0, 0},
         max,
         Span{(std::int64_t{1} << 40) + 1, max}},
    };
    for (const auto& c : cases) {
        std::array<std::uint64_t, 3> divisors;
        // row_span takes the step magnitudes separately; a zero step is given 1 so that no divisor
        // is zero.
        for (int k = 0; k < 3; ++k) divisors[k] = c.d[k] == 0 ? 1 : static_cast<std::uint64_t>(std::abs(c.d[k]));
        const std::optional<Span> span = row_span(c.e, c.d, divisors, c.length);
        // Has to stop the test on a mismatch, since c.span is dereferenced below whenever span is
        // present.
        ASSERT_EQ(span.has_value(), c.span.has_value()) << c.what;
        if (span) {
            EXPECT_EQ(span->first, c.span->first) << c.what;
            EXPECT_EQ(span->end, c.span->end) << c.what;
        }
    }
}

}  // namespace
}  // namespace veltrane::raster
