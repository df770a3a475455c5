// Loudness against the EBU Tech 3341 minimum requirements and against libebur128.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/loudness/programme_loudness.h"
#include "core/loudness/tests/loudness_oracle.h"
#include "core/loudness/tests/test_signals.h"

namespace veltrane {
namespace {

using test::SineSegment;

// One programme of sine segments, each a peak level in dBFS and a length in seconds. The sine is
// the same in both channels: a channel's mean square lies 3.01 dB below its peak and summing two
// channels adds 3.01 dB back, so a 1 kHz tone peaking at -23 dBFS reads -23 LUFS.
struct Tech3341Case {
    std::string name;
    uint32_t rate;
    std::vector<SineSegment> segments;
    bool steady;  // momentary and short-term are also checked at the end
    double expected;
};

TEST(EbuTech3341, Cases1To5) {
    const std::vector<SineSegment> case1{{-23, 20}};
    const std::vector<SineSegment> case3{{-36, 10}, {-23, 60}, {-36, 10}};
    // Case 3 ends in 10 s at -36, so its momentary and short-term readings would no longer show
    // -23; hence steady is false. Its ungated mean is about -24.2, which puts the relative gate
    // near -34.2 and drops the -36 parts. In case 5 both levels pass the gate, and 40 s at -26
    // with 20.1 s at -20 average to -23.0.
    const Tech3341Case cases[] = {
        {"case 1", 48000, case1, true, -23.0},
        {"case 2", 48000, {{-33, 20}}, true, -33.0},
        {"case 3", 48000, case3, false, -23.0},
        {"case 4", 48000, {{-72, 10}, {-36, 10}, {-23, 60}, {-36, 10}, {-72, 10}}, false, -23.0},
        {"case 5", 48000, {{-26, 20}, {-20, 20.1}, {-26, 20}}, false, -23.0},
        {"case 1 at 44.1 kHz", 44100, case1, true, -23.0},
        {"case 3 at 44.1 kHz", 44100, case3, false, -23.0},
    };
    for (const Tech3341Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgrammeLoudness meter = create_programme_loudness(c.rate);
        test::feed(meter, test::stereo_sine(c.rate, 1000.0, c.segments));
        EXPECT_NEAR(meter.integrated, c.expected, 0.1);
        if (c.steady) {
            EXPECT_NEAR(meter.momentary, c.expected, 0.1);
            EXPECT_NEAR(meter.short_term, c.expected, 0.1);
        }
    }
}

// With the right channel silent nothing adds the 3.01 dB back, so a full-scale sine reads its own
// mean square. Five seconds are enough to fill the 3 s short-term window.
TEST(EbuTech3341, FullScale997HzOnOneChannelReadsMinus3Point01) {
    ProgrammeLoudness meter = create_programme_loudness(48000);
    test::feed(meter, test::stereo_sine(48000, 997.0, {{0.0, 5.0}}, /*right_silent=*/true));
    EXPECT_NEAR(meter.momentary, -3.01, 0.02);
    EXPECT_NEAR(meter.short_term, -3.01, 0.02);
    EXPECT_NEAR(meter.integrated, -3.01, 0.02);
}

TEST(LoudnessOracle, IntegratedAgreesWithLibebur128OnGatedNoise) {
    for (uint32_t rate : {44100u, 48000u}) {
        SCOPED_TRACE(rate);
        const std::vector<float> programme = test::noise_programme(rate, 60.0, 1770 + rate);
        const double reference = test::ebur128_integrated(rate, programme);
        // The reference is NaN when libebur128 fails, so this stops the test before a meaningless
        // comparison.
        ASSERT_TRUE(std::isfinite(reference));
        EXPECT_NEAR(test::integrated_of(rate, programme), reference, 0.05);
    }
}

TEST(LoudnessOracle, BlocksAboveTheTopBinAreStillAveragedExactly) {
    // +45 and +50 LUFS both land in the top histogram bin; the integrated value still averages their powers.
    const std::vector<float> programme = test::stereo_sine(48000, 1000.0, {{45.0, 5.0}, {50.0, 5.0}});
    // The powers average (31623 + 100000) / 2 = 65811, about 48.2 LUFS, and a relative gate 10
    // below that keeps both levels.
    const double reference = test::ebur128_integrated(48000, programme);
    ASSERT_TRUE(std::isfinite(reference));
    EXPECT_NEAR(test::integrated_of(48000, programme), reference, 0.05);
}

}  // namespace
}  // namespace veltrane
