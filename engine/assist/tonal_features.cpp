/*
 * Reduces a spectrum frame to the few numbers the tonal fit works with. Band energies first become
 * mid and side; these are then summed twice, by groups of three bands for the levels and by three
 * wider ranges for the side ratios. Levels are relative to a mean and ratios to the total energy,
 * so overall loudness drops out.
 */
#include "engine/assist/tonal_features.h"

#include <algorithm>
#include <cmath>

namespace veltrane {
namespace {

constexpr int kBandsPerGroup = kSpectrumBands / kToneGroups;
// Range r covers the bands from entry r up to, but not including, entry r + 1; the last entry
// closes the final range.
constexpr std::array<int, kSideRanges + 1> kRangeStarts = {0, 15, 32, kSpectrumBands};

double side_to_mid_db(double side, double mid, double epsilon) {
    // Epsilon keeps the logarithm finite when side or mid is 0; when both are 0 the ratio is 0 dB.
    return std::clamp(10.0 * std::log10((side + epsilon) / (mid + epsilon)), -48.0, 12.0);
}

}  // namespace

MidSideBands mid_side_bands(const SpectrumFrame& frame) {
    MidSideBands result;
    for (int k = 0; k < kSpectrumBands; ++k) {
        const BandEnergy& band = frame.bands[static_cast<size_t>(k)];
        const float both = (band.left + band.right) * 0.25f;
        const float cross = band.cross * 0.5f;
        // The computed value comes first in std::max so that NaN is passed on, and tonal_features
        // can refuse it, instead of turning into 0.
        result[static_cast<size_t>(k)] = {std::max(both + cross, 0.0f), std::max(both - cross, 0.0f)};
    }
    return result;
}

std::optional<TonalFeatures> tonal_features(const MidSideBands& bands) {
    for (const MidSideBand& band : bands) {
        if (!std::isfinite(band.mid) || !std::isfinite(band.side) || band.mid < 0.0f || band.side < 0.0f)
            return std::nullopt;
    }

    std::array<double, kToneGroups> group_energy{};
    for (int k = 0; k < kSpectrumBands; ++k) {
        const MidSideBand& band = bands[static_cast<size_t>(k)];
        group_energy[static_cast<size_t>(k / kBandsPerGroup)] += static_cast<double>(band.mid) + band.side;
    }
    std::array<double, kSideRanges> range_mid{};
    std::array<double, kSideRanges> range_side{};
    for (int r = 0; r < kSideRanges; ++r) {
        for (int k = kRangeStarts[static_cast<size_t>(r)]; k < kRangeStarts[static_cast<size_t>(r) + 1]; ++k) {
            range_mid[static_cast<size_t>(r)] += bands[static_cast<size_t>(k)].mid;
            range_side[static_cast<size_t>(r)] += bands[static_cast<size_t>(k)].side;
        }
    }
    double total_mid = 0.0;
    double total_side = 0.0;
    for (int r = 0; r < kSideRanges; ++r) {
        total_mid += range_mid[static_cast<size_t>(r)];
        total_side += range_side[static_cast<size_t>(r)];
    }
    const double total = total_mid + total_side;
    // This also protects the divisions by total below.
    if (!std::isfinite(total) || total < 1e-8) return std::nullopt;

    TonalFeatures features;
    double mid_range_sum = 0.0;
    for (int g = 0; g < kToneGroups; ++g) {
        const double energy = group_energy[static_cast<size_t>(g)];
        // The floor of 1e-6 gives an empty group -60 dB instead of minus infinity, which would
        // ruin the mean.
        features.levels[static_cast<size_t>(g)] = 10.0 * std::log10(std::max(energy / total, 1e-6));
        if (g >= 2 && g <= 13) mid_range_sum += features.levels[static_cast<size_t>(g)];
        // Counts by energy, so the floor above cannot make an empty group active.
        if (energy > 1.2e-4 * total) ++features.active_groups;
    }
    const double mean = mid_range_sum / 12.0;
    for (double& level : features.levels) level -= mean;

    // Scaling epsilon with the total keeps the ratios independent of loudness: with no side at all
    // the overall ratio is about -90 dB, clamped to -48.
    const double epsilon = 1e-9 * total;
    for (int r = 0; r < kSideRanges; ++r)
        features.side_ratios[static_cast<size_t>(r)] =
            side_to_mid_db(range_side[static_cast<size_t>(r)], range_mid[static_cast<size_t>(r)], epsilon);
    features.side_ratio = side_to_mid_db(total_side, total_mid, epsilon);
    return features;
}

}  // namespace veltrane
