/*
 * Checks the compressor and the transient shaper of the dynamics stage. The static curve from
 * dynamics_transfer_gain is pinned to levels worked out by hand, and a running stage fed with
 * steady sines must settle on that same curve, so the hand-worked numbers stand behind the
 * measured ones too. The other tests look at single samples: bit-exact pass-through, and the gain
 * at an onset and in the tail. A stage carries its envelopes from frame to frame, so each case
 * starts from a new one.
 */
#include "core/mixbus/dynamics_stage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "base/test_support/steady_tones.h"

namespace veltrane {
namespace {

using namespace veltrane::steady_tones;

Patch dynamics_patch(float mix, float ratio, float threshold) {
    Patch patch = default_patch();
    set_patch_value(patch, ParamId::CompressionMix, mix);
    set_patch_value(patch, ParamId::Ratio, ratio);
    set_patch_value(patch, ParamId::Threshold, threshold);
    return patch;
}

DynamicsStage dynamics_stage_for(const Patch& patch, float rate) {
    DynamicsStage stage = new_dynamics_stage(rate);
    const GlidedValues values = patch_values_by_id(patch);
    set_dynamics_stage(stage, values, stage_amount(values, ParamId::DynamicsEnabled));
    return stage;
}

// A steady 1 kHz sine on both channels: the settled change of level equals the static transfer curve
// at the sine's RMS level, across the knee.
TEST(DynamicsStage, SettledGainEqualsTransferCurve) {
    constexpr uint32_t rate = 48000;
    ToneSet tone;
    tone.rate = rate;
    tone.window = 4800;  // 100 periods
    tone.frequencies = {1000.0};
    const size_t length = rate / 2;
    for (float mix : {100.0f, 50.0f}) {
        for (float ratio : {1.0f, 2.0f, 4.0f, 10.0f}) {
            for (float threshold : {-40.0f, -18.0f, 0.0f}) {
                const Patch patch = dynamics_patch(mix, ratio, threshold);
                // 2.5 is exact in binary, so the sum reaches 0.0 without drift and the loop covers
                // 25 levels, both ends included.
                for (double rms_db = -60.0; rms_db <= 0.0; rms_db += 2.5) {
                    SCOPED_TRACE(::testing::Message() << "mix " << mix << " ratio " << ratio << " threshold "
                                                      << threshold << " level " << rms_db);
                    DynamicsStage stage = dynamics_stage_for(patch, rate);
                    // The curve works on RMS level while the sine is built from its peak, hence
                    // √2: −20 dB RMS becomes a peak of 0.1414.
                    const std::vector<float> x = tone_signal(tone, std::sqrt(2.0) * std::pow(10.0, rms_db / 20.0), length);
                    std::vector<float> y(length);
                    for (size_t n = 0; n < length; ++n) y[n] = process_dynamics_frame(stage, {x[n], x[n]}).left;
                    const double measured = gain_db(tone_phasor(y, 1000.0, rate, tone.window) /
                                                    tone_phasor(x, 1000.0, rate, tone.window));
                    // dynamics_transfer_gain returns an output level in dB, not a gain, so the
                    // input level is subtracted. At mix 100, ratio 4, threshold −40 and level 0 it
                    // gives −30, an expected change of −30 dB.
                    const double expected = dynamics_transfer_gain(patch, static_cast<float>(rms_db)) - rms_db;
                    EXPECT_NEAR(measured, expected, 0.1);
                }
            }
        }
    }
}

TEST(DynamicsTransferGain, KneeMixAndIdentityCases) {
    struct Case {
        const char* what;
        Patch patch;
        float level_db;
        float expected_db;
    };
    // With dynamics on, these settings would take −3 dB to −40 + 37/4 = −30.75 dB, so an unchanged
    // level shows that the switch works. The bypassed case relies on the same numbers.
    Patch disabled = dynamics_patch(100, 4, -40);
    set_patch_value(disabled, ParamId::DynamicsEnabled, 0);
    Patch bypassed = dynamics_patch(100, 4, -40);
    set_patch_value(bypassed, ParamId::Bypass, 1);
    Patch amount_150 = dynamics_patch(100, 2, -48);
    // Amount scales the mix to 1.5 before the clamp. Unclamped, the 12 dB cut would blend to 1 +
    // 1.5·(0.2512 − 1) = −0.12, a gain with inverted sign.
    set_patch_value(amount_150, ParamId::Amount, 150);
    // The knee is 6 dB wide, 3 dB to each side of the threshold. At its middle the quadratic gives
    // 3²/(2·6) = 0.75 dB over, and ratio 2 removes half of that, 0.375 dB. At the top the full 3
    // dB count and 1.5 dB is removed.
    const float at_threshold = -0.75f * 0.5f;                    // over 0.75 dB at the knee midpoint, slope 1/2
    // Dry and compressed signals are averaged as linear gains: 24 dB over at ratio 2 is a 12 dB
    // cut, a gain of 0.2512, and (1 + 0.2512)/2 = 0.6256. Averaging the decibels would give −6.
    const float mixed = 20.0f * std::log10((1.0f + std::pow(10.0f, -0.6f)) / 2.0f);  // ≈ −4.07 dB
    const Case cases[] = {
        {"default patch (mix 0)", default_patch(), -3.0f, -3.0f},
        {"Dynamics enabled off", disabled, -3.0f, -3.0f},
        {"bypassed", bypassed, -3.0f, -3.0f},
        {"ratio 1", dynamics_patch(100, 1, -48), 0.0f, 0.0f},
        {"below the knee", dynamics_patch(100, 10, -18), -21.01f, -21.01f},
        {"exactly at the threshold", dynamics_patch(100, 2, -18), -18.0f, -18.0f + at_threshold},
        {"top of the knee", dynamics_patch(100, 2, -18), -15.0f, -15.0f - 1.5f},
        {"mix 50 of a 12 dB reduction", dynamics_patch(50, 2, -48), -24.0f, -24.0f + mixed},
        {"Amount 150 clamps the mix to 1", amount_150, -24.0f, -36.0f},
        {"mix 0 at the lowest threshold", dynamics_patch(0, 10, -48), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(dynamics_transfer_gain(c.patch, c.level_db), c.expected_db, 1e-4);
    }
    EXPECT_NEAR(mixed, -4.07f, 0.005f);
}

// With no compression and no transient shaping the stage must not touch the signal at all.
TEST(DynamicsStage, MixZeroAndTransientsZeroPassBitForBit) {
    DynamicsStage stage = dynamics_stage_for(dynamics_patch(0, 10, -48), 48000.0f);
    uint32_t state = 7;
    for (int n = 0; n < 24000; ++n) {
        state = state * 1664525u + 1013904223u;
        const float x = static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
        const StereoFrame out = process_dynamics_frame(stage, {x, 0.25f * x});
        // Comparing bits also tells −0.0 from 0.0, which float equality would not.
        ASSERT_EQ(std::bit_cast<uint32_t>(out.left), std::bit_cast<uint32_t>(x));
        ASSERT_EQ(std::bit_cast<uint32_t>(out.right), std::bit_cast<uint32_t>(0.25f * x));
    }
    EXPECT_EQ(stage.mixed_gain, 1.0f);
    EXPECT_LT(stage.gain, 0.5f);  // the compressor itself did work; only the mix hid it
}

// An attack after silence drives the fast envelope far above the slow one: the shaper lifts (or
// lowers) it by up to 6 dB at Amount 100 and 9 dB at Amount 150; a decaying tail is left alone.
TEST(DynamicsStage, TransientShaperBoundsAndSteadyTail) {
    struct Case {
        float transients;
        float amount;
        float limit_db;
    };
    for (const Case c : {Case{100, 100, 6}, Case{-100, 100, -6}, Case{100, 150, 9}}) {
        SCOPED_TRACE(::testing::Message() << "transients " << c.transients << " amount " << c.amount);
        Patch patch = default_patch();
        set_patch_value(patch, ParamId::Transients, c.transients);
        set_patch_value(patch, ParamId::Amount, c.amount);
        DynamicsStage stage = dynamics_stage_for(patch, 48000.0f);
        double extreme_db = 0.0;
        for (int n = 0; n < 48000; ++n) {
            const float x = n < 24000 ? 0.0f : 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 3000.0 * n / 48000.0));
            const StereoFrame out = process_dynamics_frame(stage, {x, x});
            // The 3 kHz sine crosses zero every 8 frames; near those points out/x would be
            // undefined or mostly rounding error.
            if (std::fabs(x) > 1e-3f) {
                const double db = 20.0 * std::log10(out.left / x);
                extreme_db = c.limit_db > 0 ? std::max(extreme_db, db) : std::min(extreme_db, db);
            }
        }
        EXPECT_NEAR(extreme_db, c.limit_db, 0.01);
        // After the burst the slow envelope lies above the fast one: the gain is exactly 1 again.
        for (int n = 0; n < 2000; ++n) process_dynamics_frame(stage, {0.0f, 0.0f});
        const StereoFrame tail = process_dynamics_frame(stage, {1e-4f, 1e-4f});
        EXPECT_EQ(tail.left, 1e-4f);
    }
}

}  // namespace
}  // namespace veltrane
