#pragma once
// A windowed-sinc resampler for a fixed ratio of two integer rates, run once over a chunk of audio held
// channel by channel.
//
// Output frame j belongs to the source instant j × source ÷ target, and its kernel is centred on that
// instant: the output has no delay. The kernel spans 256 source frames (127 before the instant's frame,
// 128 from it on); its cutoff is 0.95 of the lower of the two Nyquist frequencies; its taps come from
// the kernel table, linearly interpolated between the two nearest of its 256 phases per frame. Frames
// before the chunk count as silence. An output frame is produced only when its kernel ends inside the
// chunk, so a caller who wants the audio's last frames pads the chunk with silence.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"
#include "core/resample/sinc_kernel_table.h"

namespace veltrane {

inline constexpr double kSincCutoff = 0.95;  // of the lower Nyquist frequency

class SincResampler {
public:
    // Fails with a text when a rate is 0, when there are no channels or no chunk frames.
    static Result<SincResampler, std::string> create(std::uint32_t source_rate, std::uint32_t target_rate,
                                                     std::size_t chunk_frames, std::size_t channels);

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

    std::uint32_t source_rate_;
    std::uint32_t target_rate_;
    std::size_t chunk_frames_;
    std::size_t channels_;
    std::uint64_t output_frames_;
    SincKernelTable table_;
};

}  // namespace veltrane
