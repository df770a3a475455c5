/*
 * Computes the filter's coefficients and evaluates its magnitude response from those same
 * coefficients. Both constructors start from one initial tuning; retuning then recomputes g only
 * when the cutoff moved, and the a coefficients when either setting did. The response functions
 * read the stored g and k, so they describe the filter as it is currently tuned.
 */
#include "core/mixbus/state_variable_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/check.h"
#include "base/numbers.h"

namespace veltrane {
namespace {

float tan_of_cutoff(float cutoff, float rate) {
    return static_cast<float>(std::tan(std::numbers::pi * static_cast<double>(cutoff) / static_cast<double>(rate)));
}

// g and k must be up to date before this runs, and each coefficient builds on the one before it.
void update_gains(FilterTuning& filter) {
    filter.a1 = 1.0f / (1.0f + filter.g * (filter.g + filter.k));
    filter.a2 = filter.g * filter.a1;
    filter.a3 = filter.g * filter.a2;
}

FilterTuning initial_tuning(float rate) {
    FilterTuning filter;
    filter.rate = std::isfinite(rate) ? std::max(rate, 8000.0f) : 48000.0f;
    filter.cutoff = std::min(0.45f * filter.rate, 1000.0f);
    filter.k = 2.0f;
    filter.g = tan_of_cutoff(filter.cutoff, filter.rate);
    update_gains(filter);
    return filter;
}

}  // namespace

StateVariableFilter new_state_variable_filter(float rate) { return {initial_tuning(rate)}; }

StereoStateVariableFilter new_stereo_state_variable_filter(float rate) { return {initial_tuning(rate)}; }

void set_state_variable_filter(FilterTuning& filter, float cutoff, float q) {
    if (!std::isfinite(q)) q = 1.0f;
    if (!std::isfinite(cutoff)) cutoff = 1000.0f;
    const float top = 0.45f * filter.rate;
    // The clamp below needs top to be no lower than 20; the constructors' minimum rate of 8000
    // makes it at least 3600.
    VELTRANE_CHECK(top >= 20.0f);
    const float clamped_cutoff = clampf(cutoff, 20.0f, top);
    const float k = 1.0f / clampf(q, 0.25f, 32.0f);
    // Compared after clamping, so asking for 5 Hz on a filter already at 20 Hz skips the tangent.
    if (clamped_cutoff == filter.cutoff && k == filter.k) return;
    if (clamped_cutoff != filter.cutoff) {
        filter.cutoff = clamped_cutoff;
        filter.g = tan_of_cutoff(clamped_cutoff, filter.rate);
    }
    filter.k = k;
    update_gains(filter);
}

double prototype_frequency(const FilterTuning& filter, double frequency) {
    return std::tan(std::numbers::pi * frequency / static_cast<double>(filter.rate)) / static_cast<double>(filter.g);
}

double prototype_power(const FilterTuning& filter, double frequency, double c2, double c1, double c0) {
    const double w = prototype_frequency(filter, frequency);
    const double w2 = w * w;
    const double k = filter.k;
    // With s = j·w, s² is −w², so c2 and c0 form the real part and c1 the imaginary one. At w = 1
    // a pure low-pass (0, 0, 1) gives 1/k², which is Q².
    const double numerator = (c0 - c2 * w2) * (c0 - c2 * w2) + (c1 * w) * (c1 * w);
    const double denominator = (1.0 - w2) * (1.0 - w2) + (k * w) * (k * w);
    return numerator / denominator;
}

}  // namespace veltrane
