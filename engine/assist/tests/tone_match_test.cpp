/*
 * Checks that two sets of four tone levels turn into equaliser gains on a copy of a given patch.
 * Each gain follows how far its band's difference, second minus first, lies from the mean
 * difference M, scaled by 0.63 and limited to ±4 dB. An overall level change therefore gives no
 * gain.
 */
#include "engine/assist/tone_match.h"

#include <gtest/gtest.h>

#include <array>

namespace veltrane {
namespace {

SpectrumFrame tones(std::array<float, kToneBands> levels) {
    SpectrumFrame frame;
    frame.tone_levels = levels;
    return frame;
}

TEST(CompareBandLevels, GainsFollowTheDifferencesAroundTheirMean) {
    const struct {
        const char* name;
        std::array<float, 4> first;
        std::array<float, 4> second;
        std::array<float, 4> gains;
    } cases[] = {
        // M = 3: 9 × 0.63 = 5.67 is clamped to 4; -3 × 0.63 = -1.89.
        {"+12 dB in one band", {-20, -20, -20, -20}, {-8, -20, -20, -20}, {4.0f, -1.89f, -1.89f, -1.89f}},
        // The silent band counts as 0: M = (6 + 0 + 0 + 0) / 4.
        {"one band silent", {-20, -20, -20, -80}, {-14, -20, -20, -30}, {2.835f, -0.945f, -0.945f, -0.945f}},
        {"differences clamped to 30", {-70, -20, -20, -20}, {0, -20, -20, -20}, {4.0f, -4.0f, -4.0f, -4.0f}},
        {"equal balance", {-10, -12, -15, -30}, {-4, -6, -9, -24}, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    // In the second case 6 - 1.5 = 4.5 gives 2.835. In the third, 70 is cut to 30, so M = 7.5; the
    // results 14.2 and -4.7 both reach the limit.
    for (const auto& c : cases) {
        Patch base = default_patch();
        // Tone starts disabled and the threshold is set explicitly, so the test can see that
        // matching switches tone on and carries an unrelated setting over.
        set_patch_value(base, ParamId::ToneEnabled, 0.0f);
        set_patch_value(base, ParamId::Threshold, -20.0f);
        const std::optional<Patch> matched = compare_band_levels(tones(c.first), tones(c.second), base);
        ASSERT_TRUE(matched) << c.name;
        EXPECT_NEAR(patch_value(*matched, ParamId::Bass), c.gains[0], 1e-5) << c.name;
        EXPECT_NEAR(patch_value(*matched, ParamId::Body), c.gains[1], 1e-5) << c.name;
        EXPECT_NEAR(patch_value(*matched, ParamId::Presence), c.gains[2], 1e-5) << c.name;
        EXPECT_NEAR(patch_value(*matched, ParamId::Air), c.gains[3], 1e-5) << c.name;
        EXPECT_EQ(patch_value(*matched, ParamId::ToneEnabled), 1.0f) << c.name;
        EXPECT_EQ(patch_value(*matched, ParamId::Threshold), -20.0f) << c.name;
    }
}

TEST(CompareBandLevels, NothingWhenEitherFrameIsSilentInAllBands) {
    // The level of exactly -75 dB counts as silent too. Both argument orders are tried, since
    // either silent frame must prevent a match.
    const SpectrumFrame silent = tones({-75, -90, -120, -76});
    const SpectrumFrame music = tones({-20, -20, -20, -20});
    EXPECT_FALSE(compare_band_levels(silent, music, default_patch()));
    EXPECT_FALSE(compare_band_levels(music, silent, default_patch()));
}

}  // namespace
}  // namespace veltrane
