#pragma once
// The reference profile of the live input, summarised from the live analysis's 100 ms windows.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/analysis/spectrum_frame.h"
#include "engine/assist/reference_profile.h"

namespace veltrane {

// What the summary reads of one completed live-analysis window.
struct LiveWindowTotals {
    std::array<BandEnergy, kSpectrumBands> bands{};
    double k_weighted_energy = 0.0;  // left and right summed
    double left_squares = 0.0;
    double right_squares = 0.0;
    double products = 0.0;  // sum of left × right
    uint32_t frames = 0;
    float peak = 0.0f;  // largest |sample|
};

// What the summary reads of the live analysis: its coverage (0..1), its rate and its window history.
struct LiveAnalysisTotals {
    float coverage = 0.0f;
    uint32_t rate = 0;
    std::span<const LiveWindowTotals> windows;  // oldest first
};

// None while the coverage is below 1, when no window carries signal, or when build_reference_profile
// refuses the summary. Sample peaks get 0.8 dB added to stand in for inter-sample peaks.
std::optional<ReferenceProfile> summarize_live_analysis(const LiveAnalysisTotals& live);

}  // namespace veltrane
