/*
 * Turns a spectrum frame into four equaliser gains and a side change, or into nothing when no
 * sensible fit exists. Features are extracted and checked first, then the network gives raw
 * outputs with a confidence, and shaping softens, weights and limits them. Shaping repeats none of
 * the checks, so its callers must have passed tonal_fit_usable.
 */
#include "engine/assist/tonal_fit.h"

#include <algorithm>
#include <cmath>

namespace veltrane {
namespace {

constexpr float kSilenceDb = -75.0f;

// Tone-region groups of each gain, for its boost allowance.
constexpr std::array<std::pair<int, int>, 4> kBoostRegions = {{{2, 4}, {5, 7}, {9, 12}, {13, 15}}};

// A soft curve that keeps small corrections smaller still: o·(1 − 0.82·e^(−o²/3.5)).
double soft_shape(double o) { return o * (1.0 - 0.82 * std::exp(-o * o / 3.5)); }

// 1 when the region lies within 15 dB of the mean, falling to 0 at 29 dB below it.
double boost_allowance(const TonalFeatures& features, std::pair<int, int> groups) {
    double loudest = -HUGE_VAL;
    for (int g = groups.first; g <= groups.second; ++g) loudest = std::max(loudest, features.levels[static_cast<size_t>(g)]);
    // At -22 dB the result is 7/14 = 0.5.
    return std::clamp((loudest + 29.0) / 14.0, 0.0, 1.0);
}

}  // namespace

bool has_audible_tone(const SpectrumFrame& frame) {
    return std::any_of(frame.tone_levels.begin(), frame.tone_levels.end(), [](float level) { return level > kSilenceDb; });
}

bool tonal_fit_usable(const TonalFeatures& features, float correlation) {
    if (features.active_groups < 9 || !std::isfinite(correlation) || !std::isfinite(features.side_ratio)) return false;
    for (size_t g = 1; g <= 14; ++g)
        if (!std::isfinite(features.levels[g])) return false;
    return std::all_of(features.side_ratios.begin(), features.side_ratios.end(), [](double r) { return std::isfinite(r); });
}

TonalFit shape_tonal_fit(const TonalFeatures& features, const TonalFitRaw& raw, float correlation) {
    // The count is unsigned, so it is converted before 8 is subtracted; otherwise a smaller count
    // would wrap to a huge value. Eleven groups at confidence 0.5 give 0.5·0.5 = 0.25.
    const double weight =
        std::clamp((static_cast<double>(features.active_groups) - 8.0) / 6.0, 0.0, 1.0) * raw.confidence;
    const double stereo = std::clamp((34.0 + features.side_ratio) / 15.0, 0.0, 1.0);
    // Gains keep at least 0.28 of their size on nearly mono material, whereas the side change
    // fades completely.
    const double stereo_scale = 0.72 * stereo + 0.28;

    std::array<double, 4> gains{};
    for (size_t i = 0; i < gains.size(); ++i) {
        const double o = raw.outputs[i];
        const double allowance = o > 0.0 ? boost_allowance(features, kBoostRegions[i]) : 1.0;
        // The clamp comes before the weights, so a low weight also lowers the reachable gain: at
        // weight 0.5 it is at most 1.25 dB.
        gains[i] = std::clamp(0.75 * soft_shape(o), -2.5, 2.5) * weight * allowance * stereo_scale;
    }
    // Scaling all four gains by one factor keeps their proportions: four gains of 2.5 have length
    // 5 and become 1.25 each.
    const double length = std::sqrt(gains[0] * gains[0] + gains[1] * gains[1] + gains[2] * gains[2] + gains[3] * gains[3]);
    if (length > kTonalFitMaxLength)
        for (double& gain : gains) gain *= kTonalFitMaxLength / length;

    double side = 0.0;
    if (features.side_ratio >= -31.0) {
        // A side boost needs well-correlated material; a cut is always allowed.
        const double boost_limit = correlation > 0.2f ? 1.7 : 0.0;
        // The lower limit stays below both possible boost limits, as std::clamp requires. The
        // stereo weight is at least 3/15 = 0.2 here, so the side change stops abruptly below -31
        // dB.
        side = stereo * weight * std::clamp(0.7 * soft_shape(raw.outputs[4]), -1.65, boost_limit);
    }
    return {static_cast<float>(gains[0]), static_cast<float>(gains[1]), static_cast<float>(gains[2]),
            static_cast<float>(gains[3]), static_cast<float>(side)};
}

std::optional<TonalFit> fit_tonal_balance(const SpectrumFrame& frame) {
    const std::optional<TonalFeatures> features = tonal_features(mid_side_bands(frame));
    // The test for missing features must come first, because the later check dereferences them.
    if (!features || !has_audible_tone(frame) || !tonal_fit_usable(*features, frame.correlation)) return std::nullopt;
    const std::optional<TonalFitRaw> raw = tonal_fit_network(*features, tonal_fit_tables());
    if (!raw) return std::nullopt;
    return shape_tonal_fit(*features, *raw, frame.correlation);
}

}  // namespace veltrane
