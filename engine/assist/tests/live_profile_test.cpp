#include "engine/assist/live_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assist/tests/tonal_test_frames.h"

namespace veltrane {
namespace {

constexpr uint32_t kWindowFrames = 4800;

// A 100 ms window at 48 kHz with K-weighted mean square `mean_square`, sample peak `peak`, correlation 0.6
// and the neutral test balance scaled by `band_scale`.
LiveWindowTotals window(double mean_square, float peak, float band_scale = 1.0f) {
    LiveWindowTotals w;
    const SpectrumFrame frame = test_frames::neutral_frame();
    for (int k = 0; k < kSpectrumBands; ++k) {
        const BandEnergy& b = frame.bands[static_cast<size_t>(k)];
        w.bands[static_cast<size_t>(k)] = {b.left * band_scale, b.right * band_scale, b.cross * band_scale};
    }
    w.k_weighted_energy = mean_square * kWindowFrames;
    w.left_squares = 100.0;
    w.right_squares = 100.0;
    w.products = 60.0;
    w.frames = kWindowFrames;
    w.peak = peak;
    return w;
}

// Below the signal test (1.2e-6 per frame), with bands that would spoil the summary if they were taken.
LiveWindowTotals silent_window() {
    LiveWindowTotals w = window(1.2e-6, 0.9f, 1000.0f);
    w.products = -100.0;
    return w;
}

TEST(LiveProfile, WaitsForFullCoverage) {
    const std::vector<LiveWindowTotals> windows(30, window(0.01, 0.25f));
    EXPECT_FALSE(summarize_live_analysis({0.99f, 48000, windows}));
    EXPECT_TRUE(summarize_live_analysis({1.0f, 48000, windows}));
}

TEST(LiveProfile, NothingWithoutAWindowOfSignal) {
    const std::vector<LiveWindowTotals> windows(60, silent_window());
    EXPECT_FALSE(summarize_live_analysis({1.0f, 48000, windows}));
    EXPECT_FALSE(summarize_live_analysis({1.0f, 48000, {}}));
}

TEST(LiveProfile, SummarisesOnlyTheWindowsWithSignal) {
    std::vector<LiveWindowTotals> windows;
    for (int i = 0; i < 30; ++i) {
        windows.push_back(window(0.01, i == 7 ? 0.5f : 0.25f, i % 2 == 0 ? 1.0f : 3.0f));
        if (i % 5 == 0) windows.push_back(silent_window());
    }
    const auto profile = summarize_live_analysis({1.0f, 44100, windows});
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->rate, 44100u);
    EXPECT_NEAR(profile->loudness, 10.0 * std::log10(0.01) - 0.691, 1e-4);
    EXPECT_NEAR(profile->true_peak, 20.0 * std::log10(0.5) + 0.8, 1e-4);
    // 29 windows at 0.25 (-11.24 dB with the 0.8 dB allowance) land in the -11 dB counter; the loudest
    // window alone is the top 5 %.
    EXPECT_FLOAT_EQ(profile->typical_peak, -11.0f);

    // Mean bands of the taken windows: twice the neutral balance.
    const MidSideBands neutral = mid_side_bands(test_frames::neutral_frame());
    for (int k = 0; k < kSpectrumBands; ++k) {
        EXPECT_NEAR(profile->bands[static_cast<size_t>(k)].mid, 2.0f * neutral[static_cast<size_t>(k)].mid,
                    1e-6f * neutral[static_cast<size_t>(k)].mid);
        EXPECT_NEAR(profile->bands[static_cast<size_t>(k)].side, 2.0f * neutral[static_cast<size_t>(k)].side,
                    1e-5f * neutral[static_cast<size_t>(k)].mid);
    }

    // The fit reads the mean balance and the correlation of the summed samples, 60 / sqrt(100 · 100).
    SpectrumFrame mean_frame = test_frames::neutral_frame();
    for (BandEnergy& band : mean_frame.bands) band = {band.left * 2, band.right * 2, band.cross * 2};
    mean_frame.correlation = 0.6f;
    ASSERT_TRUE(profile->fit);
    EXPECT_EQ(profile->fit, fit_tonal_balance(mean_frame));
}

TEST(LiveProfile, QuietToneGroupsMakeNoProfile) {
    // Enough energy for the features (above 1e-8 in all), but every tone group's energy stays below
    // 3.2e-8, that is at or below -75 dB.
    const std::vector<LiveWindowTotals> windows(30, window(0.01, 0.25f, 4e-7f));
    SpectrumFrame faint;
    faint.bands = windows[0].bands;
    ASSERT_TRUE(tonal_features(mid_side_bands(faint)));
    EXPECT_FALSE(summarize_live_analysis({1.0f, 48000, windows}));
    const std::vector<LiveWindowTotals> louder(30, window(0.01, 0.25f, 4e-6f));
    EXPECT_TRUE(summarize_live_analysis({1.0f, 48000, louder}));
}

}  // namespace
}  // namespace veltrane
