#include "engine/analysis/spectrum_analyser.h"

#include <algorithm>
#include <numbers>

#include "base/check.h"

namespace veltrane {
namespace {

constexpr uint64_t kN = kSpectrumBlockFrames;
constexpr uint64_t kHalf = kN / 2;
// 4 / N²: with the sum of both mirror bins' powers this is the mean of the two channels' bin powers
// on the same scale as the separated band powers.
constexpr double kMirrorPowerScale = 4.0 / (static_cast<double>(kN) * static_cast<double>(kN));

// Each bin's power P(k) for the tone levels and the display: the mean of the left and right bin powers,
// taken from bin k and its mirror N - k (bin N/2 is its own mirror and counts twice).
double bin_power(const SpectrumAnalyser& analyser, uint64_t k) {
    const double zr_k = analyser.real[k];
    const double zi_k = analyser.imag[k];
    const double zr_m = analyser.real[kN - k];
    const double zi_m = analyser.imag[kN - k];
    return (zr_k * zr_k + zi_k * zi_k + zr_m * zr_m + zi_m * zi_m) * kMirrorPowerScale;
}

int tone_band_of(double frequency) {
    if (frequency < 155.0) return 0;
    if (frequency < 950.0) return 1;
    if (frequency < 5300.0) return 2;
    return 3;
}

float level_db(double power) {
    return static_cast<float>(20.0 * std::log10(std::max(std::sqrt(power), 1e-6)));
}

// Adds bins 1..N/2-1 to the analysis bands and the tone-band powers.
void accumulate_bands(const SpectrumAnalyser& analyser, double bin_width, SpectrumFrame& frame,
                      std::array<double, kToneBands>& tone_powers) {
    const std::span<const float> re(analyser.real);
    const std::span<const float> im(analyser.imag);
    int band = 0;  // bins ascend, so the band search resumes where the previous bin's ended
    for (uint64_t k = 1; k < kHalf; ++k) {
        const double frequency = static_cast<double>(k) * bin_width;
        if (frequency >= 20.0 && frequency <= 20000.0) {
            // Band 47 takes everything from its lower edge up, so 20 kHz itself lands there.
            while (band < kSpectrumBands - 1 && frequency >= analyser.band_edges[static_cast<size_t>(band)]) ++band;
            accumulate_stereo_bin(frame.bands[static_cast<size_t>(band)], re, im, kN, k);
        }
        if (frequency >= 25.0 && frequency <= 18000.0)
            tone_powers[static_cast<size_t>(tone_band_of(frequency))] += bin_power(analyser, k);
    }
}

// Point i at 20 · 1000^(i / 240) Hz: a triangle-weighted mean of the bin powers around it, about ±2.2 %
// of its frequency wide and never narrower than one bin either side.
float display_point(const SpectrumAnalyser& analyser, double bin_width, int i) {
    const double centre = 20.0 * std::pow(1000.0, i / 240.0);
    const double w = centre / bin_width;
    if (!(w < static_cast<double>(kHalf))) return kSpectrumFloorDb;
    const double half_width = std::max(0.022 * w, 1.0);
    const int64_t lo = std::max(static_cast<int64_t>(std::floor(w - half_width)), int64_t{1});
    const int64_t hi = std::min(static_cast<int64_t>(std::ceil(w + half_width)), static_cast<int64_t>(kHalf));
    if (lo > hi) return kSpectrumFloorDb;
    double weighted_power = 0.0;
    double weights = 0.0;
    for (int64_t j = lo; j <= hi; ++j) {
        const double weight = std::max(1.0 - std::abs(w - static_cast<double>(j)) / half_width, 0.0);
        weighted_power += bin_power(analyser, static_cast<uint64_t>(j)) * weight;
        weights += weight;
    }
    return level_db(weighted_power / std::max(weights, 1e-10));
}

}  // namespace

SpectrumAnalyser create_spectrum_analyser() {
    SpectrumAnalyser analyser;
    analyser.fft = prepare_fft(kN);
    analyser.window.resize(kN);
    for (uint64_t n = 0; n < kN; ++n) {
        const double phase = 2.0 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(kN);
        analyser.window[n] = static_cast<float>(0.5 - 0.5 * std::cos(phase));
    }
    analyser.real.assign(kN, 0.0f);
    analyser.imag.assign(kN, 0.0f);
    for (int k = 0; k < kSpectrumBands; ++k)
        analyser.band_edges[static_cast<size_t>(k)] = static_cast<float>(20.0 * std::pow(1000.0, (k + 1) / 48.0));
    return analyser;
}

SpectrumFrame spectrum_frame_of_loaded_block(SpectrumAnalyser& analyser, uint32_t rate,
                                             const SpectrumBlockSums& sums) {
    run_prepared_fft(analyser.fft, analyser.real, analyser.imag);
    const double bin_width = static_cast<double>(rate) / static_cast<double>(kN);

    SpectrumFrame frame;
    std::array<double, kToneBands> tone_powers{};
    accumulate_bands(analyser, bin_width, frame, tone_powers);
    for (int i = 0; i < kSpectrumPoints; ++i)
        frame.spectrum[static_cast<size_t>(i)] = display_point(analyser, bin_width, i);
    for (int t = 0; t < kToneBands; ++t)
        frame.tone_levels[static_cast<size_t>(t)] = level_db(tone_powers[static_cast<size_t>(t)]);
    frame.correlation = static_cast<float>(
        sums.products / std::max(std::sqrt(sums.left_squares * sums.right_squares), 1e-20));
    return frame;
}

namespace {

// Loads frames start.. of interleaved stereo samples, padding with silence past their end.
SpectrumFrame spectrum_frame_of_interleaved(SpectrumAnalyser& analyser, uint32_t rate,
                                            std::span<const float> interleaved, uint64_t start) {
    const uint64_t frames = interleaved.size() / 2;
    const uint64_t available = start < frames ? std::min(frames - start, kN) : 0;
    SpectrumBlockSums sums;
    for (uint64_t n = 0; n < available; ++n) {
        const uint64_t at = 2 * (start + n);
        load_spectrum_sample(analyser, n, interleaved[at], interleaved[at + 1], sums);
    }
    for (uint64_t n = available; n < kN; ++n) load_spectrum_sample(analyser, n, 0.0f, 0.0f, sums);
    return spectrum_frame_of_loaded_block(analyser, rate, sums);
}

}  // namespace

SpectrumFrame compute_spectrum_frame(SpectrumAnalyser& analyser, uint32_t rate, const Track& track, uint64_t start) {
    return spectrum_frame_of_interleaved(analyser, rate, track.samples(), start);
}

SpectrumFrame compute_spectrum_frame(SpectrumAnalyser& analyser, uint32_t rate, std::span<const float> block) {
    VELTRANE_CHECK_MSG(block.size() == 2 * kN, "a spectrum block holds exactly 8,192 stereo frames");
    return spectrum_frame_of_interleaved(analyser, rate, block, 0);
}

SpectrumFrame compute_spectrum_frame(SpectrumAnalyser& analyser, uint32_t rate, std::span<const ScopeFrame> frames,
                                     ScopeHalf half) {
    VELTRANE_CHECK_MSG(frames.size() >= kN, "a scope spectrum needs at least 8,192 scope frames");
    SpectrumBlockSums sums;
    for (uint64_t n = 0; n < kN; ++n) {
        const ScopeFrame& frame = frames[n];
        if (half == ScopeHalf::Dry)
            load_spectrum_sample(analyser, n, frame.dry_left, frame.dry_right, sums);
        else
            load_spectrum_sample(analyser, n, frame.processed_left, frame.processed_right, sums);
    }
    return spectrum_frame_of_loaded_block(analyser, rate, sums);
}

}  // namespace veltrane
