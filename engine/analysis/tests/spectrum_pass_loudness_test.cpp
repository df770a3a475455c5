// The pass's loudness and true peak against libebur128, and the passages it suggests on a track with two
// loud stretches.

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "engine/analysis/suggested_passages.h"
#include "engine/analysis/track_analysis.h"

namespace veltrane {
namespace {

struct Stretch {
    double seconds;
    double level_db;  // gain of the noise
};

// Independent noise per channel, low-passed at a fifth of the rate by a windowed-sinc filter so that the
// true peak does not hinge on content near Nyquist, in stretches of the given levels.
std::vector<float> band_limited_noise(uint32_t rate, const std::vector<Stretch>& stretches, uint32_t seed) {
    constexpr int kTaps = 63;
    std::array<double, kTaps> kernel{};
    for (int t = 0; t < kTaps; ++t) {
        const double x = t - (kTaps - 1) / 2.0;
        const double sinc = x == 0.0 ? 0.4 : std::sin(0.4 * std::numbers::pi * x) / (std::numbers::pi * x);
        kernel[t] = sinc * (0.42 - 0.5 * std::cos(2 * std::numbers::pi * t / (kTaps - 1)) +
                            0.08 * std::cos(4 * std::numbers::pi * t / (kTaps - 1)));
    }
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::array<std::array<double, kTaps>, 2> history{};
    std::vector<float> out;
    for (const Stretch& stretch : stretches) {
        const double gain = 2.0 * std::pow(10.0, stretch.level_db / 20.0);
        for (uint64_t i = 0; i < static_cast<uint64_t>(stretch.seconds * rate); ++i) {
            for (auto& channel : history) {
                std::copy_backward(channel.begin(), channel.end() - 1, channel.end());
                channel[0] = uniform(random);
                double y = 0.0;
                for (int t = 0; t < kTaps; ++t) y += kernel[t] * channel[t];
                out.push_back(static_cast<float>(gain * y));
            }
        }
    }
    return out;
}

struct Oracle {
    double integrated;
    double true_peak_db;
};

Oracle libebur128_measure(uint32_t rate, const std::vector<float>& samples) {
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
        ebur128_init(2, rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK), [](ebur128_state* s) { ebur128_destroy(&s); });
    EXPECT_EQ(ebur128_add_frames_float(state.get(), samples.data(), samples.size() / 2), EBUR128_SUCCESS);
    Oracle oracle{};
    EXPECT_EQ(ebur128_loudness_global(state.get(), &oracle.integrated), EBUR128_SUCCESS);
    double left = 0.0, right = 0.0;
    EXPECT_EQ(ebur128_true_peak(state.get(), 0, &left), EBUR128_SUCCESS);
    EXPECT_EQ(ebur128_true_peak(state.get(), 1, &right), EBUR128_SUCCESS);
    oracle.true_peak_db = 20.0 * std::log10(std::max(left, right));
    return oracle;
}

TrackAnalysis analyse(const Track& track) {
    JobProgress record{WakeHandle{}};
    ProgressReporter reporter(record);
    return run_spectrum_pass(track, reporter, kReferencePassProgress).value();
}

TEST(SpectrumPassLoudness, AgreesWithLibebur128) {
    const std::vector<Stretch> steps = {{3.0, -30.0}, {2.5, -14.0}, {4.0, -22.0},
                                        {2.0, -45.0}, {3.5, -9.0},  {3.0, -26.0}};
    for (const uint32_t rate : {44100u, 48000u}) {
        SCOPED_TRACE(rate);
        std::vector<float> samples = band_limited_noise(rate, steps, rate);
        const Oracle oracle = libebur128_measure(rate, samples);
        const TrackAnalysis analysis = analyse(*track_from_interleaved(rate, std::move(samples)).value());
        EXPECT_NEAR(analysis.integrated, oracle.integrated, 0.05);
        EXPECT_NEAR(analysis.true_peak, oracle.true_peak_db, 0.3);
        EXPECT_LE(analysis.typical_peak, analysis.true_peak);
        EXPECT_GT(analysis.typical_peak, analysis.true_peak - 12.0f);
    }
}

TEST(SpectrumPassLoudness, SuggestsTheTwoLoudStretches) {
    // 60 s at a quiet level with two 10 s stretches 20 and 23 dB louder: 10–20 s and 35–45 s.
    const uint32_t rate = 48000;
    const std::vector<Stretch> stretches = {
        {10.0, -45.0}, {10.0, -25.0}, {15.0, -45.0}, {10.0, -22.0}, {15.0, -45.0}};
    const SharedTrack track = track_from_interleaved(rate, band_limited_noise(rate, stretches, 9)).value();
    const TrackAnalysis analysis = analyse(*track);
    ASSERT_TRUE(analysis.loudest_passage && analysis.second_passage);
    // A momentary value is loud as soon as its 400 ms reach into a loud stretch.
    const auto expect_within = [](const Passage& passage, double from_s, double to_s) {
        EXPECT_GE(passage.start * 60.0, from_s - 0.2);
        EXPECT_LE(passage.end * 60.0, to_s + 0.3);
        EXPECT_NEAR((passage.end - passage.start) * 60.0, 8.0, 1e-3);  // 80 values of 100 ms
    };
    expect_within(*analysis.loudest_passage, 35.0, 45.0);
    expect_within(*analysis.second_passage, 10.0, 20.0);

    // The profile holds every momentary value here (600 blocks, stride 1): the passages are those of the
    // momentary list, with the threshold 16 LU under the integrated loudness.
    ASSERT_EQ(analysis.loudness_profile.size(), 600u);
    std::vector<float> momentary;
    for (const LoudnessProfileEntry& entry : analysis.loudness_profile) momentary.push_back(entry.momentary);
    const SuggestedPassages expected = suggest_passages(momentary, 60.0, analysis.integrated);
    EXPECT_EQ(analysis.loudest_passage, expected.loudest);
    EXPECT_EQ(analysis.second_passage, expected.second);
    EXPECT_GT(analysis.loudest_passage->loudness, analysis.second_passage->loudness + 2.0f);
}

}  // namespace
}  // namespace veltrane
