#include "engine/analysis/spectrum_analyser.h"

#include <gtest/gtest.h>

#include "base/tests/expect_check_failure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace veltrane {
namespace {

constexpr uint64_t kN = kSpectrumBlockFrames;

// Interleaved stereo frames from a function of the frame index.
std::vector<float> stereo_block(uint64_t frames, const std::function<std::pair<double, double>(uint64_t)>& at) {
    std::vector<float> samples(2 * frames);
    for (uint64_t n = 0; n < frames; ++n) {
        const auto [left, right] = at(n);
        samples[2 * n] = static_cast<float>(left);
        samples[2 * n + 1] = static_cast<float>(right);
    }
    return samples;
}

// A sine of `cycles` periods per 8,192 frames, so cycles = k puts it exactly on bin k.
double sine(double amplitude, double cycles, uint64_t n) {
    return amplitude * std::sin(2.0 * std::numbers::pi * cycles * static_cast<double>(n) / static_cast<double>(kN));
}

std::vector<float> noise_block(uint64_t frames, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    return stereo_block(frames, [&](uint64_t) { return std::pair{uniform(random), uniform(random)}; });
}

double band_sum(const SpectrumFrame& frame, float BandEnergy::*field) {
    double sum = 0.0;
    for (const BandEnergy& band : frame.bands) sum += band.*field;
    return sum;
}

class SpectrumAnalyserTest : public ::testing::Test {
protected:
    SpectrumAnalyser analyser = create_spectrum_analyser();
    const SpectrumFrame silent = compute_spectrum_frame(analyser, 48000, std::vector<float>(2 * kN, 0.0f));
};

TEST_F(SpectrumAnalyserTest, DigitalSilenceGivesTheFloorEverywhere) {
    for (const BandEnergy& band : silent.bands) EXPECT_EQ(band, BandEnergy{});
    for (float level : silent.tone_levels) EXPECT_EQ(level, kSpectrumFloorDb);
    for (float point : silent.spectrum) EXPECT_EQ(point, kSpectrumFloorDb);
    EXPECT_EQ(silent.correlation, 0.0f);
}

// A Hann-windowed sine on an exact bin puts its power A² into that bin and A²/4 into each neighbour
// (Hann's noise bandwidth of 1.5 bins), and nothing anywhere else.
TEST_F(SpectrumAnalyserTest, ExactBinSineOnTheLeftPutsOneAndAHalfTimesItsPowerIntoItsBand) {
    const uint32_t rate = 48000;
    const int bin = 171;  // 1,001.95 Hz, well inside band 27 (974 Hz .. 1,125 Hz)
    const double amplitude = 0.5;
    const int band = static_cast<int>(std::floor(16.0 * std::log10(bin * rate / double(kN) / 20.0)));
    ASSERT_EQ(band, 27);
    const SpectrumFrame frame = compute_spectrum_frame(
        analyser, rate, stereo_block(kN, [&](uint64_t n) { return std::pair{sine(amplitude, bin, n), 0.0}; }));
    const double power = amplitude * amplitude;
    for (int b = 0; b < kSpectrumBands; ++b) {
        SCOPED_TRACE(b);
        const BandEnergy& energy = frame.bands[static_cast<size_t>(b)];
        EXPECT_NEAR(energy.left, b == band ? 1.5 * power : 0.0, 1e-5 * power);
        EXPECT_NEAR(energy.right, 0.0, 1e-6 * power);
        EXPECT_NEAR(energy.cross, 0.0, 1e-6 * power);
    }
    EXPECT_EQ(frame.correlation, 0.0f);  // the right channel is digital silence
}

// Independent uniform noise of variance σ² on both channels: each bin of either channel carries on average
// σ² · Σw² · 16 / N² = 6σ² / N with the Hann window (Σw² = 3N/8), and the channels do not correlate.
TEST_F(SpectrumAnalyserTest, WhiteNoiseMeetsItsExpectedPowerPerBin) {
    const uint32_t rate = 48000;
    const double bin_width = rate / double(kN);
    const double per_bin = 6.0 * (1.0 / 3.0) / double(kN);
    const int blocks = 32;
    std::vector<double> spectrum_power(kSpectrumPoints, 0.0);
    std::array<double, kToneBands> tone_power{};
    double left = 0.0, right = 0.0, cross = 0.0;
    for (int block = 0; block < blocks; ++block) {
        const SpectrumFrame frame = compute_spectrum_frame(analyser, rate, noise_block(kN, 100 + block));
        for (int i = 0; i < kSpectrumPoints; ++i)
            spectrum_power[i] += std::pow(10.0, frame.spectrum[i] / 10.0) / blocks;
        for (int t = 0; t < kToneBands; ++t) tone_power[t] += std::pow(10.0, frame.tone_levels[t] / 10.0) / blocks;
        left += band_sum(frame, &BandEnergy::left) / blocks;
        right += band_sum(frame, &BandEnergy::right) / blocks;
        cross += band_sum(frame, &BandEnergy::cross) / blocks;
        EXPECT_NEAR(frame.correlation, 0.0, 0.05);
    }

    const auto bins_between = [&](double low, double high, bool high_inclusive) {
        int count = 0;
        for (uint64_t k = 1; k < kN / 2; ++k) {
            const double f = k * bin_width;
            if (f >= low && (high_inclusive ? f <= high : f < high)) ++count;
        }
        return count;
    };
    const double band_bins = bins_between(20.0, 20000.0, true);
    EXPECT_NEAR(left / (band_bins * per_bin), 1.0, 0.02);
    EXPECT_NEAR(right / (band_bins * per_bin), 1.0, 0.02);
    EXPECT_NEAR(cross / (band_bins * per_bin), 0.0, 0.02);

    const double tone_edges[] = {25.0, 155.0, 950.0, 5300.0, 18000.0};
    for (int t = 0; t < kToneBands; ++t) {
        const double expected = bins_between(tone_edges[t], tone_edges[t + 1], t == 3) * per_bin;
        EXPECT_NEAR(10.0 * std::log10(tone_power[t] / expected), 0.0, 0.5) << "tone band " << t;
    }
    // Display points average a few bins at low frequencies and many at high ones: the narrow ones scatter,
    // so they are checked together and the wide ones one by one.
    double mean_power = 0.0;
    int points = 0;
    for (int i = 0; i < kSpectrumPoints; ++i) {
        const double centre = 20.0 * std::pow(1000.0, i / 240.0);
        if (centre < 500.0) continue;
        mean_power += spectrum_power[i];
        ++points;
        if (centre >= 2000.0) {
            EXPECT_NEAR(10.0 * std::log10(spectrum_power[i] / per_bin), 0.0, 1.0) << "point " << i;
        }
    }
    EXPECT_NEAR(10.0 * std::log10(mean_power / points / per_bin), 0.0, 0.2);
}

TEST_F(SpectrumAnalyserTest, AtEightKilohertzNothingAtOrAboveNyquistGetsALevel) {
    const SpectrumFrame frame = compute_spectrum_frame(analyser, 8000, noise_block(kN, 9));
    for (int i = 0; i < kSpectrumPoints; ++i) {
        const double centre = 20.0 * std::pow(1000.0, i / 240.0);
        if (centre >= 4000.0) {
            EXPECT_EQ(frame.spectrum[i], kSpectrumFloorDb) << "point " << i;
        } else {
            EXPECT_GT(frame.spectrum[i], -60.0f) << "point " << i;
        }
    }
    EXPECT_EQ(frame.tone_levels[3], kSpectrumFloorDb);
    for (int t = 0; t < 3; ++t) EXPECT_GT(frame.tone_levels[t], -60.0f) << "tone band " << t;
}

TEST_F(SpectrumAnalyserTest, CorrelationAndCrossFollowThePolarityOfTheRightChannel) {
    const uint32_t rate = 48000;
    const double cycles = 1000.0 * kN / rate;  // 1 kHz, between bins
    const int band = 27;                       // holds 1 kHz
    for (const double polarity : {1.0, -1.0}) {
        SCOPED_TRACE(polarity);
        const SpectrumFrame frame = compute_spectrum_frame(analyser, rate, stereo_block(kN, [&](uint64_t n) {
            const double s = sine(1.0, cycles, n);
            return std::pair{s, polarity * s};
        }));
        EXPECT_NEAR(frame.correlation, polarity, 1e-6);
        EXPECT_GT(frame.bands[band].cross * polarity, 0.0f);
        EXPECT_NEAR(frame.bands[band].cross, polarity * frame.bands[band].left, 1e-5);
    }
}

// Bins lying exactly on an edge: a left-only sine of amplitude 1 on bin k gives bin k power 1 and its
// neighbours 1/4 each, so the band or tone band that takes bin k shows which side of the edge it went to.
TEST_F(SpectrumAnalyserTest, BinsExactlyOnAnEdgeGoToTheBandAboveIt) {
    struct Case {
        double edge_hz;
        uint32_t rate;  // chosen so that a bin lies exactly on the edge
        bool tone;
        int expected;
    };
    const Case cases[] = {
        {20.0, 10240, false, 0},     // 1.25 Hz bins; bin 15 (18.75 Hz) lies below every band
        {20000.0, 40960, false, 47}, // 5 Hz bins; bin 4,001 (20,005 Hz) lies above every band
        {155.0, 10240, true, 1},
        {950.0, 10240, true, 2},
        {5300.0, 40960, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge_hz);
        const double bin = c.edge_hz * kN / c.rate;
        ASSERT_EQ(bin, std::floor(bin));
        const SpectrumFrame frame = compute_spectrum_frame(
            analyser, c.rate, stereo_block(kN, [&](uint64_t n) { return std::pair{sine(1.0, bin, n), 0.0}; }));
        if (c.tone) {
            // Tone levels take the mean of both channels' power: half of the left-only bin powers.
            EXPECT_NEAR(frame.tone_levels[c.expected], 10.0 * std::log10(0.5 * (1.0 + 0.25)), 1e-3);
            EXPECT_NEAR(frame.tone_levels[c.expected - 1], 10.0 * std::log10(0.5 * 0.25), 1e-3);
        } else {
            EXPECT_NEAR(frame.bands[c.expected].left, 1.25, 1e-4);
            EXPECT_NEAR(band_sum(frame, &BandEnergy::left), 1.25, 1e-4);
        }
    }
}

TEST_F(SpectrumAnalyserTest, TrackFormPadsWithSilencePastTheEnd) {
    const uint32_t rate = 44100;
    const uint64_t frames = 10000;
    const std::vector<float> samples = noise_block(frames, 3);
    const SharedTrack track = track_from_interleaved(rate, samples).value();
    const auto frame_form_of = [&](uint64_t start) {
        std::vector<float> block(2 * kN, 0.0f);
        const uint64_t available = std::min(frames - start, kN);
        std::copy_n(samples.begin() + static_cast<ptrdiff_t>(2 * start), 2 * available, block.begin());
        return compute_spectrum_frame(analyser, rate, block);
    };
    for (const uint64_t start : {uint64_t{0}, uint64_t{1000}, frames - kN, uint64_t{5000}, frames - 1}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(compute_spectrum_frame(analyser, rate, *track, start), frame_form_of(start));
    }
    const SpectrumFrame silent_here = compute_spectrum_frame(analyser, rate, std::vector<float>(2 * kN, 0.0f));
    for (const uint64_t start : {frames, frames + 1, std::numeric_limits<uint64_t>::max()}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(compute_spectrum_frame(analyser, rate, *track, start), silent_here);
    }
}

TEST_F(SpectrumAnalyserTest, SamplesThatAreNotFiniteCountAsSilence) {
    std::vector<float> block = noise_block(kN, 4);
    std::vector<float> spoiled = block;
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (size_t i = 0; i < 3; ++i) {
        spoiled[100 + 1001 * i] = bad[i];
        block[100 + 1001 * i] = 0.0f;
    }
    const SpectrumFrame frame = compute_spectrum_frame(analyser, 48000, spoiled);
    EXPECT_EQ(frame, compute_spectrum_frame(analyser, 48000, block));
    EXPECT_TRUE(std::isfinite(frame.correlation));
}

TEST(SpectrumAnalyserCheckTest, RejectsBlocksOfTheWrongShape) {
    SpectrumAnalyser analyser = create_spectrum_analyser();
    EXPECT_CHECK_FAILURE(compute_spectrum_frame(analyser, 48000, std::vector<float>(2 * kN - 2)),
                 "a spectrum block holds exactly 8,192 stereo frames");
    EXPECT_CHECK_FAILURE(compute_spectrum_frame(analyser, 48000, std::vector<float>(2 * kN + 2)),
                 "a spectrum block holds exactly 8,192 stereo frames");
}

// The scope forms read one half of each scope frame and measure it exactly as the frame form does.
TEST_F(SpectrumAnalyserTest, ScopeFormsMeasureTheirHalfLikeTheFrameForm) {
    const std::vector<float> dry = noise_block(kN, 5);
    const std::vector<float> processed = stereo_block(kN, [](uint64_t n) { return std::pair{sine(0.5, 40, n), 0.0}; });
    std::vector<ScopeFrame> scope(kN + 100);  // frames past the first 8,192 are not read
    for (uint64_t n = 0; n < kN; ++n)
        scope[n] = ScopeFrame{dry[2 * n], dry[2 * n + 1], processed[2 * n], processed[2 * n + 1]};
    for (uint64_t n = kN; n < scope.size(); ++n) scope[n] = ScopeFrame{1.0f, 1.0f, 1.0f, 1.0f};

    EXPECT_EQ(compute_spectrum_frame(analyser, 44100, scope, ScopeHalf::Dry),
              compute_spectrum_frame(analyser, 44100, dry));
    EXPECT_EQ(compute_spectrum_frame(analyser, 44100, scope, ScopeHalf::Processed),
              compute_spectrum_frame(analyser, 44100, processed));
    EXPECT_CHECK_FAILURE(compute_spectrum_frame(analyser, 44100, std::span(scope).first(kN - 1), ScopeHalf::Dry),
                         "8,192 scope frames");
}

}  // namespace
}  // namespace veltrane
