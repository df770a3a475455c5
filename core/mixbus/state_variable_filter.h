#pragma once
// The second-order state-variable filter in trapezoidal (topology-preserving) form that every stage of
// the chain is built from. One run gives the band-pass, low-pass and high-pass outputs; because the form
// is the bilinear transform of the analog prototype 1/(s² + k·s + 1), the stages' magnitude responses
// follow exactly from the stored coefficients.

#include "core/loudness/float_lanes.h"

namespace veltrane {

// A filter's setting: the coefficients both of its runs (one channel, or both channels at once) share.
struct FilterTuning {
    float rate = 48000.0f;
    float g = 0.0f;       // tan(π·cutoff/rate)
    float cutoff = 1000.0f;
    float k = 2.0f;       // damping, 1/Q
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
};

// A tuning with its two integrator states. Sample is float for one channel, or FloatLanes for a stereo
// pair run together (left in lane 0, right in lane 1, lanes 2 and 3 at 0): the lanes take the scalar
// filter's arithmetic in the same order, so each channel's output is the same bit for bit.
template <typename Sample>
struct BasicStateVariableFilter : FilterTuning {
    Sample ic1{};
    Sample ic2{};
};

using StateVariableFilter = BasicStateVariableFilter<float>;
using StereoStateVariableFilter = BasicStateVariableFilter<FloatLanes>;

template <typename Sample>
struct BasicFilterOutputs {
    Sample band;  // peaks at 1/k at the cutoff; k·band is the unity-peak band-pass
    Sample low;
    Sample high;
};

using FilterOutputs = BasicFilterOutputs<float>;
using StereoFilterOutputs = BasicFilterOutputs<FloatLanes>;

// A filter at the rate (a non-finite rate gives 48000; any rate is raised to at least 8000), its cutoff
// at min(0.45·rate, 1000) Hz, Q 0.5 and its states at 0.
StateVariableFilter new_state_variable_filter(float rate);
StereoStateVariableFilter new_stereo_state_variable_filter(float rate);

// Retunes the filter: a non-finite q counts as 1, a non-finite cutoff as 1000 Hz; the cutoff is clamped to
// [20, 0.45·rate] and q to [0.25, 32]. An unchanged setting leaves the coefficients bit-identical, and the
// states are never touched, so retuning every few frames does not click.
void set_state_variable_filter(FilterTuning& filter, float cutoff, float q);

template <typename Sample>
inline BasicFilterOutputs<Sample> tick_state_variable_filter(BasicStateVariableFilter<Sample>& filter, Sample x) {
    const Sample d = x - filter.ic2;
    const Sample band = filter.a1 * filter.ic1 + filter.a2 * d;
    const Sample low = filter.ic2 + filter.a2 * filter.ic1 + filter.a3 * d;
    filter.ic1 = 2.0f * band - filter.ic1;
    filter.ic2 = 2.0f * low - filter.ic2;
    const Sample high = x - filter.k * band - low;
    return {band, low, high};
}

// A stereo frame as lanes (left in lane 0, right in lane 1) and back.
inline FloatLanes stereo_lanes(float left, float right) { return FloatLanes{left, right, 0.0f, 0.0f}; }

// The normalised analog frequency w = tan(π·f/rate)/g at which the filter equals its prototype.
double prototype_frequency(const FilterTuning& filter, double frequency);

// The squared magnitude at frequency f (Hz) of the combination c2·high + c1·band + c0·low of the filter's
// outputs, i.e. of (c2·s² + c1·s + c0)/(s² + k·s + 1) at s = j·w; x itself is high + k·band + low.
double prototype_power(const FilterTuning& filter, double frequency, double c2, double c1, double c0);

}  // namespace veltrane
