#pragma once
// Both channels of a stereo block are transformed at once as one complex signal z = left + i·right.
// This separates them again, bin by bin, into left, right and cross powers.

#include <cstdint>
#include <span>

namespace veltrane {

// Summed powers of some bins of a stereo block: each channel's power and the co-spectrum, the real part
// of left × conj(right). Linear units, 1 being a full-scale sine's bin power.
struct BandEnergy {
    float left = 0.0f;
    float right = 0.0f;
    float cross = 0.0f;

    friend bool operator==(const BandEnergy&, const BandEnergy&) = default;
};

// Adds bin k of the joint transform (`re`, `im`, n values each) to `band`: the powers of the left bin
// (z[k] + conj z[n-k]) / 2 and the right bin (z[k] - conj z[n-k]) / 2i and their cross term, each scaled
// by 16 / n². Requires 1 <= k <= n - 1 and slices of n values (always checked). Returns the new cross.
float accumulate_stereo_bin(BandEnergy& band, std::span<const float> re, std::span<const float> im, uint64_t n,
                            uint64_t k);

}  // namespace veltrane
