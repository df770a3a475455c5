#pragma once
// The tabulated low-pass kernel of the windowed-sinc resampler: a sinc with its cutoff under a squared
// Blackman-Harris window 256 source frames long, sampled 256 times per source frame.

#include <cstddef>
#include <span>
#include <vector>

namespace veltrane {

inline constexpr std::size_t kSincTaps = 256;
inline constexpr std::size_t kSincOversampling = 256;

// Row p (0 ≤ p ≤ 256) holds the kernel for an output instant p/256 of a frame after source frame q: its
// tap i weights source frame q − 127 + i. Row 256 is row 0 moved on by one frame, so that every phase
// in [0, 1) lies between two rows.
class SincKernelTable {
public:
    // `cutoff` in cycles per source frame, in (0, 0.5]. The kernel is scaled so that its taps sum to 1
    // on average over the phases (unity gain at 0 Hz).
    explicit SincKernelTable(double cutoff);

    std::span<const float, kSincTaps> row(std::size_t phase) const {
        return std::span<const float, kSincTaps>(taps_.data() + phase * kSincTaps, kSincTaps);
    }

private:
    std::vector<float> taps_;  // (kSincOversampling + 1) rows of kSincTaps
};

}  // namespace veltrane
