#pragma once
// The chain's fourth stage: harmonic colour. The signal is driven into a smooth saturating curve with an
// adjustable bias; only what the curve adds is kept, its low end removed, and it is mixed back onto the
// clean signal, so the dry path is never filtered or phase-shifted. Also the harmonic profile the colour
// view draws.

#include <array>
#include <cstdint>
#include <span>

#include "core/mixbus/patch.h"
#include "core/mixbus/stage_support.h"
#include "core/mixbus/state_variable_filter.h"
#include "core/mixbus/stereo_frame.h"

namespace veltrane {

// The three values the chain derives for the colour stage from its glided parameters.
struct ColourSettings {
    float drive = 1.0f;  // linear
    float bias = 0.0f;   // 0..0.3
    float mix = 0.0f;    // 0..1
};

struct ColourStage {
    StereoStateVariableFilter residue_filter;  // 173 Hz high-pass of both channels
    float drive = 1.0f;
    float bias = 0.0f;
    float bias_offset = 0.0f;  // the curve's value at rest: bias/√(bias² + 1)
    float normaliser = 1.0f;   // gives the curve unit slope at rest: (bias² + 1)^(3/2)/drive
    float mix = 0.0f;
    FloatLanes previous_input{};  // the last input of each channel, in lanes 0 and 1
};

inline constexpr int kColourProfileLength = 64;
inline constexpr int kColourProfileHarmonics = 12;

struct ColourProfile {
    std::array<float, kColourProfileLength> input{};   // one period of the sine
    std::array<float, kColourProfileLength> output{};  // the same period after the stage
    std::array<float, kColourProfileHarmonics> harmonics{};  // dB, harmonics 1..12
    float fundamental = 0.0f;  // Hz, rate/64
    float level = 0.0f;        // dB, the sine's level as used
};

ColourStage new_colour_stage(float rate);

// Drive 10^(Drive/20), bias Asymmetry·0.003 and mix min(Colour enabled·Amount·Saturation mix·10^−4, 1)
// from the glided values.
ColourSettings colour_settings(const GlidedValues& values);

// Stores the settings (a non-finite drive counts as 1, bias and mix as 0; drive is clamped to [1, 16],
// bias to [0, 0.3], mix to [0, 1]) and derives the offset and normaliser.
void set_colour_stage(ColourStage& stage, const ColourSettings& settings);

StereoFrame process_colour_frame(ColourStage& stage, StereoFrame frame);

// The same for each frame of a run in turn, in place, with the same results.
void process_colour_frames(ColourStage& stage, std::span<StereoFrame> frames);

// One period (64 samples) of a sine at level_db (clamped to [−72, 24]; −9 when not finite) through a fresh
// colour stage set from the patch at the rate (clamped into [8000, 384000]), and its first 12 harmonics.
ColourProfile colour_harmonic_profile(const Patch& patch, uint32_t rate, float level_db);

}  // namespace veltrane
