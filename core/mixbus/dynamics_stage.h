#pragma once
// The chain's third stage: a stereo-linked feed-forward compressor (high-passed side chain, RMS detector,
// 6 dB soft knee, gain-domain parallel mix) combined with a transient shaper that raises or lowers attacks
// by comparing a fast and a slow envelope. Also the static transfer curve the dynamics view draws.

#include <array>

#include "core/mixbus/patch.h"
#include "core/mixbus/stage_support.h"
#include "core/mixbus/state_variable_filter.h"
#include "core/mixbus/stereo_frame.h"

namespace veltrane {

struct DynamicsStage {
    StereoStateVariableFilter sidechain;  // high-pass of both channels' side chain
    float rate = 48000.0f;
    float slope = 0.0f;  // 1 − 1/Ratio
    float threshold = -18.0f;  // dB
    float quiet_power = 0.0f;  // a detector mean square under it lies surely below the knee
    float attack_coef = 0.0f;
    float release_coef = 0.0f;
    float mix = 0.0f;               // 0..1
    float transient_amount = 0.0f;  // −1.5..1.5
    float fast_coef = 0.0f;         // 1.9 ms
    float slow_coef = 0.0f;         // 35 ms
    float detector_coef = 0.0f;     // 4 ms
    float fast_env = 0.0f;
    float slow_env = 0.0f;
    float detector = 0.0f;     // smoothed mean square of the side chain
    float gain = 1.0f;         // smoothed compressor gain
    float mixed_gain = 1.0f;   // the gain after the parallel mix, read by the meters
};

DynamicsStage new_dynamics_stage(float rate);

// Sets the stage from the glided values and the amount t = Amount/100 × glided Dynamics enabled.
void set_dynamics_stage(DynamicsStage& stage, const GlidedValues& values, float t);

StereoFrame process_dynamics_frame(DynamicsStage& stage, StereoFrame frame);

// The static curve: the output level (dB) for a steady input level (dB) under the patch, without the
// transient shaper. The identity when Dynamics enabled is off or Bypass is on.
float dynamics_transfer_gain(const Patch& patch, float level_in_db);

}  // namespace veltrane
