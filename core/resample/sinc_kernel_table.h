#pragma once
// The tabulated low-pass kernel of the windowed-sinc resampler: a sinc with its cutoff under a squared
// Blackman-Harris window, sampled a fixed number of times per source frame. The window spans 256 frames
// of the lower of the two rates: 256 source frames when converting up, proportionally more when
// converting down, so that the transition band keeps its width relative to the target's Nyquist
// frequency and a large down-conversion is filtered as cleanly as a small one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/resample/kernel_dot.h"

namespace veltrane {

inline constexpr std::size_t kSincTaps = 256;          // frames of the lower rate under the window
inline constexpr std::size_t kSincOversampling = 256;  // table points per frame of the lower rate

// How the kernel is laid out for one ratio: its taps at the source rate (a whole number of kernel_dot's
// groups) and the table
// rows per source frame. Both stay at 256 when converting up.
struct SincKernelShape {
    std::size_t taps = kSincTaps;
    std::size_t phases = kSincOversampling;
};

SincKernelShape sinc_kernel_shape(std::uint32_t source_rate, std::uint32_t target_rate);

// Row p (0 ≤ p ≤ phases) holds the kernel for an output instant p/phases of a frame after source frame
// q: its tap i weights source frame q − (taps/2 − 1) + i. Row `phases` is row 0 moved on by one frame,
// so that every instant in [0, 1) lies between two rows.
class SincKernelTable {
public:
    // `cutoff` in cycles per source frame, in (0, 0.5]. The kernel is scaled so that its taps sum to 1
    // on average over the phases (unity gain at 0 Hz).
    SincKernelTable(double cutoff, SincKernelShape shape);

    const SincKernelShape& shape() const { return shape_; }

    std::span<const float> row(std::size_t phase) const {
        return std::span<const float>(taps_.data() + phase * shape_.taps, shape_.taps);
    }

private:
    SincKernelShape shape_;
    std::vector<float> taps_;  // (phases + 1) rows of `taps`
};

}  // namespace veltrane
