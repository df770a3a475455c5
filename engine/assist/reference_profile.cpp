/*
 * Checks the measurements of a track or live input, then gathers them with their mid/side bands
 * and tonal fit into one profile.
 */
#include "engine/assist/reference_profile.h"

#include <cmath>

namespace veltrane {

std::optional<ReferenceProfile> build_reference_profile(uint32_t rate, const SpectrumFrame& frame, float loudness,
                                                        float true_peak, float peak_estimate) {
    if (rate < 8000 || rate > 384000 || !has_audible_tone(frame)) return std::nullopt;
    // The negated range tests also refuse NaN, which fails every comparison.
    if (!(loudness >= -60.0f && loudness <= 30.0f) || !(true_peak >= -65.0f && true_peak <= 36.0f)) return std::nullopt;
    if (!std::isfinite(frame.correlation)) return std::nullopt;
    const MidSideBands bands = mid_side_bands(frame);
    // Used only as a gate; the features themselves are not kept.
    if (!tonal_features(bands)) return std::nullopt;

    ReferenceProfile profile;
    // An empty fit does not refuse the profile.
    profile.fit = fit_tonal_balance(frame);
    profile.rate = rate;
    profile.bands = bands;
    profile.loudness = loudness;
    profile.true_peak = true_peak;
    profile.typical_peak = std::isfinite(peak_estimate) && peak_estimate <= true_peak ? peak_estimate : true_peak;
    return profile;
}

}  // namespace veltrane
