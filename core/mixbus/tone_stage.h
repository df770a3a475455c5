#pragma once
// The chain's first stage: a fixed five-band equaliser (low cut, bass shelf, body bell, presence bell,
// air shelf) whose gains follow the amount, and its exact magnitude response for the views.

#include <cstdint>
#include <span>

#include "core/mixbus/patch.h"
#include "core/mixbus/stage_support.h"
#include "core/mixbus/state_variable_filter.h"
#include "core/mixbus/stereo_frame.h"

namespace veltrane {

struct ToneStage {
    // One filter for each band, running both channels.
    StereoStateVariableFilter low_cut;
    StereoStateVariableFilter bass;
    StereoStateVariableFilter body;
    StereoStateVariableFilter presence;
    StereoStateVariableFilter air;
    float low_cut_mix = 0.0f;
    float bass_low_gain = 0.0f;   // A_b − 1
    float bass_band_gain = 0.0f;  // (√A_b − 1)·√2
    float body_gain = 0.0f;       // (G_body − 1)/0.82
    float presence_gain = 0.0f;   // (G_pres − 1)/0.97
    float air_high_gain = 0.0f;   // A_a − 1
    float air_band_gain = 0.0f;   // (√A_a − 1)·√2
};

inline constexpr float kAirShelfFrequency = 8700.0f;

// A flat stage at the rate, its filters tuned to the default frequencies.
ToneStage new_tone_stage(float rate);

// Sets the stage from the glided values and the amount t = Amount/100 × glided Tone enabled (0..1.5).
// Only gains and the low-cut mix follow t; the frequencies do not.
void set_tone_stage(ToneStage& stage, const GlidedValues& values, float t);

// One frame through the five bands in order; the channels run side by side, each as it would alone.
StereoFrame process_tone_frame(ToneStage& stage, StereoFrame frame);

// The same for each frame of a run in turn, in place, with the same results.
void process_tone_frames(ToneStage& stage, std::span<StereoFrame> frames);

// Overwrites each frequency (Hz) with the stage's magnitude in dB for the patch (no glide) at the rate
// (clamped into [8000, 384000]); frequencies are clamped to [0, 0.499·rate].
void tone_response_curve(const Patch& patch, uint32_t rate, std::span<float> frequencies);

}  // namespace veltrane
