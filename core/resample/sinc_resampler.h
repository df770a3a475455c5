#pragma once
// A windowed-sinc resampler for a fixed ratio of two integer rates, run once over a chunk of audio held
// channel by channel.
//
// Output frame j belongs to the source instant j × source ÷ target, and its kernel is centred on that
// instant: the output has no delay. The kernel spans 256 frames of the lower rate (taps/2 − 1 source
// frames before the instant's frame, taps/2 from it on); its cutoff is 0.95 of the lower of the two
// Nyquist frequencies; its taps come from the kernel table, linearly interpolated between the two nearest
// rows. The instants repeat after target ÷ gcd(source, target) output frames, so when that is not too
// many their interpolated kernels are worked out once. Four output frames in a row are worked out together
// over one window of source frames, so that they share its loads. Frames before the chunk count as silence. An
// output frame is produced only when its kernel ends inside the chunk, so a caller who wants the audio's
// last frames pads the chunk with silence.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "core/resample/sinc_kernel_table.h"

namespace veltrane {

inline constexpr double kSincCutoff = 0.95;  // of the lower Nyquist frequency

class SincResampler {
public:
    // Fails with a text when a rate is 0, when there are no channels or no chunk frames.
    static Result<SincResampler, std::string> create(std::uint32_t source_rate, std::uint32_t target_rate,
                                                     std::size_t chunk_frames, std::size_t channels);

    // The kernel's taps at the source rate for this ratio.
    std::size_t taps() const { return table_.shape().taps; }

    // How many output frames the chunk yields.
    std::uint64_t output_frames() const { return output_frames_; }

    // Resamples the chunk, one span of chunk_frames per channel, and writes its first `frames` output
    // frames (at most output_frames()) interleaved, channel 0 first, into `output`, which holds
    // frames × channels samples. Fails with a text when the spans do not have those sizes.
    Result<void, std::string> process(std::span<const std::span<const float>> chunk, std::span<float> output,
                                      std::uint64_t frames) const;

private:
    SincResampler(std::uint32_t source_rate, std::uint32_t target_rate, std::size_t chunk_frames,
                  std::size_t channels, std::uint64_t output_frames);

    // Floats per stored kernel: its taps with a zero margin either side.
    std::size_t kernel_stride() const { return taps() + 2 * kernel_margin_; }

    // The kernel of the instant `instant` ÷ instants_ of a source frame on, inside its zero margins: the
    // precomputed one, or written into `scratch` (kernel_stride() floats, zero in the margins).
    const float* kernel_at(std::uint32_t instant, float* scratch) const;
    void interpolate_at(std::uint32_t instant, float* kernel) const;

    // Each channel's window of `length` source frames for the instant's frame `whole` when the window
    // starts before the chunk: copied into `head` (channels × length floats) after the silence, and
    // pointed to from `starts`.
    void head_windows(std::span<const std::span<const float>> chunk, std::uint64_t whole, std::size_t length,
                      float* head, const float** starts) const;

    std::uint32_t source_rate_;
    std::uint32_t target_rate_;
    std::size_t chunk_frames_;
    std::size_t channels_;
    std::uint64_t output_frames_;
    std::uint32_t instants_;  // target ÷ gcd of the rates: the distinct instants within a source frame
    SincKernelTable table_;
    // Zeros either side of each kernel, a whole number of kernel_dot's groups and at least the source frames
    // between the first and the last of kKernelDotFrames output frames in a row, so that they can be
    // worked out over one window.
    std::size_t kernel_margin_;
    std::vector<float> kernels_;  // per distinct instant, kernel_stride() apart; empty when too many
};

}  // namespace veltrane
