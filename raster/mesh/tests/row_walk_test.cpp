// The row walk keeps each edge's quotient from row to row, jumps to the first row of a window, and sets
// small triangles up without 128-bit arithmetic. Each of those must give exactly what the plain
// formulation gives: row_span's divisions on edge values advanced row by row, a walk of the whole box,
// and the checked set-up of the edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "raster/mesh/row_limits.h"
#include "raster/mesh/span_coverage.h"
#include "raster/mesh/tests/triangle_generator.h"
#include "raster/mesh/tests/walk_support.h"

namespace veltrane::raster {
namespace {

constexpr EdgePrecision walk_precisions[] = {EdgePrecision::Fine, EdgePrecision::Coarse};
constexpr std::int64_t lowest_i64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t highest_i64 = std::numeric_limits<std::int64_t>::max();

struct WalkedRow {
    std::int64_t y = 0;
    std::int64_t x_begin = 0;
    std::int64_t x_end = 0;
    Lanes start{};

    bool operator==(const WalkedRow& other) const {
        return y == other.y && x_begin == other.x_begin && x_end == other.x_end &&
               std::bit_cast<std::array<std::uint32_t, 4>>(start) ==
                   std::bit_cast<std::array<std::uint32_t, 4>>(other.start);
    }
};

std::vector<WalkedRow> walked_rows(const EdgeSetup& setup, const AttributePlane& plane) {
    std::vector<WalkedRow> rows;
    walk_rows(
        setup, std::array<AttributePlane, 1>{plane},
        [&](std::int64_t y, std::int64_t x_begin, std::int64_t x_end, const auto& starts) {
            rows.push_back({y, x_begin, x_end, starts[0]});
        });
    return rows;
}

// The covered runs found the plain way: every row divides its edge values, advanced one y step at a time,
// and the plane's start is worked out lane by lane from its row value, advanced one f32 y step per row.
std::vector<WalkedRow> divided_rows(const EdgeSetup& setup, const AttributePlane& plane) {
    std::array<std::int64_t, 3> values;
    std::array<std::int64_t, 3> x_steps;
    std::array<std::uint64_t, 3> divisors;
    for (int k = 0; k < 3; ++k) {
        const EdgeFunction& edge = setup.edges.functions[k];
        values[k] = edge.value + setup.edges.biases[k];
        x_steps[k] = edge.x_step;
        const auto step = static_cast<std::uint64_t>(edge.x_step);
        divisors[k] = edge.x_step == 0 ? 1 : edge.x_step < 0 ? std::uint64_t{0} - step : step;
    }
    std::vector<WalkedRow> rows;
    Lanes row_value = plane.value;
    for (std::int64_t y = setup.ys; y < setup.ye; ++y) {
        if (const std::optional<Span> span = row_span(values, x_steps, divisors, setup.xe - setup.xs)) {
            Lanes start;
            for (int l = 0; l < 4; ++l) start[l] = row_value[l] + static_cast<float>(span->first) * plane.x_step[l];
            rows.push_back({y, setup.xs + span->first, setup.xs + span->end, start});
        }
        for (int k = 0; k < 3; ++k) values[k] += setup.edges.functions[k].y_step;
        for (int l = 0; l < 4; ++l) row_value[l] += plane.y_step[l];
    }
    return rows;
}

std::string describe_row(const WalkedRow& row) {
    char text[160];
    std::snprintf(text, sizeof text, "row %lld: %lld to %lld, start %a %a %a %a", static_cast<long long>(row.y),
                  static_cast<long long>(row.x_begin), static_cast<long long>(row.x_end), row.start[0], row.start[1],
                  row.start[2], row.start[3]);
    return text;
}

// The first row where two walks differ, or an empty text.
std::string first_row_difference(const std::vector<WalkedRow>& walked, const std::vector<WalkedRow>& expected) {
    for (std::size_t i = 0; i < std::min(walked.size(), expected.size()); ++i) {
        if (!(walked[i] == expected[i])) return describe_row(walked[i]) + ", expected " + describe_row(expected[i]);
    }
    if (walked.size() == expected.size()) return {};
    return std::to_string(walked.size()) + " rows, expected " + std::to_string(expected.size());
}

std::string describe_triangle(const std::array<Vec2, 3>& t, const PixelRect& clip, EdgePrecision precision) {
    char text[320];
    std::snprintf(text, sizeof text, "%s triangle (%a, %a) (%a, %a) (%a, %a), clip %llu %llu %llu %llu",
                  precision == EdgePrecision::Fine ? "Fine" : "Coarse", t[0].x, t[0].y, t[1].x, t[1].y, t[2].x,
                  t[2].y, static_cast<unsigned long long>(clip.x0), static_cast<unsigned long long>(clip.y0),
                  static_cast<unsigned long long>(clip.x1), static_cast<unsigned long long>(clip.y1));
    return text;
}

struct TriangleCase {
    const char* what;
    std::array<Vec2, 3> positions;
    PixelRect clip;
};

// Shapes where a walk that keeps quotients can slip: exact ties on edges, rows with nothing covered,
// edges without x step, steep and shallow slopes, and coordinates far beyond the 64-bit fast set-up.
const TriangleCase awkward_triangles[] = {
    {"within one sub-pixel cell", {{{10.1f, 10.1f}, {10.3f, 10.1f}, {10.2f, 10.35f}}}, {0, 0, 64, 64}},
    {"negative corners cut by the clip", {{{-5.5f, -3.0f}, {20.0f, -1.0f}, {3.0f, 40.0f}}}, {0, 0, 64, 64}},
    {"flat top", {{{0.0f, 0.0f}, {30.0f, 0.0f}, {15.0f, 20.0f}}}, {0, 0, 64, 64}},
    {"flat bottom", {{{15.0f, 0.0f}, {30.0f, 20.0f}, {0.0f, 20.0f}}}, {0, 0, 64, 64}},
    {"flat top on pixel centres", {{{0.5f, 2.5f}, {30.5f, 2.5f}, {15.5f, 40.5f}}}, {0, 0, 64, 64}},
    {"vertical sliver with empty rows", {{{10.0f, 0.0f}, {10.8f, 30.0f}, {10.0f, 60.0f}}}, {0, 0, 64, 64}},
    {"one column, its centres on the left edge", {{{10.5f, 0.0f}, {10.9f, 30.0f}, {10.5f, 60.0f}}}, {0, 0, 64, 64}},
    {"one column, its centres on the right edge", {{{10.5f, 0.0f}, {10.5f, 60.0f}, {10.1f, 30.0f}}}, {0, 0, 64, 64}},
    {"one column, one row", {{{3.2f, 4.1f}, {3.8f, 4.3f}, {3.4f, 4.9f}}}, {0, 0, 64, 64}},
    {"two columns crossed by a slanted edge", {{{20.2f, 0.0f}, {21.9f, 1.0f}, {20.2f, 45.0f}}}, {0, 0, 64, 64}},
    {"two columns, only the second covered on some rows",
     {{{21.4f, 0.3f}, {21.9f, 40.0f}, {20.6f, 40.0f}}},
     {0, 0, 64, 64}},
    {"two columns at the clip's right end", {{{62.2f, 0.0f}, {70.0f, 9.0f}, {62.2f, 20.0f}}}, {0, 0, 64, 64}},
    {"three columns, the first left of every vertex",
     {{{20.2f, 0.3f}, {22.4f, 30.0f}, {20.2f, 45.0f}}},
     {0, 0, 64, 64}},
    {"three columns, a vertex on the first one's centres",
     {{{19.5f, 0.5f}, {21.9f, 30.0f}, {19.5f, 45.0f}}},
     {0, 0, 64, 64}},
    {"three columns, the first cut off by the clip",
     {{{20.2f, 0.3f}, {22.4f, 30.0f}, {20.2f, 45.0f}}},
     {20, 0, 64, 64}},
    {"one column left of every vertex", {{{10.6f, 0.0f}, {10.9f, 30.0f}, {10.6f, 60.0f}}}, {0, 0, 64, 64}},
    {"the first row cut off by the clip", {{{4.0f, 3.7f}, {30.0f, 9.0f}, {6.0f, 30.0f}}}, {0, 4, 64, 64}},
    {"steep edges", {{{20.0f, 0.0f}, {21.0f, 63.0f}, {19.0f, 63.0f}}}, {0, 0, 64, 64}},
    {"shallow edges", {{{0.0f, 30.0f}, {63.0f, 31.0f}, {0.0f, 32.0f}}}, {0, 0, 64, 64}},
    {"diagonal through centres", {{{0.5f, 0.5f}, {40.5f, 40.5f}, {0.5f, 40.5f}}}, {0, 0, 64, 64}},
    {"corners a million pixels away",
     {{{-1.5e6f, -1.0e6f}, {1.5e6f, 20.0f}, {30.0f, 1.5e6f}}},
     {0, 0, 64, 64}},
    {"thin and far", {{{-2.0e6f, 10.0f}, {2.0e6f, 10.5f}, {-2.0e6f, 11.0f}}}, {0, 0, 64, 64}},
    {"corners near 2^40 pixels", {{{-1.0e12f, 5.0f}, {1.0e12f, 6.0f}, {3.0f, 7.0f}}}, {0, 0, 64, 64}},
    {"a box far from the origin",
     {{{4.0e5f, 4.0e5f}, {4.0e5f + 40.0f, 4.0e5f + 3.0f}, {4.0e5f + 7.0f, 4.0e5f + 50.0f}}},
     {399990, 399990, 400070, 400070}},
};

// Awkward and random triangles of both precisions, each with its set-up and a random attribute plane.
template <typename Check>
void for_each_present_triangle(Check&& check) {
    std::mt19937 random(testing::test_seed(0x5eed0051u));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto check_triangle = [&](const std::array<Vec2, 3>& positions, const PixelRect& clip,
                                    EdgePrecision precision) {
        const std::optional<EdgeSetup> setup = testing::setup_at(precision, positions, clip);
        if (!setup) return false;
        std::array<Lanes, 3> attribute;
        for (Lanes& lanes : attribute) {
            for (float& v : lanes) v = unit(random);
        }
        check(*setup, setup_planes(setup->edges.functions, attribute, setup->r),
              describe_triangle(positions, clip, precision), random);
        return true;
    };
    for (EdgePrecision precision : walk_precisions) {
        for (const TriangleCase& c : awkward_triangles) {
            EXPECT_TRUE(check_triangle(c.positions, c.clip, precision)) << c.what << " draws nothing";
        }
        testing::TriangleGenerator generator(testing::test_seed(0x5eed0052u));
        for (int i = 0; i < 20000 / testing::heavy_test_divisor; ++i) {
            const auto c = generator.next(precision);
            check_triangle(c.positions, c.clip, precision);
        }
    }
}

TEST(RowWalk, RunsAndStartsEqualThePlainFormulation) {
    for_each_present_triangle([](const EdgeSetup& setup, const AttributePlane& plane, const std::string& what,
                                 std::mt19937&) {
        ASSERT_EQ(first_row_difference(walked_rows(setup, plane), divided_rows(setup, plane)), "") << what;
    });
}

// The plane of an attribute, lane by lane: weights w0 = f32(e0) × r, w1 = f32(e1) × r, w2 = (1 - w0) - w1
// at the first pixel and one step across and down, each interpolated as (w0 a0 + w1 a1) + w2 a2.
AttributePlane plain_plane(const EdgeSetup& setup, const std::array<Lanes, 3>& a) {
    const EdgeFunction& e0 = setup.edges.functions[0];
    const EdgeFunction& e1 = setup.edges.functions[1];
    const auto at = [&](std::int64_t v0, std::int64_t v1) {
        const float w0 = static_cast<float>(v0) * setup.r;
        const float w1 = static_cast<float>(v1) * setup.r;
        const float w2 = (1.0f - w0) - w1;
        Lanes out;
        for (int l = 0; l < 4; ++l) out[l] = (w0 * a[0][l] + w1 * a[1][l]) + w2 * a[2][l];
        return out;
    };
    const Lanes value = at(e0.value, e1.value);
    const Lanes next_x = at(e0.value + e0.x_step, e1.value + e1.x_step);
    const Lanes next_y = at(e0.value + e0.y_step, e1.value + e1.y_step);
    AttributePlane plane{value, {}, {}};
    for (int l = 0; l < 4; ++l) {
        plane.x_step[l] = next_x[l] - value[l];
        plane.y_step[l] = next_y[l] - value[l];
    }
    return plane;
}

TEST(SetupPlanes, EqualLaneByLaneArithmetic) {
    for_each_present_triangle([](const EdgeSetup& setup, const AttributePlane&, const std::string& what,
                                 std::mt19937& random) {
        // Wide lane values, negative ones and zeros too, where a different order of operations would round
        // differently.
        std::uniform_real_distribution<float> value(-1.0e3f, 1.0e3f);
        std::array<Lanes, 3> attribute;
        for (Lanes& lanes : attribute) {
            for (float& v : lanes) v = value(random);
        }
        attribute[2][3] = 0.0f;
        const AttributePlane plane = setup_planes(setup.edges.functions, attribute, setup.r);
        const AttributePlane plain = plain_plane(setup, attribute);
        using Bits = std::array<std::uint32_t, 12>;
        ASSERT_EQ(std::bit_cast<Bits>(plane), std::bit_cast<Bits>(plain)) << what;
    });
}

// The fast set-up must give the numbers of the checked one, on both sides of its coordinate limit.
TEST(SetupTriangle, SmallTrianglesGetTheCheckedEdges) {
    std::mt19937 random(testing::test_seed(0x5eed0053u));
    for (EdgePrecision precision : walk_precisions) {
        const std::int64_t pixel_size = std::int64_t{1} << subpixel_bits(precision);
        // 2^28 fixed-point units, the limit of the fast set-up, in pixels.
        const float limit = std::ldexp(1.0f, 28 - subpixel_bits(precision));
        const float cell = 1.0f / static_cast<float>(pixel_size);
        const float reaches[] = {limit, limit + cell, limit - cell, 64.0f};
        int compared = 0;
        for (int i = 0; i < 4000; ++i) {
            const float reach = reaches[i % 4];
            std::uniform_real_distribution<float> coordinate(-reach, reach);
            std::array<Vec2, 3> positions;
            for (Vec2& p : positions) p = {coordinate(random), coordinate(random)};
            // Corners exactly on the limit, where the fast set-up still applies, or just past it.
            if (i % 3 == 0) positions[random() % 3].x = (random() % 2 ? reach : -reach);
            if (i % 5 == 0) positions[random() % 3].y = (random() % 2 ? reach : -reach);
            const PixelRect clip{0, 0, 64, 64};
            const std::optional<EdgeSetup> setup = testing::setup_at(precision, positions, clip);
            if (!setup) continue;
            std::array<FixedPoint, 3> vertices;
            for (int k = 0; k < 3; ++k) {
                vertices[k] = {static_cast<std::int64_t>(static_cast<double>(positions[k].x) * pixel_size),
                               static_cast<std::int64_t>(static_cast<double>(positions[k].y) * pixel_size)};
            }
            const std::optional<TriangleEdges> checked =
                setup_edges(vertices, setup->xs * pixel_size + pixel_size / 2,
                            setup->ys * pixel_size + pixel_size / 2, pixel_size, setup->xe - setup->xs,
                            setup->ye - setup->ys);
            ASSERT_TRUE(checked) << describe_triangle(positions, clip, precision);
            for (int k = 0; k < 3; ++k) {
                const EdgeFunction& fast = setup->edges.functions[k];
                const EdgeFunction& slow = checked->functions[k];
                ASSERT_EQ(fast.value, slow.value) << describe_triangle(positions, clip, precision);
                ASSERT_EQ(fast.x_step, slow.x_step) << describe_triangle(positions, clip, precision);
                ASSERT_EQ(fast.y_step, slow.y_step) << describe_triangle(positions, clip, precision);
            }
            ASSERT_EQ(setup->edges.biases, checked->biases) << describe_triangle(positions, clip, precision);
            ++compared;
        }
        EXPECT_GT(compared, 500);
    }
}

// n = q × m + r with 0 <= r < m, checked in 128 bits.
void expect_floor_division(std::int64_t n, std::uint64_t m) {
    const FloorQuotient q = floor_divide(n, m);
    EXPECT_LT(q.remainder, m) << n << " / " << m;
    EXPECT_EQ(static_cast<__int128>(q.quotient) * static_cast<__int128>(m) + q.remainder, n) << n << " / " << m;
}

TEST(FloorDivide, MatchesRoundingTowardsMinusInfinity) {
    const std::uint64_t top = std::uint64_t{1} << 63;
    const std::int64_t exact = std::int64_t{1} << 52;  // the last integers a double holds exactly
    const std::int64_t numerators[] = {0,           1,          -1,        2,          -2,        5,
                                       -5,          6,          -6,        655359,     -655359,   655360,
                                       -655360,     exact - 1,  -exact + 1, exact,     -exact,    exact + 1,
                                       highest_i64, lowest_i64, lowest_i64 + 1, highest_i64 - 1};
    const std::uint64_t divisors[] = {1,         2,         3,         7,         256,     655360, 6553600,
                                      (std::uint64_t{1} << 40) + 1, (1ull << 52) - 1, 1ull << 52, top - 1, top};
    for (const std::int64_t n : numerators) {
        for (const std::uint64_t m : divisors) expect_floor_division(n, m);
    }
    // Numerators next to multiples, where a quotient one off shows.
    std::mt19937_64 random(testing::test_seed(0x5eed0054u));
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t m = 1 + (random() >> (12 + random() % 52));
        const auto limit = static_cast<std::int64_t>(static_cast<std::uint64_t>(exact) / m);
        const std::int64_t q = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(2 * limit + 1)) - limit;
        for (std::int64_t offset = -1; offset <= 1; ++offset) {
            expect_floor_division(q * static_cast<std::int64_t>(m) + offset, m);
        }
    }
}

}  // namespace
}  // namespace veltrane::raster
