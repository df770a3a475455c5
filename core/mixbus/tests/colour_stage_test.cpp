/*
 * Checks the saturation stage and the harmonic profile drawn for it against each other, and the
 * profile against a numerical integration of the continuous curve. Patches become stage settings
 * directly, without a glide, and sines or noise are then run through frame by frame. The remaining
 * tests cover clamping of level and rate, the switched-off cases, bit-exact passing at zero mix,
 * and the high-pass on the added content.
 */
#include "core/mixbus/colour_stage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace veltrane {
namespace {

// Everything else stays at its default, Amount and the enable switches included, so the levels
// measured below depend on those defaults too.
Patch colour_patch(float drive, float asymmetry, float mix) {
    Patch patch = default_patch();
    set_patch_value(patch, ParamId::Drive, drive);
    set_patch_value(patch, ParamId::Asymmetry, asymmetry);
    set_patch_value(patch, ParamId::SaturationMix, mix);
    return patch;
}

ColourStage stage_for(const Patch& patch, float rate) {
    ColourStage stage = new_colour_stage(rate);
    set_colour_stage(stage, colour_settings(patch_values_by_id(patch)));
    return stage;
}

// Harmonic h of one 64-sample period, in dB, by a plain DFT written out here.
double harmonic_db(const std::vector<float>& period, int h) {
    double re = 0.0;
    double im = 0.0;
    for (size_t i = 0; i < period.size(); ++i) {
        // The 64 in the phase is the period length, so the vector must hold exactly 64 samples.
        const double phase = 2.0 * std::numbers::pi * h * static_cast<double>(i) / 64.0;
        re += period[i] * std::cos(phase);
        im += period[i] * std::sin(phase);
    }
    // A sine of amplitude a correlates to 32·a over 64 samples, so dividing by 32 recovers its
    // peak value. The 1e-6 floor limits the result to −120 dB and keeps the logarithm away from 0.
    return 20.0 * std::log10(std::max(std::hypot(re, im) / 32.0, 1e-6));
}

// One second of a 64-sample-period sine through the stage, as the chain sets it: the harmonics of the
// last period equal the profile the colour view draws.
TEST(ColourStage, SettledHarmonicsEqualColourHarmonicProfile) {
    constexpr uint32_t rate = 48000;
    for (float level : {-30.0f, -9.0f, 0.0f, 12.0f}) {
        for (float drive : {0.0f, 12.0f, 24.0f}) {
            for (float asymmetry : {0.0f, 50.0f, 100.0f}) {
                SCOPED_TRACE(::testing::Message() << "level " << level << " drive " << drive << " asymmetry " << asymmetry);
                const Patch patch = colour_patch(drive, asymmetry, 100);
                ColourStage stage = stage_for(patch, rate);
                const double amplitude = std::pow(10.0, level / 20.0);
                std::vector<float> last(64);
                // 48000 samples are 750 whole periods, so the buffer ends up holding one complete
                // period in phase order, taken after the filter has had a second to settle.
                for (uint32_t n = 0; n < rate; ++n) {
                    const float x = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * (n % 64) / 64.0));
                    last[n % 64] = process_colour_frame(stage, {x, x}).left;
                }
                const ColourProfile profile = colour_harmonic_profile(patch, rate, level);
                for (int h = 1; h <= 12; ++h) {
                    const double measured = harmonic_db(last, h);
                    // Very weak harmonics are not compared, since a tiny absolute error there
                    // already makes a large one in dB.
                    if (measured > -90.0) {
                        EXPECT_NEAR(profile.harmonics[h - 1], measured, 0.1) << "harmonic " << h;
                    }
                    // Without asymmetry the curve is odd and its even harmonics cancel. The bound
                    // lies above the −120 dB floor of harmonic_db, so a clean result can meet it.
                    if (asymmetry == 0.0f && h % 2 == 0) {
                        EXPECT_LT(measured, -100.0) << "harmonic " << h;
                    }
                }
            }
        }
    }
}

