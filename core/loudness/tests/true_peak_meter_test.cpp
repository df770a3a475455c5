#include "core/loudness/true_peak_meter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <string>

namespace veltrane {
namespace {

// Largest reading over a sine of `frames` samples, flushed with 24 zeros. The sine fades in and out over
// 480 samples: cutting it off at a non-zero sample would be a step whose band-limited overshoot rises
// above the sine's own crest.
float sine_true_peak(double amplitude, double cycles_per_sample, double phase, int frames) {
    constexpr int fade = 480;
    TruePeakMeter meter = create_true_peak_meter();
    float peak = 0.0f;
    for (int n = 0; n < frames; ++n) {
        const int edge = std::min(n, frames - 1 - n);
        const double envelope = edge >= fade ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * edge / fade);
        const double x = envelope * amplitude * std::sin(2.0 * std::numbers::pi * cycles_per_sample * n + phase);
        peak = std::max(peak, push_true_peak_sample(meter, static_cast<float>(x)));
    }
    for (int i = 0; i < 24; ++i) peak = std::max(peak, push_true_peak_sample(meter, 0.0f));
    return peak;
}

// EBU Tech 3341 true-peak cases 15–19 as 48 kHz sines; the crest lies on a sample (15) or halfway between
// two samples (16–19). Each must read within +0.2/−0.4 dB of its true peak.
TEST(TruePeakMeter, EbuTech3341Cases15To19) {
    constexpr double half = 0.5;  // −6.02 dBFS
    const struct {
        std::string name;
        double amplitude, cycles_per_sample, phase, expected_dbtp;
    } cases[] = {
        {"15: fs/4, crest on a sample", half, 0.25, 0.0, -6.0},
        {"16: fs/4, crest between samples", half, 0.25, std::numbers::pi / 4, -6.0},
        {"17: fs/6, crest between samples", half, 1.0 / 6, std::numbers::pi / 2 - std::numbers::pi / 6, -6.0},
        {"18: fs/8, crest between samples", half, 1.0 / 8, std::numbers::pi / 2 - std::numbers::pi / 8, -6.0},
        {"19: fs/4, samples at full scale", std::sqrt(2.0), 0.25, std::numbers::pi / 4, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float dbtp = level_to_db(sine_true_peak(c.amplitude, c.cycles_per_sample, c.phase, 48000));
        EXPECT_LE(dbtp, c.expected_dbtp + 0.2);
        EXPECT_GE(dbtp, c.expected_dbtp - 0.4);
    }
}

TEST(TruePeakMeter, ImpulseReadsFullScaleWhenItReachesTheCentre) {
    TruePeakMeter meter = create_true_peak_meter();
    float reading = push_true_peak_sample(meter, 1.0f);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_LT(reading, 0.999f) << "push " << i;
        reading = push_true_peak_sample(meter, 0.0f);
    }
    EXPECT_NEAR(reading, 1.0f, 1e-6f);
}

TEST(TruePeakMeter, QuarterRateSineAt45DegreesReadsItsCrest) {
    TruePeakMeter meter = create_true_peak_meter();
    float peak = 0.0f;
    for (int n = 0; n < 200; ++n) {
        const float x = (n % 4 < 2) ? 0.70710678f : -0.70710678f;  // sin(π/2·n + π/4)
        peak = std::max(peak, push_true_peak_sample(meter, x));
    }
    EXPECT_NEAR(peak, 1.0f, 0.02f);
}

TEST(TruePeakMeter, ConstantReadsItselfOnceTheWindowIsFull) {
    for (float constant : {0.25f, -0.8f, 1.0f}) {
        SCOPED_TRACE(constant);
        TruePeakMeter meter = create_true_peak_meter();
        for (int i = 0; i < 24; ++i) push_true_peak_sample(meter, constant);
        for (int i = 0; i < 30; ++i) EXPECT_NEAR(push_true_peak_sample(meter, constant), std::fabs(constant), 1e-6f);
    }
}

TEST(TruePeakMeter, ClearingEmptiesTheWindow) {
    TruePeakMeter meter = create_true_peak_meter();
    for (int i = 0; i < 30; ++i) push_true_peak_sample(meter, 0.9f);
    clear_true_peak_meter(meter);
    EXPECT_EQ(push_true_peak_sample(meter, 0.0f), 0.0f);
}

// The hold measures in batches; read at any frame, after any number of frames into a batch and across
// clears, it must equal the running maximum of the two channels' own meters, bit for bit.
TEST(TruePeakHold, HoldsTheLargestReadingOfEitherMeterAtEveryFrame) {
    TruePeakHold hold = create_true_peak_hold();
    TruePeakMeter left = create_true_peak_meter();
    TruePeakMeter right = create_true_peak_meter();
    float expected = 0.0f;
    uint32_t state = 31;
    for (int n = 0; n < 3000; ++n) {
        if (n == 1500 || n == 2007) {  // in step with a batch, then not
            clear_true_peak_hold(hold);
            clear_true_peak_meter(left);
            clear_true_peak_meter(right);
            expected = 0.0f;
        }
        state = state * 1664525u + 1013904223u;
        // Quiet noise on the left with a loud stretch; right silent but for short bursts.
        const float level = n % 700 < 600 ? 0.3f : 1.0f;
        const float x_left = level * static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
        const float x_right = n % 40 < 3 ? 0.97f : 0.0f;
        push_true_peak_hold(hold, x_left, x_right);
        expected = std::max({expected, push_true_peak_sample(left, x_left), push_true_peak_sample(right, x_right)});
        ASSERT_EQ(std::bit_cast<uint32_t>(held_true_peak(hold)), std::bit_cast<uint32_t>(expected)) << n;
    }
}

TEST(LevelToDb, FloorsAtMinus120) {
    EXPECT_FLOAT_EQ(level_to_db(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(level_to_db(0.0f), -120.0f);
    EXPECT_FLOAT_EQ(level_to_db(std::nanf("")), -120.0f);
    EXPECT_NEAR(level_to_db(0.5f), -6.0206f, 1e-4f);
}

}  // namespace
}  // namespace veltrane
