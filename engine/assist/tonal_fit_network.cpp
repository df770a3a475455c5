/*
 * Standardises fourteen spectrum levels, derives a confidence from them, and runs a network with
 * one tanh layer over those levels and four side ratios. The same standardised levels feed both
 * halves: the confidence terms see them unclamped, while the network's inputs are clamped first.
 * Confidence is worked out ahead of the network because a value of 0 ends the call without an
 * answer. No state is kept; the coefficients come in through the tables argument.
 */
#include "engine/assist/tonal_fit_network.h"

#include <algorithm>
#include <cmath>

namespace veltrane {
namespace {

struct Standardisation {
    double offset;
    double scale;
};

// Per level: the negated mean and the inverse spread of the material the network was fitted on.
constexpr std::array<Standardisation, kTonalFitLevels> kLevelStandardisation = {{
    {3.08203125, 0.112060546875},
    {-9.1953125, 0.256591796875},
    {-7.74609375, 0.287353515625},
    {-6.99609375, 0.357421875},
    {-5.6171875, 0.382080078125},
    {-3.36328125, 0.32177734375},
    {-1.55859375, 0.30810546875},
    {1.34375, 0.36474609375},
    {3.87890625, 0.410400390625},
    {5.38671875, 0.396728515625},
    {6.01171875, 0.345947265625},
    {8.19921875, 0.315673828125},
    {9.65234375, 0.266845703125},
    {11.03515625, 0.201416015625},
}};

// The same for the low, middle and high side ratios and the overall one.
constexpr std::array<Standardisation, 4> kSideStandardisation = {{
    {24.05859375, 0.0927734375},
    {12.0546875, 0.10009765625},
    {10.40625, 0.096435546875},
    {15.984375, 0.10595703125},
}};

// Inputs are flattened beyond this while the confidence goes on falling: a level at 4.0 enters the
// network as 3.5 but gives an extreme term of (4.8 - 4.0) * 0.5 = 0.4.
constexpr double kInputLimit = 3.5;
constexpr double kCoefficientScale = 1.0 / 4096.0;
// A raw 1024 counts as 0.25 in a hidden row but as 1 dB in an output row.
constexpr double kOutputScale = 4.0 / 4096.0;

double standardised(double value, Standardisation s) { return (value + s.offset) * s.scale; }

std::array<double, kTonalFitInputs> network_inputs(const TonalFeatures& features,
                                                   const std::array<double, kTonalFitLevels>& z) {
    std::array<double, kTonalFitInputs> x{};
    for (int k = 0; k < kTonalFitLevels; ++k)
        x[static_cast<size_t>(k)] = std::clamp(z[static_cast<size_t>(k)], -kInputLimit, kInputLimit);
    const std::array<double, 4> ratios = {features.side_ratios[0], features.side_ratios[1], features.side_ratios[2],
                                          features.side_ratio};
    for (size_t r = 0; r < ratios.size(); ++r)
        x[kTonalFitLevels + r] = std::clamp(standardised(ratios[r], kSideStandardisation[r]), -kInputLimit, kInputLimit);
    return x;
}

// The bias is the last value of a row.
template <size_t N, size_t M>
double weighted_sum(const std::array<int16_t, N>& row, const std::array<double, M>& inputs) {
    // Ties each row to its input count at compile time: 19 values for 18 inputs, 25 for 24 hidden
    // units.
    static_assert(N == M + 1);
    double sum = row[M];
    for (size_t k = 0; k < M; ++k) sum += row[k] * inputs[k];
    return sum;
}

}  // namespace

std::array<double, kTonalFitLevels> standardised_levels(const TonalFeatures& features) {
    std::array<double, kTonalFitLevels> z{};
    // Group level 0 is skipped: z[0] comes from levels[1], and the standardisation table is
    // indexed like z.
    for (size_t k = 0; k < z.size(); ++k) z[k] = standardised(features.levels[k + 1], kLevelStandardisation[k]);
    return z;
}

ConfidenceTerms confidence_terms(const std::array<double, kTonalFitLevels>& z) {
    double curvature = 0.0;
    for (size_t i = 1; i + 1 < z.size(); ++i) curvature += std::abs(z[i - 1] - 2.0 * z[i] + z[i + 1]);
    double squares = 0.0;
    double largest = 0.0;
    for (double value : z) {
        squares += value * value;
        largest = std::fmax(largest, std::abs(value));
    }
    // The terms pass from 1 to 0 between fixed marks: mean bend over the 12 interior points from
    // 2.05 to 3.15, root mean square from 1.3 to 2.45, largest magnitude from 2.8 to 4.8. They can
    // leave 0..1 here; combined_confidence clamps the smallest.
    return {(3.15 - curvature / 12.0) / 1.1, (2.45 - std::sqrt(squares / kTonalFitLevels)) / 1.15,
            (4.8 - largest) * 0.5};
}

double combined_confidence(const ConfidenceTerms& terms) {
    const double smallest = std::fmin(terms.curvature, std::fmin(terms.distance, terms.extreme));
    // fmin returns the other operand when one is NaN, so this test is true only if all three terms
    // are NaN; clamp would pass that NaN on.
    return std::isnan(smallest) ? 0.0 : std::clamp(smallest, 0.0, 1.0);
}

std::optional<TonalFitRaw> tonal_fit_network(const TonalFeatures& features, const TonalFitTables& tables) {
    const std::array<double, kTonalFitLevels> z = standardised_levels(features);
    TonalFitRaw raw;
    raw.confidence = combined_confidence(confidence_terms(z));
    // Comparing exactly works because clamp returns the bound 0.0 itself for a negative term.
    if (raw.confidence == 0.0) return std::nullopt;

    const std::array<double, kTonalFitInputs> x = network_inputs(features, z);
    std::array<double, kTonalFitHiddenUnits> hidden{};
    for (size_t j = 0; j < hidden.size(); ++j) hidden[j] = std::tanh(weighted_sum(tables.hidden[j], x) * kCoefficientScale);
    for (size_t i = 0; i < raw.outputs.size(); ++i) raw.outputs[i] = weighted_sum(tables.output[i], hidden) * kOutputScale;
    return raw;
}

}  // namespace veltrane
