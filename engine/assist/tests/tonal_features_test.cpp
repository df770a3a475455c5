/*
 * Checks both steps from a spectrum frame to tonal features: left, right and cross energy become
 * mid and side per band, and those bands become group levels, an active-group count and side
 * ratios. Apart from the silent case, the feature tests start from shared frames whose group
 * balance and side ratio are chosen in dB, so the expected features follow from the inputs. The
 * last test covers bands that must give no features.
 */
#include "engine/assist/tonal_features.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assist/tests/tonal_test_frames.h"

namespace veltrane {
namespace {

TEST(MidSideBands, SplitsLeftRightAndCrossIntoMidAndSideFlooredAtZero) {
    SpectrumFrame frame;
    frame.bands[0] = {4.0f, 4.0f, 4.0f};   // identical channels: all mid
    frame.bands[1] = {4.0f, 4.0f, -4.0f};  // opposite channels: all side
    frame.bands[2] = {1.0f, 0.0f, 0.0f};   // one channel: half mid, half side
    frame.bands[3] = {1.0f, 1.0f, 3.0f};   // inconsistent cross term: side floored
    const MidSideBands bands = mid_side_bands(frame);
    EXPECT_EQ(bands[0], (MidSideBand{4.0f, 0.0f}));
    EXPECT_EQ(bands[1], (MidSideBand{0.0f, 4.0f}));
    EXPECT_EQ(bands[2], (MidSideBand{0.25f, 0.25f}));
    // Both channels give (1 + 1)/4 = 0.5 and half the cross term is 1.5, so mid is 2 and side
    // would be -1 without the floor.
    EXPECT_EQ(bands[3], (MidSideBand{2.0f, 0.0f}));
}

TEST(TonalFeatures, GroupLevelsAreRelativeToTheMidRangeMean) {
    const auto features = tonal_features(mid_side_bands(test_frames::neutral_frame()));
    ASSERT_TRUE(features);
    // Groups 2 to 13 of the neutral shape sum to 34.5 - 34.5 = 0 dB, so the expected levels are
    // practically the table itself.
    double mean_of_mid_groups = 0.0;
    for (int g = 2; g <= 13; ++g) mean_of_mid_groups += test_frames::kNeutralGroupDb[static_cast<size_t>(g)];
    mean_of_mid_groups /= 12.0;
    for (int g = 0; g < kToneGroups; ++g)
        EXPECT_NEAR(features->levels[static_cast<size_t>(g)],
                    test_frames::kNeutralGroupDb[static_cast<size_t>(g)] - mean_of_mid_groups, 1e-4)
            << "group " << g;
    EXPECT_EQ(features->active_groups, 16u);
    for (double ratio : features->side_ratios) EXPECT_NEAR(ratio, -14.0, 1e-4);
    EXPECT_NEAR(features->side_ratio, -14.0, 1e-4);
}

TEST(TonalFeatures, MonoMaterialHasTheLowestSideRatio) {
    test_frames::FrameShape shape;
    shape.side_db = -INFINITY;
    const auto features = tonal_features(mid_side_bands(test_frames::frame_of(shape)));
    ASSERT_TRUE(features);
    EXPECT_EQ(features->side_ratio, -48.0);  // about -90 dB before the clamp
    for (double ratio : features->side_ratios) EXPECT_EQ(ratio, -48.0);
}

TEST(TonalFeatures, CountsGroupsAboveTheActivityThreshold) {
    test_frames::FrameShape shape;
    // Groups 0 to 8 keep their neutral levels, which gives the count of 9.
    for (int g = 9; g < 16; ++g) shape.group_db[static_cast<size_t>(g)] = -80.0;  // far below 1.2e-4 of the total
    const auto features = tonal_features(mid_side_bands(test_frames::frame_of(shape)));
    ASSERT_TRUE(features);
    EXPECT_EQ(features->active_groups, 9u);
}

TEST(TonalFeatures, RefusesSilenceAndValuesThatAreNotUsable) {
    EXPECT_FALSE(tonal_features(MidSideBands{}));
    const float bad_values[] = {-1e-3f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float bad : bad_values) {
        // The bands are rebuilt before each bad value, so a single field is the sole cause of the
        // refusal. Band 47 also proves that the check reaches the last band.
        MidSideBands bands = mid_side_bands(test_frames::neutral_frame());
        bands[20].side = bad;
        EXPECT_FALSE(tonal_features(bands)) << bad;
        bands = mid_side_bands(test_frames::neutral_frame());
        bands[47].mid = bad;
        EXPECT_FALSE(tonal_features(bands)) << bad;
    }
}

}  // namespace
}  // namespace veltrane
