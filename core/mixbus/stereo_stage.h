#pragma once
// The chain's fifth stage, in mid/side: width, mono bass below a crossover, an air shelf on the side
// signal, and balance.

#include <span>

#include "core/mixbus/stage_support.h"
#include "core/mixbus/state_variable_filter.h"
#include "core/mixbus/stereo_frame.h"

namespace veltrane {

struct StereoStage {
    float balance_left = 1.0f;
    float balance_right = 1.0f;
    float air_high_gain = 0.0f;  // A − 1
    float air_band_gain = 0.0f;  // (√A − 1)·√2
    float width = 1.0f;
    float mono_bass_mix = 0.0f;
    StateVariableFilter mono_bass;  // high-pass of the side signal
    StateVariableFilter side_air;   // 6500 Hz shelf of the side signal
};

StereoStage new_stereo_stage(float rate);

// Sets the stage from the glided values and the amount t = Amount/100 × glided Stereo enabled.
void set_stereo_stage(StereoStage& stage, const GlidedValues& values, float t);

// A neutral stage returns the frame unchanged, though its filters still run so that a later change
// starts from settled states.
StereoFrame process_stereo_frame(StereoStage& stage, StereoFrame frame);

// The same for each frame of a run in turn, in place, with the same results.
void process_stereo_frames(StereoStage& stage, std::span<StereoFrame> frames);

}  // namespace veltrane
