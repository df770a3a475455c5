#pragma once
// The resampler's inner product: for each of one or two channels, the sum of kernel[i] × samples[i] over
// a multiple of 8 taps. Eight running sums per channel (tap i goes to sum i mod 8; independent sums keep
// the adders busy) are combined in one fixed tree, so the result has the same bits whether the machine
// runs the baseline four-lane code or the eight-lane code picked at run time on processors with AVX (no
// fused multiply-add in either). Both channels share each load of the kernel.

#include <cstddef>

namespace veltrane {

inline constexpr std::size_t kKernelDotGroup = 8;  // taps come in whole groups of this many
inline constexpr std::size_t kKernelDotMostChannels = 2;
inline constexpr std::size_t kKernelDotFrames = 4;  // output frames that kernel_dot_frames works out together

// out[c] = Σ kernel[i] × samples[c][i] for c < channels (1 or 2).
void kernel_dot(const float* kernel, const float* const* samples, std::size_t channels, std::size_t taps,
                float* out);

// kKernelDotFrames output frames from one window of `taps` samples, so that they share each load of the
// samples: out[f × channels + c] is kernel_dot of kernels[f], read over the whole window. kernels[f] is a
// kernel that starts shifts[f] taps into the window: its first shifts[f] taps and those past its own end
// are zeros. Each result has the same bits as kernel_dot of its kernel alone, from its own start and over
// its own length, when the samples are finite.
void kernel_dot_frames(const float* const* kernels, const std::size_t* shifts, const float* const* samples,
                       std::size_t channels, std::size_t taps, float* out);

// The forms behind kernel_dot and kernel_dot_frames, for tests that hold them to the same bits.
enum class KernelDotLanes { Four, Eight };
bool kernel_dot_lanes_available(KernelDotLanes lanes);
void kernel_dot_with(KernelDotLanes lanes, const float* kernel, const float* const* samples, std::size_t channels,
                     std::size_t taps, float* out);
void kernel_dot_frames_with(KernelDotLanes lanes, const float* const* kernels, const std::size_t* shifts,
                            const float* const* samples, std::size_t channels, std::size_t taps, float* out);

}  // namespace veltrane
