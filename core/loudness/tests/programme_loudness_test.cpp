/*
 * Drives the programme meter with tones, silence and broken samples, and checks when each reading
 * appears and what it then says. Tests that count blocks use feed_blocks, which takes the block
 * length from the meter itself; the others play signals lasting a given number of seconds. Minus
 * infinity stands for no reading throughout, so several tests check for finiteness as well as for
 * a value.
 */
#include "core/loudness/programme_loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/loudness/tests/loudness_oracle.h"
#include "core/loudness/tests/test_signals.h"

namespace veltrane {
namespace {

constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();

// Completes exactly this many blocks only if the meter stands at a block boundary. With the same
// tone in both channels the loudness equals the peak level: amplitude 0.1 reads -20.
void feed_blocks(ProgrammeLoudness& meter, int blocks, float amplitude) {
    // 1 kHz in both channels; the phase restarts per block, which no reading here depends on.
    for (int b = 0; b < blocks; ++b) {
        for (uint32_t i = 0; i < meter.block_length; ++i) {
            const float x = amplitude * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 1000.0 * i / meter.rate));
            add_loudness_frame(meter, x, x);
        }
    }
}

// 11025 / 10 = 1102.5 rounds up to 1103. A rate out of range is clamped first, so 100 becomes 8000
// and gives blocks of 800.
TEST(ProgrammeLoudness, BlockLengthIsATenthOfTheRateRounded) {
    const struct {
        uint32_t rate, rate_used, block_length;
    } cases[] = {{44100, 44100, 4410}, {8000, 8000, 800}, {22050, 22050, 2205}, {48000, 48000, 4800},
                 {11025, 11025, 1103}, {100, 8000, 800}, {1000000, 768000, 76800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const ProgrammeLoudness meter = create_programme_loudness(c.rate);
        EXPECT_EQ(meter.rate, c.rate_used);
        EXPECT_EQ(meter.block_length, c.block_length);
    }
}

TEST(ProgrammeLoudness, ReadingsAppearAfterFourAndThirtyBlocks) {
    ProgrammeLoudness meter = create_programme_loudness(48000);
    feed_blocks(meter, 3, 0.1f);
    EXPECT_EQ(meter.momentary, kMinusInfinity);
    EXPECT_EQ(meter.integrated, kMinusInfinity);
    feed_blocks(meter, 1, 0.1f);
    EXPECT_NEAR(meter.momentary, -20.0, 0.1);
    EXPECT_NEAR(meter.integrated, -20.0, 0.1);
    // This makes 3 + 1 + 25 = 29 blocks, one short of the 3 s window; the next block completes it.
    feed_blocks(meter, 25, 0.1f);
    EXPECT_EQ(meter.short_term, kMinusInfinity);
    feed_blocks(meter, 1, 0.1f);
    EXPECT_NEAR(meter.short_term, -20.0, 0.1);
}

TEST(ProgrammeLoudness, DigitalSilenceReadsMinusInfinityForEver) {
    ProgrammeLoudness meter = create_programme_loudness(44100);
    for (int i = 0; i < 44100 * 10; ++i) add_loudness_frame(meter, 0.0f, 0.0f);
    // Ten seconds are 100 blocks, so the fill count must stop at its limit rather than keep
    // counting.
    EXPECT_EQ(meter.blocks_filled, kLoudnessRecentBlocks);
    EXPECT_EQ(meter.momentary, kMinusInfinity);
    EXPECT_EQ(meter.short_term, kMinusInfinity);
    EXPECT_EQ(meter.integrated, kMinusInfinity);
}

TEST(ProgrammeLoudness, NonFiniteSamplesCountAsSilence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> programme = test::stereo_sine(48000, 1000.0, {{-20.0, 2.0}});
    std::vector<float> zeroed = programme;
    // The step is odd, so the hits alternate between channels: index 1000 puts NaN in the left,
    // 1997 puts minus infinity in the right.
    for (size_t i = 1000; i < programme.size(); i += 997) {
        programme[i] = (i % 2 == 0) ? nan : -inf;
        zeroed[i] = 0.0f;
    }
    ProgrammeLoudness a = create_programme_loudness(48000);
    ProgrammeLoudness b = create_programme_loudness(48000);
    test::feed(a, programme);
    test::feed(b, zeroed);
    // Equality alone would also pass if both meters read minus infinity.
    EXPECT_TRUE(std::isfinite(a.integrated));
    EXPECT_EQ(a.momentary, b.momentary);
    EXPECT_EQ(a.short_term, b.short_term);
    EXPECT_EQ(a.integrated, b.integrated);
}

TEST(ProgrammeLoudness, AbsoluteGateAtMinus70) {
    const struct {
        double peak_dbfs;
        bool counted;
    } cases[] = {{-70.2, false}, {-69.8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peak_dbfs);
        ProgrammeLoudness meter = create_programme_loudness(48000);
        test::feed(meter, test::stereo_sine(48000, 1000.0, {{c.peak_dbfs, 3.0}}));
        // The momentary reading is not gated, so it shows -70.2 even where the integrated one has
        // nothing to count.
        EXPECT_NEAR(meter.momentary, c.peak_dbfs, 0.05);
        EXPECT_EQ(std::isfinite(meter.integrated), c.counted);
    }
}

// The ungated mean of the two halves is about -26, so the relative gate sits near -36 and drops
// the -43 half. Without that gate the reading would miss -23 by 3.
TEST(ProgrammeLoudness, QuietFirstHalfFallsBelowTheRelativeGate) {
    ProgrammeLoudness meter = create_programme_loudness(48000);
    test::feed(meter, test::stereo_sine(48000, 1000.0, {{-43.0, 10.0}, {-23.0, 10.0}}));
    EXPECT_NEAR(meter.integrated, -23.0, 0.1);
}

TEST(ProgrammeLoudness, ResetForgetsEverything) {
    ProgrammeLoudness meter = create_programme_loudness(48000);
    feed_blocks(meter, 40, 0.5f);
    ASSERT_TRUE(std::isfinite(meter.short_term));
    reset_programme_loudness(meter);
    EXPECT_EQ(meter.momentary, kMinusInfinity);
    EXPECT_EQ(meter.short_term, kMinusInfinity);
    EXPECT_EQ(meter.integrated, kMinusInfinity);

    // Three blocks are one too few for a reading, so any block surviving the reset would show
    // here.
    feed_blocks(meter, 3, 0.01f);
    EXPECT_EQ(meter.momentary, kMinusInfinity);
    EXPECT_EQ(meter.integrated, kMinusInfinity);
    // Only what came after the reset counts: the loud past would otherwise gate this out.
    feed_blocks(meter, 30, 0.01f);
    EXPECT_NEAR(meter.integrated, -40.0, 0.1);
    // The 3 + 30 blocks since the reset fill the short-term window with quiet blocks only.
    EXPECT_NEAR(meter.short_term, -40.0, 0.1);
}

}  // namespace
}  // namespace veltrane
