#pragma once
// The built-in demo mix: an 8-bar stereo groove (pads, bass, keys with echoes, kick, snare with claps, hi-hats)
// synthesised in memory, identical on every call, looping without a seam and normalised to a 0.78 peak.

#include <cstddef>

#include "engine/tracks/track.h"

namespace veltrane {

inline constexpr unsigned kDemoClipRate = 48000;
inline constexpr std::size_t kDemoClipFrames = 886154;
inline constexpr float kDemoClipPeak = 0.78f;

// The clip: kDemoClipFrames frames at kDemoClipRate. Runs on a worker thread (about a second of work).
SharedTrack synthesize_demo_clip();

}  // namespace veltrane
