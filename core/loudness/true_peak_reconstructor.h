#pragma once
// The limiter's view of the 8× oversampled waveform around the point 64 frames back. Every frame is held
// as two parts, its own part x − x·v (scaled later by its block's gain) and its next part x·v (scaled by
// the following block's gain); so the waveform at any point is a sum of three gain-weighted sums, one per
// block the 129-frame window touches. Two cheap bounds on the peak skip the full reconstruction whenever
// the signal is far enough below the ceiling: a quick one from the centre pair and the size of every step
// between frames (whose sum of weighted steps is carried on from frame to frame while a cheap estimate of its
// growth keeps it low enough), and, where that one is too loose, a tighter one that sums the 25 frames around the
// centre exactly (the outer taps' weight folded into the two end frames) and bounds only the outer steps.

#include <array>
#include <cstdint>
#include <limits>

#include "core/loudness/phase_parts.h"

namespace veltrane {

inline constexpr int kReconstructionTaps = kPhasePartTaps;
inline constexpr int kReconstructionPhases = kPhasePartPhases;
inline constexpr int kReconstructionCentre = 64;
inline constexpr int kLimiterBlockFrames = 128;
inline constexpr int kExactFirst = kReconstructionCentre - 12;
inline constexpr int kExactLast = kReconstructionCentre + 12;
inline constexpr int kExactTaps = kExactLast - kExactFirst + 1;

// One frame split for gain crossfading: (xL, xR, xL·v, xR·v).
struct GainSplitFrame {
    float left = 0.0f;
    float right = 0.0f;
    float left_next = 0.0f;
    float right_next = 0.0f;
};

inline constexpr float kNoStepsSum = std::numeric_limits<float>::infinity();

// Built once per process, read-only afterwards.
struct ReconstructionTables {
    // Tap-major: the 8 phases of tap 0, then of tap 1, ... Phase i evaluates the point i/8 of a sample
    // before tap 64.
    std::array<float, kReconstructionTaps * kReconstructionPhases> kernel{};
    // Largest partial kernel sum (over the phases) that multiplies the step between taps j and j + 1 when
    // the centre pair holds the rest of the weight, plus a margin for rounding.
    std::array<float, kReconstructionTaps - 1> bound{};
    // The kernel of taps kExactFirst to kExactLast, tap-major, with the outer taps folded into the two ends,
    // and the weights of the steps outside that region (only the margin inside it).
    std::array<float, kExactTaps * kReconstructionPhases> exact_kernel{};
    std::array<float, kReconstructionTaps - 1> outer_bound{};
    // How much the quick bound's sum of weighted steps can grow when the window moves on by one frame, per
    // unit of the largest step then in it: each step meets at most the rise between neighbouring weights, the
    // new one the last weight (plus a margin for rounding).
    float steps_growth = 0.0f;
};

const ReconstructionTables& reconstruction_tables();

// Per-channel peak estimates and which blocks' gains contribute to them, one bit each: bit 0 the previous
// block, bit 1 the current one, bit 2 the next. (One word rather than three flags: the answer comes back in
// registers, and narrow stores read back as a wider word stall the processor.)
struct ReconstructedPeak {
    float left = 0.0f;
    float right = 0.0f;
    uint32_t blocks = 0;
};

struct TruePeakReconstructor {
    const ReconstructionTables* tables = nullptr;
    // The last 129 frames and their steps written twice, so that window[position .. position + 128] is
    // always the window, oldest first.
    std::array<GainSplitFrame, 2 * kReconstructionTaps> window{};
    // The same frames as their own and next parts, the form the phase sums read.
    std::array<SplitParts, 2 * kReconstructionTaps> parts{};
    // Largest change between a frame and the one before it that any choice of block gains in [0, 1] allows.
    std::array<float, 2 * kReconstructionTaps> steps{};
    int position = 0;
    int non_silent = 0;
    // Carried from frame to frame between the quick bound's full sums, which run at least once a block:
    // upper bounds of its sum of weighted steps and of every step in the window.
    float steps_sum_ahead = kNoStepsSum;
    float largest_step_ahead = 0.0f;
};

TruePeakReconstructor new_true_peak_reconstructor();

void clear_true_peak_reconstructor(TruePeakReconstructor& reconstructor);

// Adds frame e, `frames_left` (1..128) frames before the end of its block. `settled_gain` is the gain at or
// above which an answer changes nothing for the caller (1 when every gain counts; infinity asks for every
// reconstruction): a peak p asks ceiling/p only when p > ceiling, so no peak up to ceiling/settled_gain
// matters. Answers (0, 0) with no flags when the window is silent or a cheap bound b keeps every peak
// there (b · settled_gain ≤ ceiling, exactly).
ReconstructedPeak push_reconstructor(TruePeakReconstructor& reconstructor, const GainSplitFrame& e, int frames_left,
                                     float ceiling, float settled_gain = 1.0f);

}  // namespace veltrane
