#pragma once
// The shape of a spectrum as the tonal-fit network sees it: 16 group levels relative to the mid-range
// mean, how many groups carry energy, and the side-to-mid ratios of three ranges and of the whole.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/analysis/spectrum_frame.h"

namespace veltrane {

inline constexpr int kToneGroups = 16;  // three neighbouring analysis bands each
inline constexpr int kSideRanges = 3;   // bands 0..14, 15..31 and 32..47

// Energy of the mid and side signals in one analysis band.
struct MidSideBand {
    float mid = 0.0f;
    float side = 0.0f;

    friend bool operator==(const MidSideBand&, const MidSideBand&) = default;
};

using MidSideBands = std::array<MidSideBand, kSpectrumBands>;

struct TonalFeatures {
    std::array<double, kToneGroups> levels{};       // dB relative to the mean of groups 2..13
    uint64_t active_groups = 0;                     // groups above 1.2e-4 of the total energy
    std::array<double, kSideRanges> side_ratios{};  // dB, -48..12: low, middle, high
    double side_ratio = 0.0;                        // dB, -48..12, over all bands
};

// Mid = (L + R)/4 + C/2 and side = (L + R)/4 - C/2 of each band's left, right and cross energies, floored
// at 0.
MidSideBands mid_side_bands(const SpectrumFrame& frame);

// None when a value is negative or not finite, or the total energy is below 1e-8 (silence).
std::optional<TonalFeatures> tonal_features(const MidSideBands& bands);

}  // namespace veltrane
