#pragma once
// The true-peak hold's inner loop: the largest interpolated magnitude over a run of stereo windows of the
// 4× oversampling filter. A frame is held spread over eight lanes (the left sample in lanes 0 to 3, the
// right in 4 to 7), one lane per phase, so both channels' windows share every load of the kernel.
//
// Each lane sums like the single meter: even taps and odd taps in two sums, each in tap order, the last
// (even) tap added last, then the two sums added. The baseline four-lane code and the eight-lane code
// picked at run time on processors with AVX keep that order (and fuse no multiply into an add), so every
// form reads what push_true_peak_sample reads, bit for bit.

#include <array>

namespace veltrane {

inline constexpr int kStereoPeakTaps = 25;
inline constexpr int kStereoPeakLanes = 8;

using StereoSpread = std::array<float, kStereoPeakLanes>;

// (left, left, left, left, right, right, right, right).
StereoSpread spread_stereo(float left, float right);

enum class StereoPeakLanes { Four, Eight };

bool stereo_peak_lanes_available(StereoPeakLanes lanes);

// `kernel` holds each tap's four phases twice (tap-major, 8 floats a tap). The window of frame i is
// frames[i .. i + 24], oldest first; answers the largest magnitude of every phase of the windows of frames
// first to last − 1 (0 for none).
float largest_stereo_peak(const float* kernel, const StereoSpread* frames, int first, int last);
float largest_stereo_peak_with(StereoPeakLanes lanes, const float* kernel, const StereoSpread* frames, int first,
                               int last);

}  // namespace veltrane
