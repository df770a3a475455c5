#include "engine/analysis/peak_histogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace veltrane {
namespace {

TEST(PeakHistogram, CountsEachFiniteLevelInItsNearestHalfDecibelCounter) {
    struct Case {
        double level_db;
        int counter;
    };
    const Case cases[] = {
        {-120.0, 0},   {-130.0, 0},     {45.0, 320},    {40.0, 320},    {0.0, 240},
        {-10.0, 220},  {-10.2, 220},    {-10.25, 220},  // -10.25 dB is 219.5: halves round away from zero
        {-119.75, 1},  {-0.26, 239},    {-1e300, 0},    {1e300, 320},
    };
    for (const Case& c : cases) {
        PeakHistogram histogram;
        add_peak_to_histogram(histogram, c.level_db);
        PeakHistogram expected;
        expected.counters[static_cast<size_t>(c.counter)] = 1;
        EXPECT_EQ(histogram.counters, expected.counters) << c.level_db << " dB";
    }
}

TEST(PeakHistogram, IgnoresLevelsThatAreNotFinite) {
    PeakHistogram histogram;
    add_peak_to_histogram(histogram, std::numeric_limits<double>::quiet_NaN());
    add_peak_to_histogram(histogram, std::numeric_limits<double>::infinity());
    add_peak_to_histogram(histogram, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(histogram.counters, PeakHistogram{}.counters);
}

PeakHistogram blocks_at(double level_db, int count) {
    PeakHistogram histogram;
    for (int i = 0; i < count; ++i) add_peak_to_histogram(histogram, level_db);
    return histogram;
}

TEST(TypicalPeak, NeedsTwentyBlocksAboveTheGateAndAFiniteLoudness) {
    const PeakHistogram twenty = blocks_at(-10.0, 20);
    struct Case {
        const char* what;
        PeakHistogram histogram;
        double loudness, fallback, expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"19 blocks", blocks_at(-10.0, 19), -14.0, -1.0, -1.0},
        {"20 blocks, higher fallback", twenty, -14.0, -1.0, -10.0},
        {"20 blocks, lower fallback", twenty, -14.0, -12.0, -12.0},
        {"NaN loudness", twenty, nan, -1.0, -1.0},
        {"infinite loudness", twenty, std::numeric_limits<double>::infinity(), -1.0, -1.0},
        // Blocks 18 dB or more below the loudness fall under the gate.
        {"all below the gate", twenty, 9.0, -1.0, -1.0},
        // The gate never lies below -70 dB, even for very quiet material.
        {"gate floored at -70", blocks_at(-75.0, 40), -80.0, -1.0, -1.0},
    };
    for (const Case& c : cases) EXPECT_EQ(typical_peak(c.histogram, c.loudness, c.fallback), c.expected) << c.what;
}

TEST(TypicalPeak, IsTheLevelOnlyTheLoudestFivePercentExceed) {
    // 100 blocks near the loudness: 94 at -12 dB, 5 at -6 dB and 1 at -3 dB. Five are allowed above the
    // answer (100 / 20), so the sixth loudest block's level is the answer.
    PeakHistogram histogram = blocks_at(-12.0, 94);
    for (int i = 0; i < 5; ++i) add_peak_to_histogram(histogram, -6.0);
    add_peak_to_histogram(histogram, -3.0);
    // Blocks far below the gate do not count towards the 5 %.
    for (int i = 0; i < 1000; ++i) add_peak_to_histogram(histogram, -60.0);
    EXPECT_EQ(typical_peak(histogram, -14.0, 0.0), -6.0);

    // With 140 more blocks at -12 dB the share grows to 240 / 20 = 12, more than the 6 blocks above -12 dB.
    for (int i = 0; i < 140; ++i) add_peak_to_histogram(histogram, -12.0);
    EXPECT_EQ(typical_peak(histogram, -14.0, 0.0), -12.0);
    // The answer never exceeds the fallback (the true peak).
    EXPECT_EQ(typical_peak(histogram, -14.0, -20.0), -20.0);
}

}  // namespace
}  // namespace veltrane
