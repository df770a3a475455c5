#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "base/check.h"
#include "base/test_support/non_finite.h"
#include "studio_kit/components/analysis/phase_histogram.h"

namespace veltrane::studio_kit {
namespace phase_histogram_test {

using test_support::kInf;
using test_support::kNaN;

constexpr std::array<float, 9> kKernel{0.05f, 0.16f, 0.45f, 0.81f, 1.0f, 0.81f, 0.45f, 0.16f, 0.05f};

// A 440 Hz sine at 48 kHz with the given gains on the left and right channels.
std::vector<StereoPair> sine(float left_gain, float right_gain, size_t frames = 1000) {
    std::vector<StereoPair> out;
    for (size_t k = 0; k < frames; ++k) {
        const float x = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(k) / 48000.0f);
        out.push_back({left_gain * x, right_gain * x});
    }
    return out;
}

PhaseHistogram histogram_of(const std::vector<StereoPair>& frames) {
    return stereo_angle_histogram(frames, frames.size());
}

// The kernel centred on `bin` around the circle of 96 directions, bins 0 and 96 alike.
PhaseHistogram kernel_at(int bin) {
    PhaseHistogram expected{};
    for (int j = 0; j < 9; ++j) expected[static_cast<size_t>(((bin + j - 4) % 96 + 96) % 96)] = kKernel[j];
    expected[96] = expected[0];
    return expected;
}

void expect_histogram_near(const PhaseHistogram& got, const PhaseHistogram& expected) {
    for (size_t i = 0; i < kPhaseBins; ++i) EXPECT_NEAR(got[i], expected[i], 1e-5f) << "bin " << i;
}

TEST(StereoAngle, DirectionsOfFrames) {
    struct Case {
        StereoPair frame;
        std::optional<float> angle;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, 0.0f},   {{-0.5f, -0.5f}, 0.0f},  {{1.0f, 0.0f}, -0.5f},  {{-1.0f, 0.0f}, -0.5f},
        {{0.0f, 1.0f}, 0.5f},   {{1.0f, -1.0f}, -1.0f},  {{-1.0f, 1.0f}, 1.0f},  {{0.0f, 0.0f}, std::nullopt},
        {{1e-7f, 0.0f}, std::nullopt}, {{kNaN, 1.0f}, std::nullopt}, {{1.0f, kInf}, std::nullopt},
        {{3e19f, 3e19f}, std::nullopt},  // energy overflows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame[0] << ", " << c.frame[1]);
        const std::optional<float> angle = stereo_angle(c.frame);
        ASSERT_EQ(angle.has_value(), c.angle.has_value());
        if (angle) {
            EXPECT_NEAR(*angle, *c.angle, 1e-6f);
        }
    }
}

