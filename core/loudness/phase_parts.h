#pragma once
// The heart of the limiter's reconstruction: over a window of up to 129 frames split between two blocks,
// the three gain-weighted parts of every phase of the 8× oversampled waveform for both channels. Taps before
// the split belong to the previous block (their own parts to "previous", their next parts to "current"),
// the rest to the current one (own parts to "current", next parts to "next").
//
// Each sum runs in two interleaved halves, even taps and odd taps, each in tap order, added at the end;
// the halves let the adders overlap. Every form below keeps exactly that order lane by lane (and none
// fuses a multiply into an add), so the baseline four-lane code and the eight- or sixteen-lane code picked
// at run time on processors with AVX or AVX-512 give the same bits.

#include <array>

namespace veltrane {

inline constexpr int kPhasePartTaps = 129;
inline constexpr int kPhasePartPhases = 8;

// A frame of the window as the sums use it: its own and its next part, each spread over sixteen lanes
// (the left channel's value in lanes 0 to 7, the right's in 8 to 15) so that the wide form reads them
// without shuffling.
struct SplitParts {
    std::array<float, 16> own{};
    std::array<float, 16> next{};
};

SplitParts split_parts(float own_left, float own_right, float next_left, float next_right);

// Every form fills all of it, so it is left unset until then: zeroing it for every frame the limiter
// reconstructs costs more than some of the sums.
struct PhaseParts {
    // [channel][phase], channel 0 left.
    std::array<std::array<float, kPhasePartPhases>, 2> previous, current, next;
};

enum class PhasePartLanes { Four, Eight, Sixteen };

bool phase_part_lanes_available(PhasePartLanes lanes);

// `kernel` is tap-major (the 8 phases of tap 0, then of tap 1, ...), `taps` the `count` (up to 129) frames
// oldest first, `split` in [0, count].
void sum_phase_parts(const float* kernel, const SplitParts* taps, int count, int split, PhaseParts& out);
void sum_phase_parts_with(PhasePartLanes lanes, const float* kernel, const SplitParts* taps, int count, int split,
                          PhaseParts& out);

}  // namespace veltrane
