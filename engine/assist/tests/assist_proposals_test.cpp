/*
 * Checks the closed formulas behind the three styles against values worked out by hand, then the
 * wrapping of the proposals as histories. Most tests build a profile directly with profile_of,
 * call propose_assist_patch and read single parameters back, so a changed constant shows up as one
 * failing parameter. Later tests add a fit, feed in values that are not numbers, and run
 * build_assist_proposals on a main program. The last one takes the whole path from a synthesized
 * clip through analysis and profile to the finished proposals.
 */
#include "engine/assist/assist_proposals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "base/test_support/non_finite.h"
#include "base/tests/expect_check_failure.h"
#include "engine/analysis/track_analysis.h"
#include "engine/api/program.h"
#include "engine/assist/tests/tonal_test_frames.h"
#include "engine/tracks/demo_clip.h"

namespace veltrane {
namespace {

using P = ParamId;
using veltrane::test_support::kNaN;

// The neutral test balance at 48 kHz, no fit.
ReferenceProfile profile_of(float loudness, float true_peak, float typical_peak) {
    // Filled in directly instead of through build_reference_profile, so tests can also use values
    // that function would refuse, such as a NaN loudness. The fit stays empty unless a test sets
    // it.
    ReferenceProfile profile;
    profile.rate = 48000;
    profile.bands = mid_side_bands(test_frames::neutral_frame());
    profile.loudness = loudness;
    profile.true_peak = true_peak;
    profile.typical_peak = typical_peak;
    return profile;
}

float value(const Patch& patch, ParamId id) { return patch_value(patch, id); }

// The letters name the steps of the gain formula: e is the crest factor scaled to 0..1, T the
// excess crest, D the headroom limit, F the gain that reaches the loudness target, V the fixed
// upper limit. The smallest of D, F and V becomes the gain, here F = 1.92.
TEST(AssistProposals, BalancedStyleOnDenseMaterial) {
    // Loudness -14, true peak 0, typical peak -3: e = (14 - 5)/9 = 1, T = clamp(-3 - 12.5 + 14 + 1.25) = 0.
    // Flat tone (g = 0): D = min(0.65·3 + 5, 9) - 1.25 = 5.7, F = 0.42 - 12.5 + 14 = 1.92, V = 12.
    const Patch patch = propose_assist_patch(profile_of(-14.0f, 0.0f, -3.0f), 0, 0.0f);
    // The mix is 38·e, so the full 38 appears only when e reaches 1; the softer case below gets
    // 38·8/9, about 33.8.
    EXPECT_FLOAT_EQ(value(patch, P::CompressionMix), 38.0f);
    EXPECT_FLOAT_EQ(value(patch, P::Attack), 32.0f);
    EXPECT_FLOAT_EQ(value(patch, P::Release), 165.0f);
    EXPECT_FLOAT_EQ(value(patch, P::Ratio), 1.6f);
    // Loudness plus input gain minus 4, here -14 + 0 - 4, because a flat tone adds no predicted
    // change.
    EXPECT_FLOAT_EQ(value(patch, P::Threshold), -18.0f);
    EXPECT_NEAR(value(patch, P::Gain), 1.92f, 1e-5f);
    EXPECT_EQ(value(patch, P::LimiterEnabled), 1.0f);
    EXPECT_EQ(value(patch, P::Ceiling), -1.0f);

    // True peak -1: e = 8/9, K1 = 0.42·8/9, F = 1.5 + 0.3733.
    const Patch softer = propose_assist_patch(profile_of(-14.0f, -1.0f, -3.0f), 0, 0.0f);
    EXPECT_NEAR(value(softer, P::CompressionMix), 38.0f * 8.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(value(softer, P::Gain), 1.5f + 0.42f * 8.0f / 9.0f, 1e-5f);
}

// With e = 5/9, F = 0.2333 - 12.5 + 30, about 17.73, and D = 0.65·5 + 5 - 1.25 + 20 = 27, so V =
// 17 is the smallest of the three.
TEST(AssistProposals, GainLimitsForQuietMaterial) {
    // Loudness -30, true peak -20, typical peak -25: plenty of headroom, so V decides.
    const ReferenceProfile quiet = profile_of(-30.0f, -20.0f, -25.0f);
    const Patch without_input = propose_assist_patch(quiet, 0, 0.0f);
    EXPECT_FLOAT_EQ(value(without_input, P::Gain), 17.0f);  // V = 12 + 5·1·1
    EXPECT_FLOAT_EQ(value(without_input, P::Threshold), -34.0f);

    // The input is clamped to -24 first, and the threshold and gain are then worked out from the
    // clamped value, not from -30.
    const Patch input_cut = propose_assist_patch(quiet, 0, -30.0f);
    EXPECT_EQ(value(input_cut, P::Input), -24.0f);
    EXPECT_FLOAT_EQ(value(input_cut, P::Gain), 12.0f);  // an input cut fixes V at 12
    EXPECT_EQ(value(input_cut, P::Threshold), -48.0f);  // -24 - 30 - 4, clamped

    // An input gain that is not a number counts as 0, while one that is too large is clamped to
    // the end of the range.
    EXPECT_EQ(value(propose_assist_patch(quiet, 0, kNaN), P::Input), 0.0f);
    EXPECT_EQ(value(propose_assist_patch(quiet, 0, 30.0f), P::Input), 24.0f);
}

// Three cases with different deciding limits: E holds up a gain that F would push too low in the
// first two, and D caps the gain in the third. In each case V = 12 or more lies too high to
// matter.
TEST(AssistProposals, HeadroomCapsTheGainOfLoudMaterial) {
    // Loudness -8, true peak 0.5, typical peak -1: e = 3.5/9, T = 0; D = 0.65·1.5 + 5 - 1.25 - 0.5 = 4.225,
    // F = 0.42·3.5/9 - 12.5 + 8 = -4.337, raised to E = -4; the gain is -4.
    EXPECT_NEAR(value(propose_assist_patch(profile_of(-8.0f, 0.5f, -1.0f), 0, 0.0f), P::Gain), -4.0f, 1e-5f);
    // A positive input gain lowers E: input 2 gives E = -6, F = -6.337 and D = 2.225.
    EXPECT_NEAR(value(propose_assist_patch(profile_of(-8.0f, 0.5f, -1.0f), 0, 2.0f), P::Gain), -6.0f, 1e-5f);
    // Loudness -24, true peak 0, typical peak -12: e = 1, T = 0.75; D = min(0.65·12 + 5, 9) - 1.25 = 7.75
    // lies below F = 0.1875 + 0.06 + 0.42 - 12.5 + 24 = 12.1675.
    EXPECT_NEAR(value(propose_assist_patch(profile_of(-24.0f, 0.0f, -12.0f), 0, 0.0f), P::Gain), 7.75f, 1e-5f);
}

// The expected drives fit 8 - 0.6·(input + true peak), held within 6..18. Input -5 with peak -1
// gives 8 + 3.6 = 11.6; a sum of -20 would give 20 and stops at 18; a sum of 10 would give 2 and
// stops at 6.
TEST(AssistProposals, WarmStyleDrivesByPeakLevel) {
    struct Case {
        float input;
        float true_peak;
        float drive;
    };
    const Case cases[] = {{0.0f, -20.0f, 18.0f}, {10.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 8.0f}, {-5.0f, -1.0f, 11.6f}};
    for (const Case& c : cases) {
        const Patch patch = propose_assist_patch(profile_of(-14.0f, c.true_peak, -3.0f), 1, c.input);
        EXPECT_NEAR(value(patch, P::Drive), c.drive, 1e-5f) << c.input << " " << c.true_peak;
        // These five settings do not depend on the peak or the input, so they are checked for
        // every case.
        EXPECT_EQ(value(patch, P::Asymmetry), 68.0f);
        EXPECT_EQ(value(patch, P::SaturationMix), 44.0f);
        EXPECT_FLOAT_EQ(value(patch, P::Ratio), 1.85f);
        EXPECT_EQ(value(patch, P::Attack), 16.0f);
        EXPECT_EQ(value(patch, P::Release), 205.0f);
    }
    const Patch warm = propose_assist_patch(profile_of(-14.0f, 0.0f, -3.0f), 1, 0.0f);
    // Without a fit the tone gains start at 0, so these values are the style's own offsets. Warm
    // leaves Presence alone.
    EXPECT_FLOAT_EQ(value(warm, P::Bass), 0.65f);
    EXPECT_FLOAT_EQ(value(warm, P::Body), 0.9f);
    EXPECT_FLOAT_EQ(value(warm, P::Air), -1.5f);
    EXPECT_EQ(value(warm, P::Presence), 0.0f);
    EXPECT_FLOAT_EQ(value(warm, P::CompressionMix), 56.0f);  // 34 + 22·e
}

// The same profile gives T = 0 in style 0. Here the formula subtracts 10.5 instead of 12.5, which
// lifts T to 1.75 and puts t between its ends, so settings that blend along t are tested partway
// rather than at a limit.
TEST(AssistProposals, PunchyStyleFollowsTheExcessCrest) {
    // e = 1; T = clamp(-3 - 10.5 + 14 + 1.25, 0, 5) = 1.75, t = 0.35.
    const Patch patch = propose_assist_patch(profile_of(-14.0f, 0.0f, -3.0f), 2, 0.0f);
    EXPECT_FLOAT_EQ(value(patch, P::Attack), 32.1f);
    EXPECT_FLOAT_EQ(value(patch, P::Release), 83.8f);
    EXPECT_FLOAT_EQ(value(patch, P::CompressionMix), 56.15f);
    EXPECT_FLOAT_EQ(value(patch, P::Transients), 43.95f);
    EXPECT_FLOAT_EQ(value(patch, P::LimiterRelease), 56.8f);
    EXPECT_FLOAT_EQ(value(patch, P::Hold), 2.3f);
    EXPECT_EQ(value(patch, P::BassControl), 22.0f);
    EXPECT_FLOAT_EQ(value(patch, P::Ratio), 2.2f);
    EXPECT_FLOAT_EQ(value(patch, P::Body), -1.0f);
    EXPECT_FLOAT_EQ(value(patch, P::Presence), 1.15f);
    EXPECT_FLOAT_EQ(value(patch, P::Air), 1.1f);
    EXPECT_EQ(value(patch, P::Bass), 0.0f);
}

// Keeps the styles from touching settings they do not own. A parameter newly written by a style
// must be added to the common set or to that style's set, or this test fails. Style 0 has no set
// of its own.
TEST(AssistProposals, WithoutAFitOnlyTheWrittenParametersLeaveTheirDefaults) {
    const std::set<P> common = {P::Input,          P::Threshold,      P::Ratio, P::Attack, P::Release,
                                P::CompressionMix, P::LimiterEnabled, P::Ceiling, P::Gain};
    const std::set<P> by_style[] = {
        {},
        {P::Bass, P::Body, P::Air, P::Drive, P::Asymmetry, P::SaturationMix},
        {P::Body, P::Presence, P::Air, P::Transients, P::BassControl, P::LimiterRelease, P::Hold},
    };
    const Patch defaults = default_patch();
    for (uint8_t style = 0; style < kAssistStyles; ++style) {
        const Patch patch = propose_assist_patch(profile_of(-14.0f, 0.0f, -3.0f), style, 1.0f);
        for (int i = 0; i < kParamCount; ++i) {
            const P id = static_cast<P>(i);
            // Skipped parameters are not required to differ from their defaults; other tests check
            // their values.
            if (common.count(id) || by_style[style].count(id)) continue;
            EXPECT_EQ(value(patch, id), value(defaults, id)) << "style " << int(style) << ": " << param_spec(id).name;
        }
    }
}

// Width is 100·10^(side level / 20): -6.0206 dB gives 50, and 7 dB would give about 224 and stops
// at 200. Gains are clamped to -8..8. A gain that is not a number becomes 0, and such a side level
// becomes the neutral width of 100.
TEST(AssistProposals, FittedBaseTakesTheGainsAndTheSideLevel) {
    struct Case {
        TonalFit fit;
        float bass, body, presence, air, width;
    };
    const Case cases[] = {
        {{1.0f, -2.0f, 0.5f, 2.5f, 0.0f}, 1.0f, -2.0f, 0.5f, 2.5f, 100.0f},
        {{9.0f, -9.0f, kNaN, 0.0f, -6.0206f}, 8.0f, -8.0f, 0.0f, 0.0f, 50.0f},
        {{0.0f, 0.0f, 0.0f, 0.0f, 7.0f}, 0.0f, 0.0f, 0.0f, 0.0f, 200.0f},
        {{0.0f, 0.0f, 0.0f, 0.0f, kNaN}, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f},
        {{0.0f, 0.0f, 0.0f, 0.0f, -1000.0f}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const Patch base = fitted_base_patch(c.fit);
        EXPECT_EQ(value(base, P::Bass), c.bass);
        EXPECT_EQ(value(base, P::Body), c.body);
        EXPECT_EQ(value(base, P::Presence), c.presence);
        EXPECT_EQ(value(base, P::Air), c.air);
        EXPECT_NEAR(value(base, P::Width), c.width, 1e-3f);
        // The base leaves the limiter off; propose_assist_patch switches it on afterwards, as the
        // next test checks.
        EXPECT_EQ(value(base, P::LimiterEnabled), 0.0f);
    }
}

TEST(AssistProposals, ProposalsFromAFitAddTheStyleOffsetsAndSwitchTheLimiterOn) {
    ReferenceProfile profile = profile_of(-14.0f, 0.0f, -3.0f);
    profile.fit = TonalFit{7.8f, -1.0f, 0.5f, 1.0f, -2.0f};
    for (uint8_t style = 0; style < kAssistStyles; ++style) {
        const Patch patch = propose_assist_patch(profile, style, 0.0f);
        EXPECT_EQ(value(patch, P::LimiterEnabled), 1.0f);
        EXPECT_EQ(value(patch, P::Ceiling), -1.0f);
        // A side level of -2 dB gives a width of about 79.4 in each style, so the styles add no
        // width offset of their own.
        EXPECT_NEAR(value(patch, P::Width), 100.0f * std::pow(10.0f, -0.1f), 1e-3f);
    }
    EXPECT_EQ(value(propose_assist_patch(profile, 1, 0.0f), P::Bass), 8.0f);  // 7.8 + 0.65, clamped
    // The fit's 0.5 plus the Punchy offset of 1.15.
    EXPECT_FLOAT_EQ(value(propose_assist_patch(profile, 2, 0.0f), P::Presence), 1.65f);
}

TEST(AssistProposals, PredictsTheLoudnessChangeOfWidthAndTone) {
    // Equal mid and side energy in every band: at Width 0 the side half drops out, g = -3.01 dB, and the
    // threshold a + b + g - 4 moves down by that much.
    ReferenceProfile profile = profile_of(-14.0f, 0.0f, -3.0f);
    for (MidSideBand& band : profile.bands) band.side = band.mid;
    profile.fit = TonalFit{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // A fit of all zeros predicts no change, which gives the reference point of -18 for the
    // comparisons below.
    EXPECT_FLOAT_EQ(value(propose_assist_patch(profile, 0, 0.0f), P::Threshold), -18.0f);
    // Low enough that the width comes out as 0, which removes the side energy and leaves half of
    // the total.
    profile.fit->side_level = -1000.0f;
    const Patch narrow = propose_assist_patch(profile, 0, 0.0f);
    EXPECT_EQ(value(narrow, P::Width), 0.0f);
    EXPECT_NEAR(value(narrow, P::Threshold), -18.0f + 10.0f * std::log10(0.5f), 1e-4f);

    // An Air boost on material with energy up high predicts a louder result; the prediction never
    // exceeds 5 dB.
    profile.fit = TonalFit{8.0f, 8.0f, 8.0f, 8.0f, 6.0f};
    const float boosted = value(propose_assist_patch(profile, 2, 0.0f), P::Threshold);
    // The two bounds hold the threshold between -17 and -13: the boost must raise the prediction
    // by more than 1 dB, but by no more than the 5 dB limit.
    EXPECT_GT(boosted, -18.0f + 1.0f);
    EXPECT_LE(boosted, -18.0f + 5.0f + 1e-5f);
}

// Bad numbers must not spread into the patch. The band value matters as well, because the
// predicted loudness change is summed from the bands. The expected threshold is the same -18 that
// a loudness of -14 gives.
TEST(AssistProposals, ProfileValuesThatAreNotNumbersStillGiveValidPatches) {
    ReferenceProfile profile = profile_of(kNaN, kNaN, kNaN);
    profile.bands[3].mid = kNaN;
    for (uint8_t style = 0; style < kAssistStyles; ++style) {
        const Patch patch = propose_assist_patch(profile, style, kNaN);
        EXPECT_TRUE(validate_patch(patch)) << int(style);
        EXPECT_EQ(value(patch, P::Threshold), -18.0f);
        EXPECT_EQ(value(patch, P::LimiterEnabled), 1.0f);
    }
}

// Style 3 is the first value past the end. It counts as a caller's error and fails a check, since
// propose_assist_patch returns a plain Patch and has no way to report a refusal.
TEST(AssistProposals, RefusesAStyleOutsideTheThree) {
    EXPECT_CHECK_FAILURE((void)propose_assist_patch(profile_of(-14.0f, 0.0f, -3.0f), 3, 0.0f), "style");
}

TEST(BuildAssistProposals, WrapsTheThreeStylesBesideTheMainProgram) {
    ProgramHistory main = create_program_history();
    // Input and Bypass get values other than their defaults so that the test can tell whether the
    // proposals take them over from the main program.
    ASSERT_TRUE(dispatch_audition_command(main, audition::SetValue{3.0f, P::Input}));
    ASSERT_TRUE(dispatch_audition_command(main, audition::SetValue{1.0f, P::Bypass}));
    const Patch main_effective = effective_patch(main.current());
    ReferenceProfile profile = profile_of(-14.0f, 0.0f, -3.0f);

    for (bool with_fit : {false, true}) {
        profile.fit = with_fit ? std::optional<TonalFit>(TonalFit{1.0f, 0.0f, -1.0f, 0.5f, 0.5f}) : std::nullopt;
        const auto proposals = build_assist_proposals(main, profile);
        ASSERT_TRUE(proposals);
        ASSERT_EQ(proposals->histories.size(), 3u);
        EXPECT_EQ(proposals->marker, with_fit ? 1 : 0);
        EXPECT_EQ(proposals->source, main_effective);
        for (uint8_t style = 0; style < kAssistStyles; ++style) {
            const ProgramHistory& history = proposals->histories[style];
            const Program& program = history.current();
            // Each proposal starts with no undo steps, although the main history has just received
            // two commands.
            EXPECT_TRUE(history.undo_entries().empty());
            EXPECT_EQ(program.selected, main.current().selected);
            EXPECT_EQ(program.scenes[1], main.current().scenes[1]) << "the other scene is kept";
            EXPECT_EQ(program.selected_scene().preset, std::nullopt);
            Patch expected = propose_assist_patch(profile, style, 3.0f);
            // propose_assist_patch takes only the input gain from the main program, so Bypass has
            // to be set here before the patches can match.
            set_patch_value(expected, P::Bypass, 1.0f);
            EXPECT_EQ(program.selected_scene().patch, expected) << int(style);
            // Both scenes are checked, so switching scenes inside a proposal keeps the main
            // program's Input and Bypass.
            for (const Scene& scene : program.scenes) {
                EXPECT_EQ(value(scene.patch, P::Input), 3.0f);
                EXPECT_EQ(value(scene.patch, P::Bypass), 1.0f);
            }
        }
    }
    EXPECT_EQ(effective_patch(main.current()), main_effective) << "the main history is only read";
}

// Uses measured values instead of chosen ones, so it checks only what must hold for any material:
// a valid patch, the limiter on at -1 and the main program's input gain.
TEST(BuildAssistProposals, FromTheDemoClipsAnalysis) {
    const SharedTrack track = synthesize_demo_clip();
    JobProgress record{WakeHandle{}};
    ProgressReporter progress(record);
    const auto analysis = run_spectrum_pass(*track, progress, kReferencePassProgress);
    ASSERT_TRUE(analysis);
    const auto profile = build_reference_profile(track->rate(), analysis->average, analysis->integrated,
                                                 analysis->true_peak, analysis->typical_peak);
    ASSERT_TRUE(profile);
    const ProgramHistory main = create_program_history();
    const auto proposals = build_assist_proposals(main, *profile);
    ASSERT_TRUE(proposals);
    for (const ProgramHistory& history : proposals->histories) {
        const Patch effective = effective_patch(history.current());
        EXPECT_TRUE(validate_patch(effective));
        EXPECT_EQ(value(effective, P::LimiterEnabled), 1.0f);
        EXPECT_EQ(value(effective, P::Ceiling), -1.0f);
        EXPECT_EQ(value(effective, P::Input), value(effective_patch(main.current()), P::Input));
    }
}

}  // namespace
}  // namespace veltrane
