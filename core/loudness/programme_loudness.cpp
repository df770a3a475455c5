/*
 * Gathers weighted power into an open block, and on closing moves it into a ring from which
 * momentary and short-term loudness are summed afresh. Gating blocks above the absolute gate also
 * enter the histogram; the mean of them all sets the relative gate, and a prefix sum gives the
 * mean of those above it. A meter must come from create_programme_loudness, since a default one
 * has an empty histogram.
 */
#include "core/loudness/programme_loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numbers.h"

namespace veltrane {
namespace {

constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();
constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = 10.0;
constexpr int kMomentaryBlocks = 4;

// A mean square of 0 gives −∞, which the absolute gate then rejects.
double loudness_of(double mean_square) { return 10.0 * std::log10(mean_square) - 0.691; }

// Bin 1 holds the loudest blocks (+39.99 LUFS and above), bin 11000 those just above −70 LUFS.
int histogram_bin(double loudness) {
    // At −23 LUFS there are 4700 steps, giving bin 6300. The clamp keeps the bin at 1 or more; bin
    // 0 would make histogram_insert loop forever.
    const int steps = saturating_cast<int>(std::floor((loudness - kAbsoluteGate) * 100.0));
    return kLoudnessHistogramBins - std::clamp(steps, 0, kLoudnessHistogramBins - 1);
}

void histogram_insert(std::vector<LoudnessHistogramNode>& tree, int bin, double mean_square) {
    // Adding the lowest set bit visits each node covering the bin: 6300, 6304, 6336, 6400, 6656,
    // 7168, 8192.
    for (; bin <= kLoudnessHistogramBins; bin += bin & -bin) {
        tree[bin].power_sum += mean_square;
        tree[bin].count += 1;
    }
}

// Sums of bins 1..bin.
LoudnessHistogramNode histogram_prefix(const std::vector<LoudnessHistogramNode>& tree, int bin) {
    LoudnessHistogramNode total;
    // Clearing the lowest set bit moves to the next disjoint range: 6300, 6296, 6288, 6272, 6144,
    // 4096.
    for (; bin > 0; bin &= bin - 1) {
        total.power_sum += tree[bin].power_sum;
        total.count += tree[bin].count;
    }
    return total;
}

// Mean square over the newest `count` closed blocks, newest first.
double recent_mean_square(const ProgrammeLoudness& meter, int count) {
    double power = 0.0;
    uint64_t frames = 0;
    for (int i = 0; i < count; ++i) {
        // The ring size is added first because % of a negative number is negative: newest 1 and i
        // 3 give 28.
        const LoudnessBlock& block =
            meter.recent[(meter.newest - i + kLoudnessRecentBlocks) % kLoudnessRecentBlocks];
        power += block.power_sum;
        frames += block.frames;
    }
    return power / static_cast<double>(std::max<uint64_t>(frames, 1));
}

void update_integrated(ProgrammeLoudness& meter, double mean_square, double loudness) {
    meter.gated_sum += mean_square;
    meter.gated_count += 1;
    histogram_insert(meter.histogram, histogram_bin(loudness), mean_square);

    // A gated mean of −20 LUFS puts the gate at −30, bin 7000. That bin counts in full, so the
    // gate is sharp to 0.01 LU.
    const double gate = std::max(
        loudness_of(meter.gated_sum / static_cast<double>(meter.gated_count)) - kRelativeGate, kAbsoluteGate);
    const LoudnessHistogramNode above = histogram_prefix(meter.histogram, histogram_bin(gate));
    meter.integrated = static_cast<float>(
        loudness_of(above.power_sum / static_cast<double>(std::max<uint64_t>(above.count, 1))));
}

}  // namespace

ProgrammeLoudness create_programme_loudness(uint32_t rate) {
    ProgrammeLoudness meter;
    meter.rate = std::clamp(rate, kLoudnessMinRate, kLoudnessMaxRate);
    // Rounds to the nearest frame: 11025 Hz gives 1103.
    meter.block_length = (meter.rate + 5) / 10;
    meter.weighting = new_k_weighting(meter.rate);
    meter.histogram.assign(kLoudnessHistogramBins + 1, LoudnessHistogramNode{});
    meter.momentary = meter.short_term = meter.integrated = kMinusInfinity;
    return meter;
}

void add_loudness_frame(ProgrammeLoudness& meter, float left, float right) {
    // A NaN let through would stay in the filter's feedback state and spoil every later frame.
    const double l = std::isfinite(left) ? left : 0.0;
    const double r = std::isfinite(right) ? right : 0.0;
    add_weighted_loudness_frame(meter, k_weight(meter.weighting, l, r));
}

void add_weighted_loudness_frame(ProgrammeLoudness& meter, WeightedFrame w) {
    meter.open_block.power_sum += w.left * w.left + w.right * w.right;
    meter.open_block.frames += 1;
    if (meter.open_block.frames >= meter.block_length) close_loudness_block(meter);
}

void close_loudness_block(ProgrammeLoudness& meter) {
    meter.newest = (meter.newest + 1) % kLoudnessRecentBlocks;
    meter.recent[meter.newest] = meter.open_block;
    meter.open_block = {};
    // Kept uncapped for the tests below, while blocks_filled stops at 30.
    const int closed = meter.blocks_filled + 1;
    meter.blocks_filled = std::min(closed, kLoudnessRecentBlocks);
    if (closed < kMomentaryBlocks) return;

    const double mean_square = recent_mean_square(meter, kMomentaryBlocks);
    const double loudness = loudness_of(mean_square);
    meter.momentary = static_cast<float>(loudness);
    // When a quiet block fails the gate, the integrated value stays as it was.
    if (loudness > kAbsoluteGate) update_integrated(meter, mean_square, loudness);

    if (closed >= kLoudnessRecentBlocks) {
        meter.short_term = static_cast<float>(loudness_of(recent_mean_square(meter, kLoudnessRecentBlocks)));
    }
}

void reset_programme_loudness(ProgrammeLoudness& meter) {
    clear_k_weighting(meter.weighting);
    meter.open_block = {};
    meter.recent = {};
    meter.newest = 0;
    meter.blocks_filled = 0;
    meter.gated_sum = 0.0;
    meter.gated_count = 0;
    // Overwrites in place, so the tree keeps its size and storage.
    std::fill(meter.histogram.begin(), meter.histogram.end(), LoudnessHistogramNode{});
    meter.momentary = meter.short_term = meter.integrated = kMinusInfinity;
}

}  // namespace veltrane
