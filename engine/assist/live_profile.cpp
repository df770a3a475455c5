/*
 * Reduces the live window history to one spectrum frame, a loudness and two peak figures, and
 * passes them to build_reference_profile, which can still refuse them. Windows that fail the
 * signal test are dropped before anything is summed, so pauses affect neither loudness nor
 * balance. Band energies are averaged per window, loudness per frame, and correlation comes from
 * the summed products and squares.
 */
#include "engine/assist/live_profile.h"

#include <algorithm>
#include <cmath>

#include "engine/analysis/peak_histogram.h"

namespace veltrane {
namespace {

// The signal test of the live analysis's coverage: about -59 dBFS mean square.
constexpr double kProfileSignalEnergyPerFrame = 1.2e-6;
constexpr double kInterSamplePeakDb = 0.8;

// Upper band-centre limits of the four tone groups; the last group takes everything above.
constexpr std::array<double, kToneBands - 1> kToneGroupLimits = {155.0, 950.0, 5300.0};

// The bands divide 20 Hz to 20 kHz into equal steps on a logarithmic scale; band 0 of 48 is
// centred near 21.5 Hz.
double band_centre(int k) { return 20.0 * std::pow(1000.0, (k + 0.5) / kSpectrumBands); }

// A centre exactly on a limit belongs to the upper group. Band 13 (about 140 Hz) falls in group 0,
// band 14 (about 161 Hz) in group 1.
int tone_group_of_band(int k) {
    const double centre = band_centre(k);
    int group = 0;
    while (group < kToneBands - 1 && centre >= kToneGroupLimits[static_cast<size_t>(group)]) ++group;
    return group;
}

double peak_db(double peak) { return 20.0 * std::log10(std::max(peak, 1e-6)) + kInterSamplePeakDb; }

// A frame holding only what a profile reads: mean band energies, tone levels and correlation.
SpectrumFrame summary_frame(const std::array<double, 3 * kSpectrumBands>& band_sums, double windows,
                            double left_squares, double right_squares, double products) {
    SpectrumFrame frame;
    frame.spectrum.fill(kSpectrumFloorDb);
    for (int k = 0; k < kSpectrumBands; ++k) {
        const size_t at = static_cast<size_t>(3 * k);
        frame.bands[static_cast<size_t>(k)] = {static_cast<float>(band_sums[at] / windows),
                                               static_cast<float>(band_sums[at + 1] / windows),
                                               static_cast<float>(band_sums[at + 2] / windows)};
    }
    const MidSideBands mid_side = mid_side_bands(frame);
    std::array<double, kToneBands> tone_energy{};
    for (int k = 0; k < kSpectrumBands; ++k) {
        const MidSideBand& band = mid_side[static_cast<size_t>(k)];
        // Negative energies count as zero, so they cannot cancel energy from other bands of the
        // group.
        tone_energy[static_cast<size_t>(tone_group_of_band(k))] += std::max(band.mid, 0.0f) + std::max(band.side, 0.0f);
    }
    for (int g = 0; g < kToneBands; ++g)
        frame.tone_levels[static_cast<size_t>(g)] =
            static_cast<float>(20.0 * std::log10(std::max(std::sqrt(tone_energy[static_cast<size_t>(g)]), 1e-6)));
    // With a silent channel the floor replaces a zero divisor, and a product sum of 0 then gives
    // correlation 0.
    frame.correlation = static_cast<float>(products / std::max(std::sqrt(left_squares * right_squares), 1e-20));
    return frame;
}

}  // namespace

std::optional<ReferenceProfile> summarize_live_analysis(const LiveAnalysisTotals& live) {
    // Written as a negation so that a NaN coverage is refused too.
    if (!(live.coverage >= 1.0f)) return std::nullopt;

    std::array<double, 3 * kSpectrumBands> band_sums{};
    double energy = 0.0, frames = 0.0, left_squares = 0.0, right_squares = 0.0, products = 0.0;
    double largest_peak = 0.0;
    int taken = 0;
    PeakHistogram histogram;
    for (const LiveWindowTotals& window : live.windows) {
        // The limit grows with the window length: 4800 frames need more than 0.00576.
        if (!(window.k_weighted_energy > kProfileSignalEnergyPerFrame * window.frames)) continue;
        for (int k = 0; k < kSpectrumBands; ++k) {
            const BandEnergy& band = window.bands[static_cast<size_t>(k)];
            band_sums[static_cast<size_t>(3 * k)] += band.left;
            band_sums[static_cast<size_t>(3 * k + 1)] += band.right;
            band_sums[static_cast<size_t>(3 * k + 2)] += band.cross;
        }
        energy += window.k_weighted_energy;
        frames += window.frames;
        left_squares += window.left_squares;
        right_squares += window.right_squares;
        products += window.products;
        largest_peak = std::max(largest_peak, static_cast<double>(window.peak));
        add_peak_to_histogram(histogram, peak_db(window.peak));
        ++taken;
    }
    if (taken == 0) return std::nullopt;

    const SpectrumFrame frame = summary_frame(band_sums, taken, left_squares, right_squares, products);
    // Each taken window lies above 1.2e-6 per frame, so this comes out above about -59.9, just
    // inside the lower limit of -60 in build_reference_profile.
    const double loudness = 10.0 * std::log10(energy / frames) - 0.691;
    const double peak = peak_db(largest_peak);
    const double typical = typical_peak(histogram, loudness, peak);
    return build_reference_profile(live.rate, frame, static_cast<float>(loudness), static_cast<float>(peak),
                                   static_cast<float>(typical));
}

}  // namespace veltrane
