/*
 * Checks which measurements build_reference_profile accepts and what it stores. Most tests start
 * from the neutral frame and change one thing, so a refusal can be traced to a single condition.
 * The remaining tests cover a profile without a fit and one built from the analysis of a
 * synthesized clip.
 */
#include "engine/assist/reference_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/test_support/non_finite.h"
#include "engine/analysis/track_analysis.h"
#include "engine/assist/tests/tonal_test_frames.h"
#include "engine/tracks/demo_clip.h"

namespace veltrane {
namespace {

using veltrane::test_support::kNaN;
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ReferenceProfile, SummarisesAUsableFrame) {
    const SpectrumFrame frame = test_frames::neutral_frame();
    const auto profile = build_reference_profile(44100, frame, -14.0f, -0.5f, -3.0f);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->rate, 44100u);
    EXPECT_EQ(profile->bands, mid_side_bands(frame));
    EXPECT_EQ(profile->loudness, -14.0f);
    EXPECT_EQ(profile->true_peak, -0.5f);
    EXPECT_EQ(profile->typical_peak, -3.0f);
    EXPECT_EQ(profile->fit, fit_tonal_balance(frame));
    // Needed beside the comparison above, which would also hold if both fits were empty.
    EXPECT_TRUE(profile->fit);
}

TEST(ReferenceProfile, TypicalPeakNeverLiesAboveTheTruePeak) {
    const SpectrumFrame frame = test_frames::neutral_frame();
    // -0.4 and 3 lie above the true peak. Minus infinity lies below it and would pass the
    // comparison alone, so only the finiteness test replaces it.
    for (float estimate : {-0.4f, 3.0f, kNaN, kInf, -kInf})
        EXPECT_EQ(build_reference_profile(48000, frame, -14.0f, -0.5f, estimate)->typical_peak, -0.5f) << estimate;
    EXPECT_EQ(build_reference_profile(48000, frame, -14.0f, -0.5f, -0.5f)->typical_peak, -0.5f);
}

TEST(ReferenceProfile, RefusesUnusableInputs) {
    struct Case {
        const char* what;
        uint32_t rate;
        float loudness;
        float true_peak;
        bool present;
    };
    // Each refused row has a single value out of range, and the accepted rows sit on the limits,
    // which shows that both ends belong to the range. The row with loudness 30.5 therefore uses a
    // peak of 31, still allowed.
    const Case cases[] = {
        {"lowest rate", 8000, -14.0f, -1.0f, true},        {"highest rate", 384000, -14.0f, -1.0f, true},
        {"rate too low", 7999, -14.0f, -1.0f, false},      {"rate too high", 384001, -14.0f, -1.0f, false},
        {"loudest", 48000, 30.0f, 36.0f, true},            {"quietest", 48000, -60.0f, -65.0f, true},
        {"too quiet", 48000, -60.5f, -1.0f, false},        {"too loud", 48000, 30.5f, 31.0f, false},
        {"peak too low", 48000, -60.0f, -65.5f, false},    {"peak too high", 48000, -14.0f, 36.5f, false},
        {"loudness NaN", 48000, kNaN, -1.0f, false},       {"peak NaN", 48000, -14.0f, kNaN, false},
    };
    const SpectrumFrame frame = test_frames::neutral_frame();
    for (const Case& c : cases)
        EXPECT_EQ(build_reference_profile(c.rate, frame, c.loudness, c.true_peak, -3.0f).has_value(), c.present)
            << c.what;
}

TEST(ReferenceProfile, RefusesSilentOrUnusableSpectra) {
    SpectrumFrame quiet = test_frames::neutral_frame();
    // A level of exactly -75 does not count as audible; raising a single group to -74.9 is enough.
    quiet.tone_levels = {-75.0f, -75.0f, -90.0f, -120.0f};
    EXPECT_FALSE(build_reference_profile(48000, quiet, -14.0f, -1.0f, -3.0f));
    quiet.tone_levels[2] = -74.9f;
    EXPECT_TRUE(build_reference_profile(48000, quiet, -14.0f, -1.0f, -3.0f));

    SpectrumFrame no_correlation = test_frames::neutral_frame();
    no_correlation.correlation = kInf;
    EXPECT_FALSE(build_reference_profile(48000, no_correlation, -14.0f, -1.0f, -3.0f));

    SpectrumFrame broken = test_frames::neutral_frame();
    // One bad band out of 48 makes the whole spectrum unusable.
    broken.bands[10].left = kNaN;
    EXPECT_FALSE(build_reference_profile(48000, broken, -14.0f, -1.0f, -3.0f));

    SpectrumFrame no_energy = test_frames::neutral_frame();
    // The tone levels stay at their neutral values, so the audibility test still passes and the
    // refusal comes from the empty bands.
    no_energy.bands = {};
    EXPECT_FALSE(build_reference_profile(48000, no_energy, -14.0f, -1.0f, -3.0f));
}

// The fit is optional: a balance it cannot handle still gives a profile, and the proposals then
// start from the default Patch.
TEST(ReferenceProfile, KeepsAProfileWithoutAFit) {
    test_frames::FrameShape extreme;
    extreme.group_db[7] += 30.0;  // too unlike the fitted material for the network
    const auto profile = build_reference_profile(48000, test_frames::frame_of(extreme), -14.0f, -1.0f, -3.0f);
    ASSERT_TRUE(profile);
    EXPECT_FALSE(profile->fit);
}

TEST(ReferenceProfile, BuildsFromTheDemoClipsAnalysis) {
    const SharedTrack track = synthesize_demo_clip();
    JobProgress record{WakeHandle{}};
    ProgressReporter progress(record);
    const auto analysis = run_spectrum_pass(*track, progress, kReferencePassProgress);
    ASSERT_TRUE(analysis);
    const auto profile = build_reference_profile(track->rate(), analysis->average, analysis->integrated,
                                                 analysis->true_peak, analysis->typical_peak);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->loudness, analysis->integrated);
    // The clip's exact peaks are not fixed here, only their order.
    EXPECT_LE(profile->typical_peak, profile->true_peak);
}

}  // namespace
}  // namespace veltrane
