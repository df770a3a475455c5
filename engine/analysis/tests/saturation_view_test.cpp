#include "engine/analysis/saturation_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace veltrane {
namespace {

std::vector<TracePoint> trace_of(size_t count, float dynamics_peak) {
    std::vector<TracePoint> points(count);
    for (TracePoint& p : points) p.dynamics_peak = dynamics_peak;
    return points;
}

std::vector<float> levels_of(const std::vector<ColourProfile>& profiles) {
    std::vector<float> levels;
    for (const ColourProfile& p : profiles) levels.push_back(p.level);
    return levels;
}

const Patch kPatch = default_patch();

void expect_same_profile(const ColourProfile& actual, const ColourProfile& expected) {
    EXPECT_EQ(actual.level, expected.level);
    EXPECT_EQ(actual.fundamental, expected.fundamental);
    EXPECT_EQ(actual.harmonics, expected.harmonics);
}

TEST(SaturationViewData, QuietOrMissingTracesGiveOneProfileAtMinus9Db) {
    const std::vector<std::vector<TracePoint>> quiet = {{}, trace_of(50, -120.0f), trace_of(50, -62.5f)};
    for (const auto& trace : quiet) {
        const std::vector<ColourProfile> profiles = saturation_view_data(trace, kPatch, 48000);
        ASSERT_EQ(profiles.size(), 1u) << trace.size();
        expect_same_profile(profiles[0], colour_harmonic_profile(kPatch, 48000, -9.0f));
    }
}

TEST(SaturationViewData, OneProfilePerFourthPointBackFromTheNewest) {
    const std::pair<size_t, size_t> counts[] = {{1, 1}, {4, 1}, {5, 2}, {10, 3}, {68, 17}, {69, 18}, {96, 18}, {200, 18}};
    for (auto [points, profiles] : counts)
        EXPECT_EQ(saturation_view_data(trace_of(points, -20.0f), kPatch, 48000).size(), profiles) << points;
}

TEST(SaturationViewData, TheSmoothedPeakIsSampledNewestFirst) {
    // Ten points at −40 dB then one at −10: the newest level rises by 0.67 of the step, older ones stay.
    std::vector<TracePoint> trace = trace_of(11, -40.0f);
    trace.back().dynamics_peak = -10.0f;
    const std::vector<ColourProfile> profiles = saturation_view_data(trace, kPatch, 44100);
    EXPECT_EQ(levels_of(profiles), (std::vector<float>{-40.0f + 30.0f * 0.67f, -40.0f, -40.0f}));
    expect_same_profile(profiles[0], colour_harmonic_profile(kPatch, 44100, -40.0f + 30.0f * 0.67f));
    // Falling levels follow slowly: 0.045 of the step per point.
    trace.back().dynamics_peak = -100.0f;
    EXPECT_FLOAT_EQ(levels_of(saturation_view_data(trace, kPatch, 44100))[0], -40.0f - 60.0f * 0.045f);
}

TEST(SaturationViewData, OnlyTheNewest96PointsAreSmoothed) {
    // Loud points older than the newest 96 would hold the smoothed level up for long after.
    std::vector<TracePoint> trace = trace_of(104, 0.0f);
    const std::vector<TracePoint> recent = trace_of(96, -30.0f);
    trace.insert(trace.end(), recent.begin(), recent.end());
    const std::vector<ColourProfile> profiles = saturation_view_data(trace, kPatch, 48000);
    EXPECT_EQ(levels_of(profiles), std::vector<float>(18, -30.0f));
}

TEST(SaturationViewData, OneSampledLevelAtOrAboveMinus62DbIsEnough) {
    // The oldest of nine points at −50 dB, the rest at −90: the smoothed level falls to −56.7 dB four
    // points later and to −62.3 dB at the newest, so the older two levels are loud enough.
    std::vector<TracePoint> trace = trace_of(9, -90.0f);
    trace[0].dynamics_peak = -50.0f;
    const std::vector<float> levels = levels_of(saturation_view_data(trace, kPatch, 48000));
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_LT(levels[0], -62.0f);
    EXPECT_GE(levels[1], -62.0f);

    // A level that is not a number counts as loud; its profile falls back to −9 dB.
    trace = trace_of(9, -90.0f);
    trace.back().dynamics_peak = NAN;
    const std::vector<ColourProfile> profiles = saturation_view_data(trace, kPatch, 48000);
    ASSERT_EQ(profiles.size(), 3u);
    EXPECT_EQ(profiles[0].level, -9.0f);
    EXPECT_EQ(profiles[1].level, -72.0f);  // the colour profile's lowest level
}

}  // namespace
}  // namespace veltrane