// Harmonic h of the continuous curve s(u) = u/√(1 + u²) driven by a sine, scaled to unit slope at rest,
// then averaged over one sample (what the antiderivative shaping does) and high-passed at 173 Hz.
double reference_harmonic_db(double amplitude, double drive, double bias, int h, double rate) {
    // Evenly spaced points over a full period make this plain sum converge very quickly for a
    // smooth curve, and 65536 of them keep folded high harmonics negligible.
    const int steps = 1 << 16;
    double re = 0.0;
    double im = 0.0;
    for (int i = 0; i < steps; ++i) {
        const double theta = 2.0 * std::numbers::pi * i / steps;
        const double u = amplitude * drive * std::sin(theta) + bias;
        const double y = u / std::sqrt(1.0 + u * u);
        re += y * std::cos(h * theta);
        im += y * std::sin(h * theta);
    }
    // The curve's slope at the bias is drive · (1 + bias²)^(−3/2), and this is its inverse. A bias
    // of 0.3 with a drive factor of 4 gives 1.09^1.5 / 4 ≈ 0.285.
    const double normaliser = std::pow(bias * bias + 1.0, 1.5) / drive;
    const double half_step = std::numbers::pi * h / 64.0;
    // Averaging over one sample scales a sine by sin(x)/x. At h = 5, x is about 0.245 and the
    // factor about 0.990, a loss near 0.09 dB, which matters against the 0.1 dB tolerance.
    const double averaging = std::sin(half_step) / half_step;
    // Harmonic h lies at h·rate/64, so its angle is π·h/64 at any rate; dividing by the tangent
    // for 173 Hz gives the frequency relative to the cutoff.
    const double w = std::tan(std::numbers::pi * h / 64.0) / std::tan(std::numbers::pi * 173.0 / rate);
    // Second-order Butterworth high-pass magnitude: at w = 1 it is 1/√2, and it approaches 1 far
    // above.
    const double high_pass = w * w / std::sqrt((1 - w * w) * (1 - w * w) + 2 * w * w);
    return 20.0 * std::log10(std::hypot(re, im) * 2.0 / steps * normaliser * averaging * high_pass);
}

TEST(ColourHarmonicProfile, MatchesTheContinuousCurve) {
    struct Case {
        float level;
        float drive;
        float asymmetry;
    };
    // In the reference, asymmetry 50 becomes a bias of 0.15 and a drive of 6 dB a factor of about
    // 2.
    for (const Case c : {Case{-9, 12, 0}, Case{0, 6, 50}, Case{-20, 24, 100}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " drive " << c.drive << " asymmetry " << c.asymmetry);
        const ColourProfile profile = colour_harmonic_profile(colour_patch(c.drive, c.asymmetry, 100), 48000, c.level);
        // Starts at 2 because the reference models only the high-passed added content, while the
        // fundamental also carries the dry input.
        for (int h = 2; h <= 5; ++h) {
            const double expected = reference_harmonic_db(std::pow(10.0, c.level / 20.0), std::pow(10.0, c.drive / 20.0),
                                                          c.asymmetry * 0.003, h, 48000.0);
            if (expected > -90.0) {
                EXPECT_NEAR(profile.harmonics[h - 1], expected, 0.1) << "harmonic " << h;
            }
        }
    }
}

TEST(ColourHarmonicProfile, AsymmetryLiftsEvenHarmonics) {
    // Low enough that the symmetric first case only needs to exceed −197 dB; each later step must
    // then raise the second harmonic by more than 3 dB.
    double previous = -200.0;
    for (float asymmetry : {0.0f, 25.0f, 50.0f, 100.0f}) {
        const ColourProfile profile = colour_harmonic_profile(colour_patch(18, asymmetry, 100), 48000, 0.0f);
        EXPECT_GT(profile.harmonics[1], previous + 3.0) << "asymmetry " << asymmetry;
        previous = profile.harmonics[1];
    }
}

