#pragma once
// Small helpers the chain's stages share: reading the glided parameter values safely, one-pole
// coefficients, the sample guards of the audio path, and running a stage over a run of frames.

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "core/loudness/float_lanes.h"
#include "core/mixbus/patch.h"
#include "core/mixbus/stereo_frame.h"

namespace veltrane {

// The 39 parameter values in id order as the chain's glide holds them; switches may sit between 0 and 1
// while they fade.
using GlidedValues = std::array<float, kParamCount>;

// The value of one id made safe for a stage: a non-finite value gives the default, a continuous value is
// clamped to its range and a (possibly fading) switch to [0, 1].
float stage_value(const GlidedValues& values, ParamId id);

// Amount/100 times the glided enable switch of a stage: the amount t a stage setter takes.
float stage_amount(const GlidedValues& values, ParamId enable);

// A stage's amount made safe: a non-finite t counts as 1, the rest is clamped to [0, 1.5].
float sanitize_amount(float t);

// The per-frame coefficient of a one-pole smoother with a time constant of time_ms at the given rate.
float one_pole_coefficient(float time_ms, float rate);

// The rate the analytic curves work at: clamped into [8000, 384000].
inline float curve_rate(uint32_t rate) {
    return static_cast<float>(rate < 8000u ? 8000u : (rate > 384000u ? 384000u : rate));
}

// The linear gain of a level in dB: 10^(db/20).
inline float db_to_gain(float db) { return static_cast<float>(std::pow(10.0, static_cast<double>(db) / 20.0)); }

// Non-finite samples enter every stage as 0, so no filter state can be poisoned.
inline float finite_or_zero(float x) { return std::isfinite(x) ? x : 0.0f; }

// The larger magnitude of the samples in lanes 0 and 1; a NaN on one side takes the other. Chosen by a lane
// mask rather than a branch: on noise the larger side changes at random, and a branch would be mispredicted
// half the time.
inline float max_magnitude(FloatLanes pair) {
    using BitLanes = unsigned __attribute__((vector_size(16)));
    const FloatLanes a = reinterpret_cast<FloatLanes>(reinterpret_cast<BitLanes>(pair) & 0x7fffffffu);  // |x|
    const FloatLanes b = __builtin_shufflevector(a, a, 1, 0, 3, 2);
    return (((a >= b) | (b != b)) ? a : b)[0];
}

inline float max_magnitude(float left, float right) { return max_magnitude(FloatLanes{left, right, 0.0f, 0.0f}); }

// A stage's frame function over each frame of a run in turn, in place, on a local copy of the stage: nothing
// the frames are written through can alias the copy, so its states stay in registers for the whole run.
template <typename Stage, typename FrameFunction>
[[gnu::always_inline]] inline void run_on_local_copy(Stage& stage, std::span<StereoFrame> frames,
                                                     FrameFunction frame_function) {
    Stage local = stage;
    for (StereoFrame& frame : frames) frame = frame_function(local, frame);
    stage = local;
}

}  // namespace veltrane
