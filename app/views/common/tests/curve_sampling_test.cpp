// The plot scale's mappings and the sampling routines against the rules they implement, written out here
// in double precision.
#include "app/views/common/curve_sampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "base/test_support/allocation_counter.h"
#include "base/test_support/non_finite.h"
#include "base/tests/expect_check_failure.h"
#include "core/mixbus/patch.h"

namespace veltrane {
namespace {

using veltrane::test_support::kNaN;

using Grid = std::array<float, kGridPoints>;

Grid flat(float value) {
    Grid grid;
    grid.fill(value);
    return grid;
}

// A plot wide enough that no level used here is clamped.
PlotScale wide_scale(float width) { return {10.0f, 20.0f, 10.0f + width, 220.0f, 20.0f, -140.0f, false}; }

// The level a y stands for on a scale whose levels are not clamped.
double level_of(const PlotScale& s, float y) {
    // Inverts level_to_y. On wide_scale the levels run from −140 at y 220 to 20 at y 20, so y 120
    // is halfway and gives −140 + 0.5 · 160 = −60 dB.
    return s.bottom_level + (s.bottom - y) / (s.bottom - s.top) * (s.top_level - s.bottom_level);
}

// The kernel-smoothed value s(k) of the rule, weighted in power, indices clamped.
double smoothed_reference(const Grid& v, int k) {
    // Averaging happens on powers, not on decibels. The weights add up to 1, and at an end the
    // clamped neighbour is the end value itself, so index 0 counts for 0.22 + 0.56 = 0.78 of its
    // own result.
    auto power = [&](int i) { return std::pow(10.0, v[static_cast<size_t>(std::clamp(i, 0, 240))] / 10.0); };
    k = std::clamp(k, 0, 240);
    return 10.0 * std::log10(0.22 * power(k - 1) + 0.56 * power(k) + 0.22 * power(k + 1));
}

// The 240 grid steps span the three decades from 20 Hz to 20 kHz, 80 steps to a decade. 2000 Hz is
// thus index 160, and on this 600 point wide plot x is 100 + 600 · 160/240 = 500.
TEST(PlotScale, MapsFrequenciesLevelsAndToneGains) {
    const PlotScale s{100.0f, 50.0f, 700.0f, 250.0f, -3.0f, -88.0f, false};
    EXPECT_FLOAT_EQ(grid_frequency(0), 20.0f);
    EXPECT_FLOAT_EQ(grid_frequency(80), 200.0f);
    EXPECT_FLOAT_EQ(grid_frequency(240), 20000.0f);
    EXPECT_FLOAT_EQ(frequency_to_x(s, 20.0f), 100.0f);
    EXPECT_FLOAT_EQ(frequency_to_x(s, 2000.0f), 500.0f);
    EXPECT_FLOAT_EQ(grid_index_to_x(s, 120.0f), 400.0f);
    EXPECT_FLOAT_EQ(level_to_y(s, -3.0f), 50.0f);
    EXPECT_FLOAT_EQ(level_to_y(s, -88.0f), 250.0f);
    EXPECT_FLOAT_EQ(level_to_y(s, 20.0f), 50.0f) << "spectrum levels are clamped into the plot";
    EXPECT_FLOAT_EQ(level_to_y(s, -200.0f), 250.0f);

    // Tone: y = top + height/20 · (T − dB), T = 10, or 3 with the contour flag; never clamped.
    struct Case {
        bool contour;
        float gain;
        float y;
    };
    // The plot is 200 points high, so a decibel of tone gain takes 10 points. A gain of 14 dB
    // gives 50 + 10 · (10 − 14) = 10, above the plot's top edge at 50, and −15 dB gives 300, below
    // its bottom at 250.
    const Case cases[] = {
        {false, 10.0f, 50.0f}, {false, -10.0f, 250.0f}, {false, 0.0f, 150.0f}, {false, 14.0f, 10.0f},
        {true, 3.0f, 50.0f},   {true, -17.0f, 250.0f},  {true, 8.0f, 0.0f},    {false, -15.0f, 300.0f},
    };
    for (const Case& c : cases) {
        PlotScale tone = s;
        tone.contour = c.contour;
        EXPECT_FLOAT_EQ(tone_to_y(tone, c.gain), c.y) << c.gain << " dB, contour " << c.contour;
    }
}

TEST(SmoothedCubic, FollowsTheSmoothedValuesWithoutOvershoot) {
    Grid ramp;
    // A jagged but repeatable shape between −60 and −36 dB, so neighbours differ and a wrong index
    // or weight shows.
    for (size_t i = 0; i < kGridPoints; ++i) ramp[i] = -60.0f + 0.25f * static_cast<float>(i * i % 97);
    for (int i : {0, 1, 57, 239, 240}) {
        EXPECT_NEAR(smoothed_cubic_at(ramp, static_cast<uint32_t>(i), 0.0f), smoothed_reference(ramp, i), 1e-4) << i;
    }
    // A flat array gives exactly its value everywhere.
    const Grid level = flat(-37.3f);
    for (uint32_t i : {0u, 120u, 240u}) {
        for (float x : {0.0f, 0.3f, 0.999f}) EXPECT_EQ(smoothed_cubic_at(level, i, x), -37.3f) << i << " " << x;
    }
    // A step: between two smoothed neighbours the curve stays within them.
    Grid step = flat(-60.0f);
    for (size_t i = 100; i < kGridPoints; ++i) step[i] = -20.0f;
    // These intervals surround the jump between 99 and 100. Smoothing already lifts index 99 from
    // −60 to about −26.6 dB, so the bounds are the smoothed neighbours and not the raw values.
    for (uint32_t i = 95; i < 106; ++i) {
        const float a = smoothed_cubic_at(step, i, 0.0f);
        const float b = smoothed_cubic_at(step, i + 1, 0.0f);
        for (int n = 0; n <= 16; ++n) {
            const float v = smoothed_cubic_at(step, i, static_cast<float>(n) / 16.0f);
            EXPECT_GE(v, std::min(a, b) - 1e-4f) << i << " + " << n << "/16";
            EXPECT_LE(v, std::max(a, b) + 1e-4f) << i << " + " << n << "/16";
        }
    }
}

TEST(SmoothedCubic, ReadsNothingPastTheLastIndex) {
    // NaNs right behind the 241 values would show in any result that read them.
    std::array<float, kGridPoints + 2> guarded;
    guarded.fill(kNaN);
    for (size_t i = 0; i < kGridPoints; ++i) guarded[i] = -30.0f - static_cast<float>(i % 7);
    const GridValues values(guarded.data(), kGridPoints);
    const Grid copy = [&] {
        Grid g;
        std::copy_n(guarded.begin(), kGridPoints, g.begin());
        return g;
    }();
    // Both calls sit at the end of the array, where a routine that did not clamp its neighbours
    // would read index 241.
    EXPECT_NEAR(smoothed_cubic_at(values, 240, 0.0f), smoothed_reference(copy, 240), 1e-4);
    EXPECT_TRUE(std::isfinite(smoothed_cubic_at(values, 239, 0.999f)));
    // A fraction that is not a number counts as 0, but an index above 240 breaks the precondition
    // and fails a check.
    EXPECT_EQ(smoothed_cubic_at(values, 120, kNaN), smoothed_cubic_at(values, 120, 0.0f));
    EXPECT_CHECK_FAILURE(smoothed_cubic_at(values, 241, 0.0f), "grid index above 240");
}

TEST(CurveSampling, PolylineHasTwoToFivePointsPerGridStep) {
    struct Case {
        float width;
        size_t points;
    };
    // There are 240 · k + 1 points, where k is the width divided by 240, rounded up and held to 2
    // … 5. A width of 481 gives k = 3 and 721 points, while 960 still fits k = 4 and 961 needs 5.
    // A NaN width takes the lowest k.
    const Case cases[] = {{0.0f, 481}, {100.0f, 481}, {240.0f, 481}, {300.0f, 481}, {481.0f, 721},
                          {960.0f, 961}, {961.0f, 1201}, {5000.0f, 1201}, {kNaN, 481}};
    Grid ramp;
    for (size_t i = 0; i < kGridPoints; ++i) ramp[i] = -100.0f + 0.3f * static_cast<float>(i);
    for (const Case& c : cases) {
        const PlotScale s = wide_scale(c.width);
        const std::vector<toolkit::Vec2> points = sample_curve_polyline(s, ramp);
        ASSERT_EQ(points.size(), c.points) << "width " << c.width;
        // With a NaN width no x means anything, so only the count is checked.
        if (!std::isfinite(c.width)) continue;
        const int k = static_cast<int>(c.points - 1) / 240;
        EXPECT_FLOAT_EQ(points.front().x, s.left);
        EXPECT_FLOAT_EQ(points.back().x, s.right);
        // Point j lies in grid step j / k at fraction (j mod k) / k: point 7 with k = 2 is index
        // 3, fraction 0.5. The last point becomes index 240 with fraction 0.
        for (size_t j : {size_t{0}, size_t{7}, points.size() / 2, points.size() - 1}) {
            const float value = smoothed_cubic_at(ramp, static_cast<uint32_t>(j / k),
                                                  static_cast<float>(j % k) / static_cast<float>(k));
            EXPECT_NEAR(level_of(s, points[j].y), value, 1e-3) << "width " << c.width << ", point " << j;
        }
    }
}

TEST(CurveSampling, ValueUnderThePointerInterpolatesThePolyline) {
    Grid values;
    for (size_t i = 0; i < kGridPoints; ++i) values[i] = -50.0f + 10.0f * std::sin(0.1f * static_cast<float>(i));
    const PlotScale s = wide_scale(300.0f);  // k = 2, 480 segments of 0.625 points
    const std::vector<toolkit::Vec2> line = sample_curve_polyline(s, values);
    const float step = 300.0f / 480.0f;
    for (int j : {0, 33, 250, 479}) {
        const double a = level_of(s, line[static_cast<size_t>(j)].y);
        const double b = level_of(s, line[static_cast<size_t>(j) + 1].y);
        const float x = s.left + step * static_cast<float>(j);
        EXPECT_NEAR(sample_smoothed_curve(s, values, x), a, 1e-3) << j;
        // A quarter of the way along a segment the value must lie on the straight line between its
        // ends, not on the cubic, so the readout agrees with the drawn line.
        EXPECT_NEAR(sample_smoothed_curve(s, values, x + 0.25f * step), a + 0.25 * (b - a), 1e-3) << j;
    }
    const float first = smoothed_cubic_at(values, 0, 0.0f);
    const float last = smoothed_cubic_at(values, 240, 0.0f);
    EXPECT_EQ(sample_smoothed_curve(s, values, s.right), last);
    EXPECT_EQ(sample_smoothed_curve(s, values, s.right + 500.0f), last);
    EXPECT_EQ(sample_smoothed_curve(s, values, s.left - 5.0f), first);
    EXPECT_EQ(sample_smoothed_curve(s, values, kNaN), first);
    PlotScale no_width = s;
    no_width.right = no_width.left;
    // The x is right of the right edge here, yet a plot without a usable width answers with the
    // first value and not the last.
    EXPECT_EQ(sample_smoothed_curve(no_width, values, s.left + 40.0f), first);
    no_width.right = kNaN;
    EXPECT_EQ(sample_smoothed_curve(no_width, values, s.left + 40.0f), first);
}

TEST(CurveSampling, WaterfallRowIsHannSmoothedInPower) {
    const PlotScale s = wide_scale(480.0f);
    // A flat row comes back flat only if the 29 weights add up to the 15 the sum is divided by.
    for (float level : {-90.0f, -3.0f, 12.0f}) {
        const std::vector<toolkit::Vec2> points = waterfall_row_points(s, flat(level));
        ASSERT_EQ(points.size(), 121u);
        for (size_t n = 0; n < points.size(); ++n) {
            EXPECT_FLOAT_EQ(points[n].x, grid_index_to_x(s, static_cast<float>(2 * n))) << n;
            EXPECT_NEAR(level_of(s, points[n].y), level, 1e-3) << level << " dB at point " << n;
        }
    }
    // Values are clamped to −120 … +12 dB before smoothing.
    Grid low = flat(-60.0f);
    Grid clamped_low = low;
    Grid high = low;
    Grid clamped_high = low;
    // Thirty changed bins outlast the window of 29: centred on index 114 it covers 100 to 128, so
    // that output point depends on clamped values alone.
    for (size_t i = 100; i < 130; ++i) {
        low[i] = -200.0f;
        clamped_low[i] = -120.0f;
        high[i] = 40.0f;
        clamped_high[i] = 12.0f;
    }
    EXPECT_EQ(waterfall_row_points(s, low), waterfall_row_points(s, clamped_low));
    EXPECT_EQ(waterfall_row_points(s, high), waterfall_row_points(s, clamped_high));
    // One loud bin spreads by the window: at distance d the level is 10·log10(w(15 − d)·p/15).
    Grid spike = flat(-120.0f);
    spike[120] = 0.0f;
    const std::vector<toolkit::Vec2> points = waterfall_row_points(s, spike);
    for (int d : {0, 4, 10}) {
        // Of the total weight 15, w falls on the spike at power 1 and the rest on the floor at
        // power 1e-12. At d = 0 the weight is 1 and the level 10·log10(1/15), about −11.8 dB; at d
        // = 10 it is 0.25, about −17.8 dB.
        const double w = 0.5 - 0.5 * std::cos((15 - d) * std::numbers::pi / 15.0);
        const double expected = 10.0 * std::log10((w + (15.0 - w) * 1e-12) / 15.0);
        EXPECT_NEAR(level_of(s, points[static_cast<size_t>((120 + d) / 2)].y), expected, 1e-3) << d;
    }
}

TEST(CurveSampling, BellRunsFromItsPeakToTheGaussianTail) {
    struct Case {
        uint32_t n;
        float r;
        bool inverted;
    };
    const Case cases[] = {{24, 0.35f, false}, {24, 0.35f, true}, {9, 1.0f, false}, {2, 0.6f, true}};
    for (const Case& c : cases) {
        const std::vector<toolkit::Vec2> points = bell_curve_points(c.n, c.r, c.inverted, 10.0f, 50.0f, 100.0f, 0.0f);
        ASSERT_EQ(points.size(), c.n);
        // The bell falls from 1 to exp(−2.7/r) at the last point, and 0 … 1 is mapped onto 0.11 …
        // 0.89. With r = 1 the tail is 0.067, so v_end is 0.162 and y is 83.8.
        const double g_end = std::exp(-2.7 / c.r);
        const double v_start = c.inverted ? 0.11 : 0.89;
        const double v_end = 0.11 + 0.78 * (c.inverted ? 1.0 - g_end : g_end);
        EXPECT_FLOAT_EQ(points.front().x, 10.0f);
        EXPECT_FLOAT_EQ(points.back().x, 50.0f);
        EXPECT_NEAR(points.front().y, 100.0 - 100.0 * v_start, 1e-4) << c.r << " " << c.inverted;
        EXPECT_NEAR(points.back().y, 100.0 - 100.0 * v_end, 1e-4) << c.r << " " << c.inverted;
    }
    EXPECT_TRUE(bell_curve_points(0, 0.5f, false, 0, 1, 0, 1).empty());
    const std::vector<toolkit::Vec2> one = bell_curve_points(1, 0.5f, false, 0, 1, 0, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0].y, 0.89f);
}

TEST(CurveSampling, EachRoutineMakesOnlyItsOutputList) {
    const PlotScale s = wide_scale(1200.0f);
    const Grid values = flat(-40.0f);
    const Patch patch = default_patch();
    const std::pair<const char*, std::function<size_t()>> routines[] = {
        {"sample_curve_polyline", [&] { return sample_curve_polyline(s, values).size(); }},
        {"log_frequency_curve", [&] { return log_frequency_curve(s, patch, 48000).size(); }},
        {"waterfall_row_points", [&] { return waterfall_row_points(s, values).size(); }},
        {"bell_curve_points", [&] { return bell_curve_points(31, 0.4f, false, 0, 1, 0, 1).size(); }},
    };
    for (const auto& [name, routine] : routines) {
        test_support::AllocationCounter counter;
        const size_t size = routine();
        // The polyline has 1201 points at this width. One allocation means that the list gets its
        // full size at once; growing it step by step would allocate again.
        EXPECT_EQ(counter.allocations(), 1u) << name;
        EXPECT_GT(size, 0u) << name;
    }
    test_support::AllocationCounter counter;
    EXPECT_EQ(sample_smoothed_curve(s, values, 300.0f), -40.0f);
    EXPECT_EQ(counter.allocations(), 0u);
}

}  // namespace
}  // namespace veltrane
