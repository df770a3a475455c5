/*
 * Tracks the K-weighted power of the dry and output signals frame by frame and glides a gain
 * toward their loudness ratio. Both filters and powers carry state, so each frame must be passed
 * once, in order, with the two signals time-aligned.
 */
#include "core/mixbus/loudness_match.h"

#include <cmath>

#include "base/numbers.h"
#include "core/mixbus/stage_support.h"

namespace veltrane {
namespace {

WeightedFrame weighted(KWeighting& weighting, StereoFrame frame) {
    return k_weight(weighting, finite_or_zero(frame.left), finite_or_zero(frame.right));
}

double power_of(WeightedFrame w) { return w.left * w.left + w.right * w.right; }

}  // namespace

LoudnessMatch new_loudness_match(uint32_t rate) {
    const double r = rate;
    LoudnessMatch match;
    match.dry_weighting = new_k_weighting(rate);
    match.output_weighting = new_k_weighting(rate);
    // At 48000 Hz this is 1/27840, about 0.000036 per frame.
    match.power_coef = 1.0 - std::exp(-1.0 / (0.58 * r));
    match.gain_coef = static_cast<float>(1.0 - std::exp(-1.0 / (0.09 * r)));
    return match;
}

void clear_loudness_match(LoudnessMatch& match) {
    clear_k_weighting(match.dry_weighting);
    clear_k_weighting(match.output_weighting);
    match.dry_power = 0.0;
    match.output_power = 0.0;
    match.gain = 1.0f;
}

WeightedFrame update_loudness_match(LoudnessMatch& match, StereoFrame dry, StereoFrame output) {
    // Filtered once and kept, because a second pass would advance the filter's state again.
    const WeightedFrame weighted_output = weighted(match.output_weighting, output);
    match.dry_power += (power_of(weighted(match.dry_weighting, dry)) - match.dry_power) * match.power_coef;
    match.output_power += (power_of(weighted_output) - match.output_power) * match.power_coef;
    // Near silence the gain holds its last value, which also avoids dividing by zero.
    if (match.dry_power > kMatchPowerFloor && match.output_power > kMatchPowerFloor) {
        // The root turns a power ratio into an amplitude gain: four times the power gives 2.
        const float target = clampf(static_cast<float>(std::sqrt(match.dry_power / match.output_power)),
                                    kMatchGainMin, kMatchGainMax);
        match.gain += (target - match.gain) * match.gain_coef;
    }
    return weighted_output;
}

}  // namespace veltrane
