/*
 * Checks how raw network outputs become a limited tonal fit, and then the whole path from a frame
 * to a fit. The shaping tests bypass the network: they pair hand-set features with chosen outputs
 * and vary one influence at a time, such as active groups, confidence, stereo width, region level
 * or correlation. The end-to-end tests use the shipped coefficients, so they assert directions,
 * limits and refusals instead of exact gains. Outputs are ordered bass, body, presence, air and
 * side level.
 */
#include "engine/assist/tonal_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assist/tests/tonal_test_frames.h"

namespace veltrane {
namespace {

// Features of a balanced stereo mix: every region at the mean, side ratio -19 dB (full stereo weight).
TonalFeatures stereo_features(uint64_t active_groups = 14) {
    // Levels stay 0, so each region gets its full boost. With the default 14 groups the activity
    // weight is (14 - 8)/6 = 1, and -19 dB gives a stereo weight of (34 - 19)/15 = 1, so shaped
    // outputs pass through unscaled.
    TonalFeatures features;
    features.active_groups = active_groups;
    features.side_ratios = {-19.0, -19.0, -19.0};
    features.side_ratio = -19.0;
    return features;
}

TonalFitRaw raw_with(std::array<double, 5> outputs, double confidence = 1.0) { return {outputs, confidence}; }

double length_of(const TonalFit& fit) {
    // Covers the four gains alone; the side level has its own limits and does not count towards
    // the combined length.
    return std::sqrt(fit.bass * fit.bass + fit.body * fit.body + fit.presence * fit.presence + fit.air * fit.air);
}

// Shaped outputs worked out by hand: 0.75·o·(1 - 0.82·e^(-o²/3.5)) and 0.7·o·(1 - 0.82·e^(-o²/3.5)).
constexpr double kShapedGain2 = 1.1077449;     // o = 2
// For o = 2 the exponential is 0.3189, so the gain is 0.75·2·(1 - 0.82·0.3189) = 1.1077; a plain
// 0.75·o would give 1.5.
constexpr double kShapedGainMinus1 = -0.2878415;  // o = -1
constexpr double kShapedSide1 = 0.2686520;     // o = 1
constexpr double kShapedSideMinus2 = -1.0338953;  // o = -2

TEST(TonalFitShaping, ShapesEachOutputAtFullWeight) {
    // The four gains have a combined length of about 1.62 dB, below the 2.5 dB cap, so the cap
    // does not disturb the expected values.
    const TonalFit fit = shape_tonal_fit(stereo_features(), raw_with({2, -1, 2, -1, 1}), 0.5f);
    EXPECT_NEAR(fit.bass, kShapedGain2, 1e-6);
    EXPECT_NEAR(fit.body, kShapedGainMinus1, 1e-6);
    EXPECT_NEAR(fit.presence, kShapedGain2, 1e-6);
    EXPECT_NEAR(fit.air, kShapedGainMinus1, 1e-6);
    EXPECT_NEAR(fit.side_level, kShapedSide1, 1e-6);
}

TEST(TonalFitShaping, WeightsFollowActiveGroupsConfidenceAndStereoWidth) {
    struct Case {
        uint64_t active_groups;
        double confidence;
        double side_ratio;
        double gain_weight;  // G·H
        double side_weight;  // S·G
    };
    const Case cases[] = {
        {9, 1.0, -19.0, 1.0 / 6.0, 1.0 / 6.0},    // (9 - 8)/6
        {11, 1.0, -19.0, 0.5, 0.5},
        {14, 0.25, -19.0, 0.25, 0.25},
        {16, 1.0, -19.0, 1.0, 1.0},               // G saturates at 1
        {14, 1.0, -26.5, 0.64, 0.5},              // S = 0.5, H = 0.72·0.5 + 0.28
        {14, 1.0, -30.0, 0.28 + 0.72 * 4.0 / 15.0, 4.0 / 15.0},
        {14, 1.0, -34.0, 0.28, 0.0},              // S = 0: side below -31 dB, no side change
    };
    for (const Case& c : cases) {
        TonalFeatures features = stereo_features(c.active_groups);
        // Shaping reads just the overall ratio, so the three range ratios can stay at -19 dB.
        features.side_ratio = c.side_ratio;
        // The side output is a cut, which keeps the correlation rule out of this test. At full
        // weight the gains have a length of about 1.94 dB, so the combined cap stays out of it
        // too.
        const TonalFit fit = shape_tonal_fit(features, raw_with({2, 2, -1, 2, -2}, c.confidence), 0.5f);
        EXPECT_NEAR(fit.bass, kShapedGain2 * c.gain_weight, 1e-6) << c.active_groups << " " << c.side_ratio;
        EXPECT_NEAR(fit.presence, kShapedGainMinus1 * c.gain_weight, 1e-6) << c.active_groups << " " << c.side_ratio;
        EXPECT_NEAR(fit.side_level, kShapedSideMinus2 * c.side_weight, 1e-6) << c.active_groups << " " << c.side_ratio;
    }
}

TEST(TonalFitShaping, BoostsFadeOutForRegionsFarBelowTheMean) {
    // The loudest group of a region decides: within 15 dB of the mean a full boost, 29 dB or more below none.
    struct Case {
        double region_level;
        double allowance;
    };
    // The allowance is (level + 29)/14 limited to 0..1, so -22 dB gives 7/14 = 0.5, and the ends
    // of the slope lie at -15 and -29 dB.
    const Case cases[] = {{-10.0, 1.0}, {-15.0, 1.0}, {-22.0, 0.5}, {-29.0, 0.0}, {-40.0, 0.0}};
    for (const Case& c : cases) {
        TonalFeatures features = stereo_features();
        // The other groups sit at -60 dB, so an average over the region would fail where the
        // loudest group passes. Group 15 also proves that the last group of a region is included.
        for (int g : {2, 3, 4, 13, 14, 15}) features.levels[static_cast<size_t>(g)] = -60.0;
        features.levels[3] = c.region_level;   // bass region
        features.levels[15] = c.region_level;  // air region
        const TonalFit boosted = shape_tonal_fit(features, raw_with({2, 0, 0, 2, 0}), 0.5f);
        EXPECT_NEAR(boosted.bass, kShapedGain2 * c.allowance, 1e-6) << c.region_level;
        EXPECT_NEAR(boosted.air, kShapedGain2 * c.allowance, 1e-6) << c.region_level;
        const TonalFit cut = shape_tonal_fit(features, raw_with({-1, 0, 0, -1, 0}), 0.5f);
        EXPECT_NEAR(cut.bass, kShapedGainMinus1, 1e-6) << "cuts are always allowed";
        EXPECT_NEAR(cut.air, kShapedGainMinus1, 1e-6);
    }
}

TEST(TonalFitShaping, CapsEachGainAndTheirCombinedLength) {
    // 0.75·40 = 30 is clamped to 2.5, and the length is then exactly 2.5, which needs no further
    // scaling.
    const TonalFit one_large = shape_tonal_fit(stereo_features(), raw_with({40, 0, 0, 0, 0}), 0.5f);
    EXPECT_FLOAT_EQ(one_large.bass, 2.5f);
    const TonalFit all_large = shape_tonal_fit(stereo_features(), raw_with({10, -10, 10, -10, 0}), 0.5f);
    EXPECT_FLOAT_EQ(all_large.bass, 1.25f);  // each clamped to 2.5, then the length 5 scaled to 2.5
    EXPECT_FLOAT_EQ(all_large.body, -1.25f);
    EXPECT_NEAR(length_of(all_large), 2.5, 1e-6);
    const TonalFit within = shape_tonal_fit(stereo_features(), raw_with({2, 2, 2, 2, 0}), 0.5f);
    EXPECT_NEAR(length_of(within), 2 * kShapedGain2, 1e-6);  // 2.2 dB: left alone
}

TEST(TonalFitShaping, SideBoostsNeedCorrelatedMaterialAndCutsStopAtTheLimit) {
    EXPECT_FLOAT_EQ(shape_tonal_fit(stereo_features(), raw_with({0, 0, 0, 0, 10}), 0.5f).side_level, 1.7f);
    // A correlation of exactly 0.2 still blocks the boost, because it has to lie above that value.
    // The two cuts that follow pass at lower and even negative correlation.
    EXPECT_FLOAT_EQ(shape_tonal_fit(stereo_features(), raw_with({0, 0, 0, 0, 10}), 0.2f).side_level, 0.0f);
    EXPECT_FLOAT_EQ(shape_tonal_fit(stereo_features(), raw_with({0, 0, 0, 0, -10}), 0.1f).side_level, -1.65f);
    EXPECT_NEAR(shape_tonal_fit(stereo_features(), raw_with({0, 0, 0, 0, -2}), -0.5f).side_level, kShapedSideMinus2,
                1e-6);
}

TEST(TonalFitUsable, NeedsNineActiveGroupsAndFiniteValues) {
    // With 8 active groups the weight (8 - 8)/6 would be 0, so 9 is the first count that can give
    // a non-zero fit.
    EXPECT_FALSE(tonal_fit_usable(stereo_features(8), 0.5f));
    EXPECT_TRUE(tonal_fit_usable(stereo_features(9), 0.5f));
    EXPECT_FALSE(tonal_fit_usable(stereo_features(), std::numeric_limits<float>::quiet_NaN()));
    TonalFeatures features = stereo_features();
    // Group 14 is the last level that the check covers.
    features.levels[14] = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(tonal_fit_usable(features, 0.5f));
    features = stereo_features();
    features.levels[0] = std::numeric_limits<double>::infinity();  // group 0 is not read
    EXPECT_TRUE(tonal_fit_usable(features, 0.5f));
}

TEST(FitTonalBalance, CorrectsAKnownTiltTowardsTheNeutralBalance) {
    const auto neutral = fit_tonal_balance(test_frames::neutral_frame());
    ASSERT_TRUE(neutral);
    EXPECT_LT(length_of(*neutral), 0.6) << "a balanced mix needs little correction";

    test_frames::FrameShape heavy;
    // These are the bass and air regions of the boost allowance. The changes raise the mean by (15
    // - 5)/12 = 0.83 dB, which puts group 13 at about -15.5 dB, so an air boost keeps about 96 %
    // of its size.
    for (int g : {2, 3, 4}) heavy.group_db[static_cast<size_t>(g)] += 5.0;  // too much bass
    for (int g : {13, 14, 15}) heavy.group_db[static_cast<size_t>(g)] -= 5.0;  // too little air
    const auto fit = fit_tonal_balance(test_frames::frame_of(heavy));
    ASSERT_TRUE(fit);
    // The comparison is with the neutral fit, not with 0, because the network may ask for small
    // corrections even there.
    EXPECT_LT(fit->bass, neutral->bass - 0.3f);
    EXPECT_GT(fit->air, neutral->air + 0.3f);
}

TEST(FitTonalBalance, StaysWithinItsLimitsAcrossManyShapes) {
    // The shapes are computed from the seed, so a failing seed can be repeated. Groups swing by up
    // to 7 dB, and the side runs from -30 to +6 dB in steps of 3.
    for (int seed = 0; seed < 200; ++seed) {
        test_frames::FrameShape shape;
        for (int g = 0; g < 16; ++g)
            shape.group_db[static_cast<size_t>(g)] += 7.0 * std::sin(seed * 1.7 + g * (0.3 + 0.01 * seed));
        shape.side_db = -30.0 + (seed % 13) * 3.0;
        shape.correlation = static_cast<float>((seed % 7) * 0.15);  // 0..0.9
        const auto fit = fit_tonal_balance(test_frames::frame_of(shape));
        // A shape may lie too far from the fitted material to get an answer; the limits apply to
        // the fits that exist.
        if (!fit) continue;
        EXPECT_LE(length_of(*fit), 2.5 + 1e-5) << seed;
        for (float gain : {fit->bass, fit->body, fit->presence, fit->air}) {
            EXPECT_GE(gain, -2.5f);
            EXPECT_LE(gain, 2.5f);
        }
        EXPECT_GE(fit->side_level, -1.65f) << seed;
        // A correlation of 0 or 0.15 forbids a side boost, while 0.3 and above allow up to 1.7 dB.
        EXPECT_LE(fit->side_level, shape.correlation > 0.2f ? 1.7f : 0.0f) << seed;
    }
}

TEST(FitTonalBalance, MonoMaterialGetsNoSideChange) {
    test_frames::FrameShape mono;
    // The side ratio becomes -48 dB, below the -31 dB cut-off, so the side change is exactly 0.
    // The gains remain, at 0.28 of their size.
    mono.side_db = -INFINITY;
    const auto fit = fit_tonal_balance(test_frames::frame_of(mono));
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->side_level, 0.0f);
}

TEST(FitTonalBalance, AbsentForSilenceUnusableCorrelationOrUnknownMaterial) {
    SpectrumFrame quiet = test_frames::neutral_frame();
    // The band energies stay neutral, so the tone levels alone cause the refusal. The first one
    // sits exactly on -75 dB, which still counts as silent.
    quiet.tone_levels = {-75.0f, -80.0f, -120.0f, -76.0f};
    EXPECT_FALSE(fit_tonal_balance(quiet));
    SpectrumFrame no_correlation = test_frames::neutral_frame();
    no_correlation.correlation = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(fit_tonal_balance(no_correlation));
    test_frames::FrameShape extreme;
    // Group 7 ends at 31.6 - 2.5 = 29.1 dB above the mean, a standardised value of about 8.5, well
    // past the 4.8 limit. Eleven groups remain active, so the group count is not what refuses it.
    extreme.group_db[7] += 30.0;  // one group far outside the fitted material: confidence 0
    EXPECT_FALSE(fit_tonal_balance(test_frames::frame_of(extreme)));
    EXPECT_FALSE(fit_tonal_balance(SpectrumFrame{}));
}

}  // namespace
}  // namespace veltrane
