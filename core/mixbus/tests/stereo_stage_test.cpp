/*
 * Runs single frames and side-only sines through the stereo stage and compares the output with a
 * settings table, with analog filter formulas or with the input's own bits. A helper turns a list
 * of settings into a tuned stage, going from the default patch to values by id, so a case names
 * just what it changes. Stages carry filter state from frame to frame, so each case owns a new
 * one.
 */
#include "core/mixbus/stereo_stage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <vector>

#include "base/test_support/steady_tones.h"

namespace veltrane {
namespace {

using namespace veltrane::steady_tones;

// The amount is derived from the same values as the settings, so a case can set Amount or
// StereoEnabled like any other parameter.
StereoStage stage_with(std::initializer_list<std::pair<ParamId, float>> settings, float rate = 48000.0f) {
    Patch patch = default_patch();
    for (const auto& [id, value] : settings) set_patch_value(patch, id, value);
    const GlidedValues values = patch_values_by_id(patch);
    StereoStage stage = new_stereo_stage(rate);
    set_stereo_stage(stage, values, stage_amount(values, ParamId::StereoEnabled));
    return stage;
}

uint32_t bits(float x) { return std::bit_cast<uint32_t>(x); }

// Each case gives the output a settings table promises for a frame with mid 0.5 and side 0.25.
TEST(StereoStage, WidthAndBalanceTable) {
    struct Case {
        const char* what;
        StereoStage stage;
        StereoFrame expected;
    };
    // Width scales the side, and Amount scales its distance from neutral: width 200 at Amount 50
    // gives 1 + (2 − 1)·0.5 = 1.5, a side of 0.375 and outputs of 0.5 ± 0.375. Balance +50 halves
    // the left, 0.75 to 0.375, and leaves the right alone. The expected values are exact in
    // binary, which allows an exact comparison.
    Case cases[] = {
        {"width 0 plays the mid on both sides", stage_with({{ParamId::Width, 0}}), {0.5f, 0.5f}},
        {"width 200 doubles the side", stage_with({{ParamId::Width, 200}}), {1.0f, 0.0f}},
        {"width 200 at Amount 50 widens by half", stage_with({{ParamId::Width, 200}, {ParamId::Amount, 50}}), {0.875f, 0.125f}},
        {"balance +100 silences the left", stage_with({{ParamId::Balance, 100}}), {0.0f, 0.25f}},
        {"balance -100 silences the right", stage_with({{ParamId::Balance, -100}}), {0.75f, 0.0f}},
        {"balance +50", stage_with({{ParamId::Balance, 50}}), {0.375f, 0.25f}},
        {"stereo off ignores width", stage_with({{ParamId::Width, 0}, {ParamId::StereoEnabled, 0}}), {0.75f, 0.25f}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        StereoFrame out{};
        for (int n = 0; n < 4; ++n) out = process_stereo_frame(c.stage, {0.75f, 0.25f});
        EXPECT_EQ(out.left, c.expected.left);
        EXPECT_EQ(out.right, c.expected.right);
    }
}

TEST(StereoStage, DefaultPatchPassesBitForBit) {
    StereoStage stage = stage_with({});
    uint32_t state = 11;
    for (int n = 0; n < 10000; ++n) {
        state = state * 1664525u + 1013904223u;
        const float l = static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
        // A right channel unlike the left gives the frame a side as well as a mid, so rounding in
        // a trip through the two would show in the bits.
        const float r = l * 0.3f - 0.1f;
        const StereoFrame out = process_stereo_frame(stage, {l, r});
        ASSERT_EQ(bits(out.left), bits(l));
        ASSERT_EQ(bits(out.right), bits(r));
    }
}

// Side-only sines (left = s, right = −s) measured on the left output, against the analog prototypes.
TEST(StereoStage, SideFiltersFollowTheirPrototypes) {
    constexpr double rate = 48000.0;
    const double k = std::sqrt(2.0);
    auto w_of = [&](double f, double fc) { return std::tan(std::numbers::pi * f / rate) / std::tan(std::numbers::pi * fc / rate); };
    // The side high-pass mixed in with strength m.
    auto high_pass_db = [&](double w, double m) {
        const double num = (1 - m - w * w) * (1 - m - w * w) + (k * (1 - m) * w) * (k * (1 - m) * w);
        return 10.0 * std::log10(num / ((1 - w * w) * (1 - w * w) + (k * w) * (k * w)));
    };
    const double air = std::pow(10.0, 6.0 / 20.0);
    // A high shelf: unity at w = 0, rising to the full +6 dB for large w. At w = 1 the power is (1
    // + air²)/2 ≈ 2.49, about 3.96 dB.
    auto air_db = [&](double w) {
        const double num = (1 - air * w * w) * (1 - air * w * w) + 2 * air * w * w;
        return 10.0 * std::log10(num / ((1 - w * w) * (1 - w * w) + 2 * w * w));
    };
    struct Case {
        const char* what;
        StereoStage stage;
        double frequency;
        double expected_db;
    };
    Case cases[] = {
        {"mono bass 200 Hz on 40 Hz", stage_with({{ParamId::MonoBass, 200}}), 40.0, high_pass_db(w_of(40, 200), 1)},
        {"mono bass 200 Hz on 300 Hz", stage_with({{ParamId::MonoBass, 200}}), 300.0, high_pass_db(w_of(300, 200), 1)},
        {"mono bass 10 Hz: 20 Hz high-pass at half strength", stage_with({{ParamId::MonoBass, 10}}), 20.0,
         high_pass_db(w_of(20, 20), 0.5)},
        {"mono bass 0 and width 200: the side only doubled", stage_with({{ParamId::Width, 200}}), 20.0, 20.0 * std::log10(2.0)},
        {"side air +6 dB at 12 kHz", stage_with({{ParamId::SideAir, 6}}), 12000.0, air_db(w_of(12000, 6500))},
        {"side air +6 dB at 2 kHz", stage_with({{ParamId::SideAir, 6}}), 2000.0, air_db(w_of(2000, 6500))},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToneSet tone;
        tone.rate = rate;
        // The tested frequencies are all multiples of 4 Hz, so each makes whole cycles in 12000
        // frames; 20 Hz makes 5.
        tone.window = 12000;
        tone.frequencies = {c.frequency};
        const std::vector<float> x = tone_signal(tone, 0.5, 48000);
        std::vector<float> y(x.size());
        for (size_t n = 0; n < x.size(); ++n) y[n] = process_stereo_frame(c.stage, {x[n], -x[n]}).left;
        const double measured = gain_db(tone_phasor(y, c.frequency, rate, 12000) / tone_phasor(x, c.frequency, rate, 12000));
        EXPECT_NEAR(measured, c.expected_db, 0.05);
    }
}

// With Mono bass 0 the side reaches the width stage exactly as it came in.
TEST(StereoStage, MonoBassZeroLeavesTheSideUnfiltered) {
    StereoStage stage = stage_with({{ParamId::Width, 200}});
    for (int n = 0; n < 2000; ++n) {
        // The mid of s and −s is zero, and doubling a float is exact, so any filtering of the side
        // breaks the equality.
        const float s = static_cast<float>(std::sin(0.01 * n));
        const StereoFrame out = process_stereo_frame(stage, {s, -s});
        ASSERT_EQ(out.left, 2.0f * s);
        ASSERT_EQ(out.right, -2.0f * s);
    }
}

}  // namespace
}  // namespace veltrane
