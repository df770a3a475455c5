#pragma once
// A small fixed network that reads the shape of a spectrum and answers dB corrections of Bass, Body,
// Presence, Air and the side level back towards a neutral balance, with a confidence that falls to 0 for
// spectra unlike the material it was fitted on.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/assist/tonal_features.h"

namespace veltrane {

inline constexpr int kTonalFitLevels = 14;  // standardised group levels 1..14
inline constexpr int kTonalFitInputs = kTonalFitLevels + 4;
inline constexpr int kTonalFitHiddenUnits = 24;
inline constexpr int kTonalFitOutputs = 5;

// Signed 16-bit coefficients at scale 1/4096. Each row holds a unit's weights in input order, then its
// bias.
struct TonalFitTables {
    std::array<std::array<int16_t, kTonalFitInputs + 1>, kTonalFitHiddenUnits> hidden{};
    std::array<std::array<int16_t, kTonalFitHiddenUnits + 1>, kTonalFitOutputs> output{};
};

// The coefficient set the product ships (generated data, see tonal_fit_coefficients.cpp).
const TonalFitTables& tonal_fit_tables();

struct TonalFitRaw {
    std::array<double, kTonalFitOutputs> outputs{};  // dB: bass, body, presence, air, side
    double confidence = 0.0;                         // 0..1
};

// The three confidence terms: smoothness of the level curve, overall distance and largest distance from
// the fitted material.
struct ConfidenceTerms {
    double curvature = 0.0;  // c1
    double distance = 0.0;   // c2
    double extreme = 0.0;    // c3
};

// Levels 1..14 standardised against the material the network was fitted on.
std::array<double, kTonalFitLevels> standardised_levels(const TonalFeatures& features);
ConfidenceTerms confidence_terms(const std::array<double, kTonalFitLevels>& z);
// The smallest term clamped to 0..1; a term that is not a number gives way to the other.
double combined_confidence(const ConfidenceTerms& terms);

// None when the confidence is 0.
std::optional<TonalFitRaw> tonal_fit_network(const TonalFeatures& features, const TonalFitTables& tables);

}  // namespace veltrane