TEST(StereoAngleHistogram, SineFixturesLandOnTheirBinsThroughTheKernel) {
    struct Case {
        const char* name;
        float left;
        float right;
        int bin;
    };
    // The anti-phase sine puts its positive half at bin 0 and its negative half at bin 96; after the wrap
    // both read the kernel's centre.
    const Case cases[] = {{"mono", 1, 1, 48}, {"left", 1, 0, 24}, {"right", 0, 1, 72}, {"anti-phase", 1, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PhaseHistogram got = histogram_of(sine(c.left, c.right));
        expect_histogram_near(got, kernel_at(c.bin));
        EXPECT_EQ(got[0], got[96]);
    }
}

TEST(StereoAngleHistogram, WeightsLimitsAndSilence) {
    // Silence: the total clamps and every bin stays 0.
    EXPECT_EQ(histogram_of(sine(0, 0)), PhaseHistogram{});
    EXPECT_EQ(stereo_angle_histogram({}, 0), PhaseHistogram{});

    // A mono frame of energy 200 counts as 64, next to a left-alone frame of energy 32.
    const PhaseHistogram loud = histogram_of({{10.0f, 10.0f}, {8.0f, 0.0f}});
    EXPECT_NEAR(loud[48], 64.0f / 96.0f, 1e-6f);
    EXPECT_NEAR(loud[24], 32.0f / 96.0f, 1e-6f);

    // Frames from 4,096 on, and past the count, are ignored.
    std::vector<StereoPair> frames = sine(1, 1, 4096);
    frames.push_back({1.0f, 0.0f});
    expect_histogram_near(histogram_of(frames), kernel_at(48));
    expect_histogram_near(stereo_angle_histogram(sine(1, 0), 0), PhaseHistogram{});

    // A frame between bins shares its energy: direction −1 + 0.75/48 lies at position 0.75, so a quarter of its energy
    // goes to bin 0 and three quarters to bin 1.
    const float theta = (-1.0f + 0.75f / 48.0f) * std::numbers::pi_v<float> / 2.0f;
    const PhaseHistogram between = histogram_of({{std::cos(theta) - std::sin(theta), std::cos(theta) + std::sin(theta)}});
    EXPECT_NEAR(between[0], 0.25f * 1.0f + 0.75f * 0.81f, 1e-5f);
    EXPECT_NEAR(between[1], 0.25f * 0.81f + 0.75f * 1.0f, 1e-5f);

    // A slice mirrored about mono gives a mirrored histogram: smoothing near bin 0 reads bins 92–95 around
    // the circle, never before the accumulator.
    const float near_end = 0.97f * std::numbers::pi_v<float> / 2.0f;
    const PhaseHistogram mirrored = histogram_of({{std::cos(near_end) - std::sin(near_end),
                                                   std::cos(near_end) + std::sin(near_end)},
                                                  {std::cos(near_end) + std::sin(near_end),
                                                   std::cos(near_end) - std::sin(near_end)}});
    for (size_t i = 0; i <= 96; ++i) EXPECT_NEAR(mirrored[i], mirrored[96 - i], 1e-5f) << "bin " << i;
    EXPECT_GT(mirrored[0], 0.1f);
}

TEST(UpdatePhaseHistograms, FirstUpdateCopiesThenRiseFallAndHoldOverDt) {
    const std::vector<StereoPair> mono = sine(1, 1);
    const std::vector<StereoPair> left = sine(1, 0);
    PhaseDisplayState state{};
    update_phase_histograms(state, left, left.size(), mono, mono.size(), 0.5f);
    const PhaseHistogram mono_bins = histogram_of(mono);
    const PhaseHistogram left_bins = histogram_of(left);
    for (size_t i = 0; i < kPhaseBins; ++i) {
        ASSERT_EQ(state[kPhaseSecondBins + i], mono_bins[i]) << "the first update copies";
        ASSERT_EQ(state[kPhaseHoldBins + i], mono_bins[i]);
        ASSERT_EQ(state[kPhaseFirstBins + i], left_bins[i]);
    }

    // From that state the second slice turns left-alone and the first falls silent. Bin 24 of the second
    // histogram rises, bin 48 falls, the hold decays from 1.0 at bin 48.
    struct Case {
        float dt;
        float t;  // the effective step; 0 takes the new values at once
    };
    const Case cases[] = {{0.0f, 0.0f}, {kNaN, 0.0f}, {-1.0f, 0.0f}, {0.01f, 0.01f}, {0.1f, 0.1f}, {5.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        PhaseDisplayState s = state;
        update_phase_histograms(s, {}, 0, left, left.size(), c.dt);
        const float rise = c.t == 0.0f ? 0.0f : std::exp(-c.t / 0.028f);
        const float fall = c.t == 0.0f ? 0.0f : std::exp(-c.t / 0.205f);
        const float hold = c.t == 0.0f ? 0.0f : std::exp(-c.t / 0.66f);
        EXPECT_NEAR(s[24], 1.0f + (0.0f - 1.0f) * rise, 1e-5f);
        EXPECT_NEAR(s[48], 0.0f + (1.0f - 0.0f) * fall, 1e-5f);
        EXPECT_NEAR(s[kPhaseHoldBins + 48], std::max(s[48], 1.0f * hold), 1e-5f);
        EXPECT_NEAR(s[kPhaseHoldBins + 24], s[24], 1e-5f) << "the hold follows a rising bin";
        EXPECT_NEAR(s[kPhaseFirstBins + 24], 1.0f * fall, 1e-5f) << "the first slice fell silent";
    }
}

TEST(PhasePoints, CurveAndGuideOnTheHalfDisc) {
    const toolkit::Rect rect{{10, 20}, {110, 70}};  // centre (60, 70), half width 50, height 50
    PhaseDisplayState state{};
    state[kPhaseFirstBins + 48] = 1.0f;  // straight up at full radius
    state[kPhaseFirstBins + 0] = 1.0f;   // along the base to the left
    state[kPhaseSecondBins + 72] = 1.0f;  // not the curve's bins
    const auto curve = phase_curve_points(state, rect, {});
    ASSERT_EQ(curve.size(), 97u);
    EXPECT_NEAR(curve[48].x, 60.0f, 1e-4f);
    EXPECT_NEAR(curve[48].y, 20.0f, 1e-4f);
    EXPECT_NEAR(curve[0].x, 10.0f, 1e-4f);
    EXPECT_NEAR(curve[0].y, 70.0f, 1e-4f);
    EXPECT_EQ(curve[72], (toolkit::Vec2{60.0f, 70.0f})) << "v = 0 touches the centre";

    EXPECT_EQ(phase_radius(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(phase_radius(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(phase_radius(5.0f), 1.0f);
    EXPECT_NEAR(phase_radius(0.01f), std::sqrt(std::log(5.2f) / std::log(421.0f)), 1e-6f);

    const auto guide = phase_guide_points(rect, 0.5f, {24, 73});
    ASSERT_EQ(guide.size(), 49u);
    EXPECT_NEAR(guide[0].x, 60.0f - 25.0f * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(guide[24].y, 45.0f, 1e-4f);

    EXPECT_EQ(phase_curve_points(state, rect, {96, 97}).size(), 1u);
    EXPECT_THROW(phase_curve_points(state, rect, {90, 98}), CheckFailure) << "index 97 is a programming error";
}

}  // namespace phase_histogram_test
}  // namespace veltrane::studio_kit
