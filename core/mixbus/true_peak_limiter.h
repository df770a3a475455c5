#pragma once
// The last stage of the chain: a look-ahead limiter that keeps the reconstructed (inter-sample) peaks of
// its output at or below the ceiling. It works in blocks of 128 frames with 384 frames of look-ahead. Each
// block ends with one final gain per channel (instant attack, hold, program-dependent release, stereo
// links); within a block the gain glides from the block's final gain to the next block's along a shaped
// curve. Every entry point may run on the audio thread: nothing allocates after construction.

#include <array>
#include <cstdint>

#include "core/loudness/true_peak_reconstructor.h"
#include "core/mixbus/limiter_settings.h"
#include "core/mixbus/stereo_frame.h"

namespace veltrane {

inline constexpr int kLimiterLookahead = 3 * kLimiterBlockFrames;  // 384 frames, the chain's whole latency
inline constexpr int kLimiterBlockRing = 8;

// Gains per channel (left, right) of one block: what the reconstruction requires, and what was settled.
struct LimiterBlockGains {
    std::array<float, 2> required{1.0f, 1.0f};
    std::array<float, 2> final_gain{1.0f, 1.0f};
};

struct TruePeakLimiter {
    LimiterSettings settings;
    float rate = 48000.0f;
    float block_ms = 0.0f;      // length of a block in ms
    float average_coef = 0.0f;  // smoothing of the reduction depth, per block
    double pregain_coef = 0.0;  // 6 ms glide of the pre-gain, per frame

    // Linear. Double precision: in float, steps of the glide toward a target above 1 round away before
    // reaching the snapping distance, and the gain would stall short of its target.
    double pregain = 1.0;
    double pregain_target = 1.0;
    float ceiling = 1.0f;         // linear, with the margin for the 8-phase check

    uint64_t counter = 0;  // frames processed
    // Position of the gain glide at each frame of a block, for the current shape.
    std::array<float, kLimiterBlockFrames> block_fractions{};

    // Block b lives in entry b mod 8.
    std::array<LimiterBlockGains, kLimiterBlockRing> blocks{};
    std::array<float, 2> last_final{1.0f, 1.0f};
    std::array<uint32_t, 2> hold{0, 0};         // blocks left to hold
    std::array<float, 2> average{0.0f, 0.0f};   // smoothed reduction depth (1 − gain)

    std::array<GainSplitFrame, kLimiterLookahead> delay{};
    std::array<float, kLimiterLookahead> fractions{};  // v of each delayed frame
    float leaving_fraction = 0.0f;                    // v of the frame that left last

    TruePeakReconstructor reconstructor;
};

// A non-finite rate becomes 48000, a rate below 1 becomes 1. The shared tables are built on first use.
TruePeakLimiter new_true_peak_limiter(float rate, const LimiterSettings& settings);

// Sanitises the settings. A new gain starts the 6 ms pre-gain glide and a new ceiling applies at once;
// release, hold and links take effect at the next block end.
void set_true_peak_limiter(TruePeakLimiter& limiter, const LimiterSettings& settings);

// Clears all audio state; the pre-gain jumps to its target.
void reset_true_peak_limiter(TruePeakLimiter& limiter);

// One frame in, the frame from 384 frames earlier out ((0, 0) during the first 384 frames).
StereoFrame process_true_peak_limiter(TruePeakLimiter& limiter, StereoFrame frame);

// The gain (smaller channel) applied to the frame that left last; 1 until the first delayed frame leaves.
float leaving_frame_gain(const TruePeakLimiter& limiter);

}  // namespace veltrane
