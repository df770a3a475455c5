#pragma once
// The chain's second stage: three dynamic cuts (low, mid and high band). A band is pulled down only while
// its own level is high, so boom, mud and harshness are tamed without a static dip. Also the analytic
// response of the cuts and the largest cut a patch allows, for the views.

#include <array>
#include <cstdint>
#include <span>

#include "core/mixbus/patch.h"
#include "core/mixbus/stage_support.h"
#include "core/mixbus/state_variable_filter.h"
#include "core/mixbus/stereo_frame.h"

namespace veltrane {

inline constexpr int kContourBandCount = 3;
inline constexpr std::array<float, kContourBandCount> kContourCentres = {85.0f, 330.0f, 4400.0f};
inline constexpr float kContourMaxDepth = 0.81f;

// One value for each band: low, mid, high.
using ContourCuts = std::array<float, kContourBandCount>;

struct ContourBand {
    StereoStateVariableFilter filter;  // both channels; Q 1 at the band centre
    float attack = 0.0f;
    float release = 0.0f;
    float threshold = 0.0f;
    float knee_envelope = 0.0f;  // the largest envelope still below the knee, so the cut is 0 up to it
    float envelope = 0.0f;
    float depth = 0.0f;  // 0..0.81
    float cut = 0.0f;    // 0..depth, read by the meters
};

struct ContourStage {
    std::array<ContourBand, kContourBandCount> bands;  // low, mid, high
};

ContourStage new_contour_stage(float rate);

// The depths of the three bands for the glided values: min(control·t·0.0065, 0.81) with
// t = Amount/100 × glided Contour enabled.
std::array<float, kContourBandCount> contour_depths(const GlidedValues& values);

// Stores the three depths (a non-finite depth counts as 0; each is clamped to [0, 0.81]).
void set_contour_depths(ContourStage& stage, const std::array<float, kContourBandCount>& depths);

StereoFrame process_contour_frame(ContourStage& stage, StereoFrame frame);

// The same for each frame of a run in turn, in place, with the same results; `cuts` (at least as long)
// receives contour_cuts after each frame.
void process_contour_frames(ContourStage& stage, std::span<StereoFrame> frames, std::span<ContourCuts> cuts);

// The current cut of each band (0..depth), as a factor: the band centre is lowered by (1 − cut).
ContourCuts contour_cuts(const ContourStage& stage);

// Overwrites each frequency (Hz) with the magnitude in dB of the three bands at the given cuts (dB, each
// clamped to [0, 60]); the rate is clamped into [8000, 384000], frequencies to [0, 0.499·rate].
void contour_response_curve(const std::array<float, kContourBandCount>& cuts_db, uint32_t rate,
                            std::span<float> frequencies);

// The largest cut of each band in dB that the patch allows; all 0 when the patch is bypassed.
std::array<float, kContourBandCount> contour_cut_depths(const Patch& patch);

}  // namespace veltrane
