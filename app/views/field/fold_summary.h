#pragma once
// What a mix loses when it is folded to mono, band by band and as a whole, from the 48 band energies
// (left power, right power, cross term) of an analysis.

#include <array>

#include "engine/analysis/spectrum_frame.h"

namespace veltrane {

struct FoldBand {
    float stereo_db = 0.0f;  // level of the band as heard in stereo
    float mono_db = 0.0f;    // level of the band's mono sum
};

struct FoldSummary {
    bool valid = false;       // false when the mix's total energy is at or below 1e-10
    float mono_change = 0.0f;  // dB, 0 or negative: the whole mix's level change in mono
    std::array<FoldBand, kSpectrumBands> bands{};
};

// Per band: mid = max((L + R) / 4 + cross / 2, 0), side = max((L + R) / 4 − cross / 2, 0); the stereo level
// is that of mid + side, the mono level that of mid (each floored at −120 dB). The mix's change sums mid
// and total over the bands in double precision.
FoldSummary fold_down_summary(const std::array<BandEnergy, kSpectrumBands>& bands);

}  // namespace veltrane
