#include "core/resample/convert_sample_rate.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include "core/resample/sinc_resampler.h"

namespace veltrane {
namespace {

ResampleError other_error(std::string text) { return ResampleError{ResampleErrorKind::Other, std::move(text)}; }

ResampleError memory_error(std::size_t frames, std::uint64_t output_frames) {
    return other_error("not enough memory to resample " + std::to_string(frames) + " frames to " +
                       std::to_string(output_frames));
}

// Silence after the audio: enough for the kernel of the last output frame to end inside the chunk.
std::size_t padding_frames(std::uint32_t source_rate, std::uint32_t target_rate) {
    return static_cast<std::size_t>((std::uint64_t{source_rate} + target_rate - 1) / target_rate) +
           sinc_kernel_shape(source_rate, target_rate).taps + 2;
}

// Each channel's frames at the start of its own zero-filled chunk.
std::vector<std::vector<float>> padded_channels(const ResampleSource& source, std::size_t frames,
                                                std::size_t chunk_frames) {
    std::vector<std::vector<float>> channels;
    channels.reserve(source.channels);
    for (std::size_t c = 0; c < source.channels; ++c) {
        float* chunk = channels.emplace_back(chunk_frames, 0.0f).data();
        if (source.planar) {
            std::copy_n(source.samples.data() + c * frames, frames, chunk);
        } else {
            for (std::size_t i = 0; i < frames; ++i) chunk[i] = source.samples[i * source.channels + c];
        }
    }
    return channels;
}

Result<ResampledAudio, ResampleError> resample(const ResampleSource& source, std::uint32_t target_rate,
                                               std::size_t frames, std::uint64_t output_frames) {
    const std::size_t channels = source.channels;
    const std::size_t chunk_frames = frames + padding_frames(source.sample_rate, target_rate);
    std::vector<std::vector<float>> chunk = padded_channels(source, frames, chunk_frames);
    std::vector<std::span<const float>> chunk_spans(chunk.begin(), chunk.end());

    Result<SincResampler, std::string> resampler =
        SincResampler::create(source.sample_rate, target_rate, chunk_frames, channels);
    if (!resampler) return fail(other_error(resampler.error()));
    if (resampler->output_frames() < output_frames) {
        return fail(other_error("resampler did not flush the complete output duration"));
    }
    ResampledAudio result{std::vector<float>(static_cast<std::size_t>(output_frames) * channels), target_rate,
                          false};
    Result<void, std::string> processed = resampler->process(chunk_spans, result.samples, output_frames);
    if (!processed) return fail(other_error(processed.error()));
    return result;
}

}  // namespace

std::optional<std::uint64_t> output_frame_count(std::uint64_t frames, std::uint32_t source_rate,
                                                std::uint32_t target_rate) {
    VELTRANE_CHECK(source_rate != 0);
    const unsigned __int128 count =
        (static_cast<unsigned __int128>(frames) * target_rate + source_rate / 2) / source_rate;
    if (count > std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
    return static_cast<std::uint64_t>(count);
}

Result<ResampledAudio, ResampleError> convert_sample_rate(const ResampleSource& source, std::uint32_t target_rate) {
    if (source.sample_rate == 0 || target_rate == 0) return fail(ResampleError{ResampleErrorKind::ZeroRate, {}});
    if (source.sample_rate == target_rate) {
        return ResampledAudio{std::vector<float>(source.samples.begin(), source.samples.end()), source.sample_rate,
                              source.planar};
    }
    if (source.channels != 1 && source.channels != 2) {
        return fail(ResampleError{ResampleErrorKind::Layout, "resampling supports only mono and stereo audio, not " +
                                                                 std::to_string(source.channels) + " channels"});
    }
    const std::size_t frames = source.samples.size() / source.channels;
    const std::optional<std::uint64_t> output_frames = output_frame_count(frames, source.sample_rate, target_rate);
    if (!output_frames) return fail(other_error("output frame count overflow"));
    if (*output_frames == 0) return ResampledAudio{{}, target_rate, false};

    // The output, and the chunk of each channel, must be addressable before they are asked for.
    constexpr std::uint64_t kMostSamples = std::numeric_limits<std::ptrdiff_t>::max() / sizeof(float);
    const std::uint64_t chunk_frames = std::uint64_t{frames} + padding_frames(source.sample_rate, target_rate);
    if (*output_frames > kMostSamples / source.channels || chunk_frames > kMostSamples) {
        return fail(memory_error(frames, *output_frames));
    }
    try {
        return resample(source, target_rate, frames, *output_frames);
    } catch (const std::bad_alloc&) {
        return fail(memory_error(frames, *output_frames));
    }
}

Result<AudioBuffer, ResampleError> convert_sample_rate(const AudioBuffer& buffer, std::uint32_t target_rate) {
    auto converted =
        convert_sample_rate(ResampleSource{buffer.samples, buffer.channel_count(), buffer.sample_rate, buffer.planar},
                            target_rate);
    if (!converted) return fail(converted.error());
    return AudioBuffer{buffer.layout, std::move(converted->samples), converted->sample_rate, converted->planar};
}

}  // namespace veltrane
