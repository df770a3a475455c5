#pragma once
// The loudness match of the compare: K-weighted powers of the delayed dry signal and of the output, each
// smoothed over about 0.6 s, and the gain that brings the output to the dry loudness, smoothed over 90 ms.

#include <cstdint>

#include "core/loudness/k_weighting.h"
#include "core/mixbus/stereo_frame.h"

namespace veltrane {

inline constexpr double kMatchPowerFloor = 1e-8;
inline constexpr float kMatchGainMin = 0.0316f;
inline constexpr float kMatchGainMax = 3.98f;

struct LoudnessMatch {
    KWeighting dry_weighting;
    KWeighting output_weighting;
    double dry_power = 0.0;
    double output_power = 0.0;
    double power_coef = 0.0;  // per frame: 1 − exp(−1/(0.58·rate))
    float gain_coef = 0.0f;   // per frame: 1 − exp(−1/(0.09·rate))
    float gain = 1.0f;        // linear
};

// The rate is the chain's, already clamped.
LoudnessMatch new_loudness_match(uint32_t rate);

// Filters and powers back to zero, the gain to 1.
void clear_loudness_match(LoudnessMatch& match);

// One frame of the delayed dry signal and of the output (non-finite samples count as 0). The gain moves
// only while both powers exceed 10^−8, toward √(dry/output) clamped to [0.0316, 3.98]. Answers the
// output's K-weighted frame, which the programme-loudness meter shares while its filter is in step.
WeightedFrame update_loudness_match(LoudnessMatch& match, StereoFrame dry, StereoFrame output);

}  // namespace veltrane
