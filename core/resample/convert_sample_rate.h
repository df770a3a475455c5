#pragma once
// Converts a whole mono or stereo piece of audio to another sample rate in one call, filtered by libsoxr
// (resample_settings.h); a long piece is converted in two halves side by side (conversion_segments.h). Output
// frame j belongs to the source instant j × source ÷ target: the result is not delayed. The track service
// calls it before playback when the output device runs at another rate than the loaded track.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/result.h"
#include "core/audio/audio_buffer.h"
#include "core/resample/resample_error.h"

namespace veltrane {

// The audio to convert: its samples, channel count, rate, and whether the samples are planar (all of
// channel 0, then all of channel 1) or interleaved frame by frame.
struct ResampleSource {
    std::span<const float> samples;
    std::size_t channels = 0;
    std::uint32_t sample_rate = 0;
    bool planar = false;
};

// The converted audio, same channel count as the source.
struct ResampledAudio {
    std::vector<float> samples;
    std::uint32_t sample_rate = 0;
    bool planar = false;
};

// The source's frames (a trailing partial frame is ignored), rescaled to the target rate and rounded to
// the nearest frame, halves up; none when that does not fit 64 bits.
// The track service uses it to refuse conversions that would come out too long before making them.
std::optional<std::uint64_t> output_frame_count(std::uint64_t frames, std::uint32_t source_rate,
                                                std::uint32_t target_rate);

// At an equal rate the result is an unfiltered copy (samples, rate and planar flag as they were). Otherwise
// it is interleaved at the target rate and holds exactly output_frame_count frames; the source is only
// read. Fails with ZeroRate when either rate is 0 (before anything is allocated), with Layout unless there
// are 1 or 2 channels, and with Other when the output length does not fit, its memory cannot be had, or
// the resampler fails.
Result<ResampledAudio, ResampleError> convert_sample_rate(const ResampleSource& source, std::uint32_t target_rate);

// The same for a whole buffer: Mono, Stereo and a Multi of 1 or 2 channels are converted and keep their
// layout; any other channel count fails with Layout.
Result<AudioBuffer, ResampleError> convert_sample_rate(const AudioBuffer& buffer, std::uint32_t target_rate);

}  // namespace veltrane
