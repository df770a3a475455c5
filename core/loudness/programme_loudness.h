#pragma once
// Programme loudness of a stereo signal: momentary (400 ms), short-term (3 s) and gated integrated
// loudness, all updated every 100 ms. Gating blocks of 400 ms start every 100 ms; the integrated value
// comes from a histogram of gating-block loudness at 0.01 LU steps from −70 LUFS, kept as a Fenwick tree
// so that each update costs O(log bins) however long the programme runs.

#include <array>
#include <cstdint>
#include <vector>

#include "core/loudness/k_weighting.h"

namespace veltrane {

struct LoudnessBlock {
    double power_sum = 0.0;
    uint64_t frames = 0;
};

struct LoudnessHistogramNode {
    double power_sum = 0.0;
    uint64_t count = 0;
};

inline constexpr int kLoudnessRecentBlocks = 30;  // 3 s of 100 ms blocks
inline constexpr int kLoudnessHistogramBins = 11000;

struct ProgrammeLoudness {
    uint32_t rate = 48000;
    uint32_t block_length = 4800;
    KWeighting weighting;

    LoudnessBlock open_block;
    // Ring of the last 30 closed blocks; `newest` indexes the most recent one.
    std::array<LoudnessBlock, kLoudnessRecentBlocks> recent{};
    int newest = 0;
    int blocks_filled = 0;

    // Mean squares of every gating block above the absolute gate.
    double gated_sum = 0.0;
    uint64_t gated_count = 0;

    // 1-based Fenwick tree over bins 1..11000 (index 0 unused); bin 1 is the loudest.
    std::vector<LoudnessHistogramNode> histogram;

    // LUFS; −∞ until defined.
    float momentary;
    float short_term;
    float integrated;
};

// Rate clamped into [8000, 768000]. Allocates the histogram, the only allocation of the loudness code.
ProgrammeLoudness create_programme_loudness(uint32_t rate);

// One frame; a non-finite sample counts as 0. Closes the open block when it reaches its length.
void add_loudness_frame(ProgrammeLoudness& meter, float left, float right);

// One frame already K-weighted by a filter in step with the meter's own, which then stays unused (the
// chain shares the loudness match's weighting of its output this way).
void add_weighted_loudness_frame(ProgrammeLoudness& meter, WeightedFrame weighted);

void close_loudness_block(ProgrammeLoudness& meter);

// Back to the state after creation, without allocating.
void reset_programme_loudness(ProgrammeLoudness& meter);

}  // namespace veltrane