TEST(ColourHarmonicProfile, LevelRateAndBypass) {
    const ColourProfile nan_level =
        colour_harmonic_profile(colour_patch(12, 20, 100), 44100, std::numeric_limits<float>::quiet_NaN());
    // A NaN level is replaced by −9 dB, whereas the finite levels below are clamped to the range
    // −72 to 24.
    EXPECT_EQ(nan_level.level, -9.0f);
    EXPECT_EQ(colour_harmonic_profile(default_patch(), 48000, 40.0f).level, 24.0f);
    EXPECT_EQ(colour_harmonic_profile(default_patch(), 48000, -90.0f).level, -72.0f);
    // The fundamental is the clamped rate divided by 64, here 48000 / 64 = 750 Hz.
    EXPECT_EQ(colour_harmonic_profile(default_patch(), 48000, 0.0f).fundamental, 750.0f);
    EXPECT_EQ(colour_harmonic_profile(default_patch(), 1000, 0.0f).fundamental, 125.0f);    // rate 8000
    EXPECT_EQ(colour_harmonic_profile(default_patch(), 900000, 0.0f).fundamental, 6000.0f);  // rate 384000

    struct Case {
        const char* what;
        ParamId id;
    };
    for (const Case c : {Case{"bypassed", ParamId::Bypass}, Case{"colour off", ParamId::ColourEnabled}}) {
        SCOPED_TRACE(c.what);
        // Full drive and asymmetry, so that any colouring still getting through would show up in
        // the harmonics.
        Patch patch = colour_patch(24, 100, 100);
        // The two switches act in opposite directions: bypass takes effect at 1, while the stage
        // is disabled at 0.
        set_patch_value(patch, c.id, c.id == ParamId::Bypass ? 1.0f : 0.0f);
        const ColourProfile profile = colour_harmonic_profile(patch, 48000, -6.0f);
        EXPECT_EQ(profile.output, profile.input);
        EXPECT_NEAR(profile.harmonics[0], -6.0, 0.001);
        for (int h = 2; h <= 12; ++h) EXPECT_LT(profile.harmonics[h - 1], -110.0f) << "harmonic " << h;
    }
}

TEST(ColourStage, NoMixPassesBitForBit) {
    // Zero mix is reached in two ways, through the mix parameter itself and through the enable
    // switch, and both must be exact.
    Patch no_mix = colour_patch(24, 100, 0);
    Patch switched_off = colour_patch(24, 100, 100);
    GlidedValues faded = patch_values_by_id(switched_off);
    faded[index_of(ParamId::ColourEnabled)] = 0.0f;  // Colour enabled at the end of its glide
    for (const ColourSettings& settings : {colour_settings(patch_values_by_id(no_mix)), colour_settings(faded)}) {
        ColourStage stage = new_colour_stage(48000.0f);
        set_colour_stage(stage, settings);
        uint32_t state = 3;
        for (int n = 0; n < 10000; ++n) {
            // The unsigned multiply wraps by definition, giving a repeatable noise sequence that
            // the next line scales to about ±1.
            state = state * 1664525u + 1013904223u;
            const float x = static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
            // Opposite signs make any blending of the two channels visible.
            const StereoFrame out = process_colour_frame(stage, {x, -x});
            // Bit patterns are compared because a float comparison would accept −0 in place of 0.
            ASSERT_EQ(std::bit_cast<uint32_t>(out.left), std::bit_cast<uint32_t>(x));
            ASSERT_EQ(std::bit_cast<uint32_t>(out.right), std::bit_cast<uint32_t>(-x));
        }
    }
}

// The added content is high-passed at 173 Hz, so a low sine gains far less than a mid one.
TEST(ColourStage, LowFrequenciesGainLittleAddedContent) {
    const float rate = 48000.0f;
    auto added_rms = [&](double frequency) {
        ColourStage stage = stage_for(colour_patch(18, 50, 100), rate);
        double sum = 0.0;
        for (int n = 0; n < 48000; ++n) {
            const float x = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * n / rate));
            const float y = process_colour_frame(stage, {x, x}).left;
            // Skips the first half second while the filter settles. The remaining 24000 samples
            // hold 20 whole periods at 40 Hz and 500 at 1000 Hz, so neither average is skewed by a
            // partial period.
            if (n >= 24000) sum += static_cast<double>(y - x) * (y - x);
        }
        return 10.0 * std::log10(sum / 24000.0);
    };
    // The margin is only 6 dB because the upper harmonics of a 40 Hz sine lie closer to 173 Hz or
    // above it, where the filter removes less.
    EXPECT_LT(added_rms(40.0), added_rms(1000.0) - 6.0);
}

}  // namespace
}  // namespace veltrane
