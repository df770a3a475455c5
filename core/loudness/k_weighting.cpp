/*
 * Turns a sample rate into two biquads by the bilinear transform, with k = tan(π·frequency/rate)
 * placing each corner. A KWeighting that skips new_k_weighting passes samples unchanged, because
 * the default coefficients are an identity.
 */
#include "core/loudness/k_weighting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace veltrane {
namespace {

// Unity gain at 0 Hz, where both coefficient sums come to 4k²/a0, and a gain of vh, about +4 dB,
// at half the rate.
BiquadCoefficients high_shelf(double rate) {
    constexpr double frequency = 1681.974450955533;
    constexpr double q = 0.7071752369554196;
    constexpr double vh = 1.5848647011308556;
    constexpr double vb = 1.2587209302325617;
    const double k = std::tan(std::numbers::pi * frequency / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// The numerator is left unnormalised (1, −2, 1), as the published coefficients have it.
BiquadCoefficients high_pass(double rate) {
    constexpr double frequency = 38.13547087602444;
    constexpr double q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * frequency / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

}  // namespace

KWeighting new_k_weighting(uint32_t rate) {
    // The lower bound keeps the shelf's corner below half the rate (4000 Hz at 8000), so tan stays
    // positive and finite.
    const double r = static_cast<double>(std::clamp(rate, kLoudnessMinRate, kLoudnessMaxRate));
    KWeighting filter;
    filter.shelf = high_shelf(r);
    filter.high_pass = high_pass(r);
    return filter;
}

void clear_k_weighting(KWeighting& filter) {
    filter.shelf_state = {};
    filter.high_pass_state = {};
}

}  // namespace veltrane
