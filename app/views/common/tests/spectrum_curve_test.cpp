// What a person sees of a measured spectrum: steady tones and pink noise go through the analyser, and the
// drawn curve and the pointer reading are compared with the analyser's own display points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "app/views/common/curve_sampling.h"
#include "engine/analysis/spectrum_analyser.h"

namespace veltrane {
namespace {

constexpr uint32_t kAnalysisRate = 48000;

// A plot as wide as the studio's spectrum, its levels wide enough that nothing here is clamped.
const PlotScale kCurvePlot{0.0f, 0.0f, 960.0f, 400.0f, 20.0f, -140.0f, false};

double drawn_level(const PlotScale& s, float y) {
    return s.bottom_level + (s.bottom - y) / (s.bottom - s.top) * (s.top_level - s.bottom_level);
}

std::array<float, kSpectrumPoints> tone_block_spectrum(const std::vector<float>& interleaved) {
    SpectrumAnalyser analyser = create_spectrum_analyser();
    return compute_spectrum_frame(analyser, kAnalysisRate, interleaved).spectrum;
}

std::vector<float> stereo_sine(double frequency, double amplitude) {
    std::vector<float> block(2 * kSpectrumBlockFrames);
    for (size_t n = 0; n < kSpectrumBlockFrames; ++n) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(n) / kAnalysisRate;
        block[2 * n] = block[2 * n + 1] = static_cast<float>(amplitude * std::sin(phase));
    }
    return block;
}

// The long-term spectrum of pink noise from a fixed seed, as the analysis pages show a track: white samples
// from a plain LCG through Kellet's economy filter, the display points of 64 blocks averaged in power.
std::array<float, kSpectrumPoints> pink_noise_spectrum() {
    constexpr int kBlocks = 64;
    SpectrumAnalyser analyser = create_spectrum_analyser();
    std::vector<float> block(2 * kSpectrumBlockFrames);
    std::array<double, kSpectrumPoints> power{};
    uint32_t state = 12345;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    for (int b = 0; b < kBlocks; ++b) {
        for (size_t n = 0; n < kSpectrumBlockFrames; ++n) {
            state = state * 1664525u + 1013904223u;
            const double white = static_cast<double>(state) / 4294967296.0 * 2.0 - 1.0;
            b0 = 0.99765 * b0 + white * 0.0990460;
            b1 = 0.96300 * b1 + white * 0.2965164;
            b2 = 0.57000 * b2 + white * 1.0526913;
            block[2 * n] = block[2 * n + 1] = static_cast<float>(0.05 * (b0 + b1 + b2 + white * 0.1848));
        }
        const std::array<float, kSpectrumPoints> spectrum = compute_spectrum_frame(analyser, kAnalysisRate, block).spectrum;
        for (size_t i = 0; i < kSpectrumPoints; ++i) power[i] += std::pow(10.0, spectrum[i] / 10.0) / kBlocks;
    }
    std::array<float, kSpectrumPoints> levels;
    for (size_t i = 0; i < kSpectrumPoints; ++i) levels[i] = static_cast<float>(10.0 * std::log10(power[i]));
    return levels;
}

TEST(SpectrumCurve, ASteadyToneDrawsNearItsMeasuredLevel) {
    // −20 dBFS sines across the range, one of them centred on an analysis bin (171 · 48000 / 8192 Hz).
    for (double frequency : {50.0, 200.0, 1000.0, 1001.953125, 5000.0, 12000.0}) {
        const std::array<float, kSpectrumPoints> spectrum = tone_block_spectrum(stereo_sine(frequency, 0.1));
        const float measured = *std::max_element(spectrum.begin(), spectrum.end());
        double drawn = -200.0;
        for (const toolkit::Vec2& p : sample_curve_polyline(kCurvePlot, spectrum)) {
            drawn = std::max(drawn, drawn_level(kCurvePlot, p.y));
        }
        const float x = frequency_to_x(kCurvePlot, static_cast<float>(frequency));
        const float pointer = sample_smoothed_curve(kCurvePlot, spectrum, x);
        EXPECT_NEAR(drawn, measured, 3.0) << frequency << " Hz: the drawn peak";
        EXPECT_NEAR(pointer, measured, 3.0) << frequency << " Hz: the reading under the pointer";
    }
}

TEST(SpectrumCurve, NoiseAndTheFloorKeepTheirShape) {
    // Pink noise has no lone peaks: weighting its neighbours in power or in dB differs by well under 0.5 dB.
    const std::array<float, kSpectrumPoints> pink = pink_noise_spectrum();
    for (uint32_t i = 0; i < kSpectrumPoints; ++i) {
        const auto at = [&](int k) { return static_cast<double>(pink[static_cast<size_t>(std::clamp(k, 0, 240))]); };
        const int k = static_cast<int>(i);
        const double in_db = 0.22 * at(k - 1) + 0.56 * at(k) + 0.22 * at(k + 1);
        EXPECT_NEAR(smoothed_cubic_at(pink, i, 0.0f), in_db, 0.5) << "grid index " << i;
    }
    // Silence draws at the floor, exactly.
    const std::array<float, kSpectrumPoints> floor = tone_block_spectrum(std::vector<float>(2 * kSpectrumBlockFrames, 0.0f));
    for (const toolkit::Vec2& p : sample_curve_polyline(kCurvePlot, floor)) {
        EXPECT_FLOAT_EQ(drawn_level(kCurvePlot, p.y), kSpectrumFloorDb);
    }
}

}  // namespace
}  // namespace veltrane
