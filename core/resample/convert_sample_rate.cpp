#include "core/resample/convert_sample_rate.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <string>
#include <thread>

#include "core/resample/conversion_segments.h"
#include "core/resample/segment_conversion.h"
#include "platform/memory/huge_pages.h"
#include "platform/threads/named_thread.h"

namespace veltrane {
namespace {

ResampleError other_error(std::string text) { return ResampleError{ResampleErrorKind::Other, std::move(text)}; }

ResampleError memory_error(std::size_t frames, std::uint64_t output_frames) {
    return other_error("not enough memory to resample " + std::to_string(frames) + " frames to " +
                       std::to_string(output_frames));
}

// Converts the segments on this thread and on helpers, as many as the machine has cores for, each taking
// the next segment nobody has taken. The first failure, in segment order, is the one reported.
std::optional<std::string> convert_segments(const ResampleSource& source, std::uint32_t target_rate,
                                            const std::vector<ConversionSegment>& segments, std::span<float> output) {
    std::vector<std::optional<std::string>> failures(segments.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < segments.size(); i = next++) {
            try {
                failures[i] = convert_segment(source, target_rate, segments[i], output);
            } catch (const std::bad_alloc&) {
                failures[i] = "not enough memory for the resampler";
            }
        }
    };
    const std::size_t helpers =
        std::min<std::size_t>(segments.size(), std::max(1u, std::thread::hardware_concurrency())) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        auto thread = spawn_named_thread("Veltrane resampling", work);
        if (!thread) break;  // fewer helpers: the segments are shared among those there are
        threads.push_back(std::move(*thread));
    }
    work();
    for (std::thread& thread : threads) thread.join();
    for (std::optional<std::string>& failure : failures) {
        if (failure) return std::move(failure);
    }
    return std::nullopt;
}

Result<ResampledAudio, ResampleError> resample(const ResampleSource& source, std::uint32_t target_rate,
                                               std::size_t frames, std::uint64_t output_frames) {
    ResampledAudio result{{}, target_rate, false};
    // The output of a long piece runs to hundreds of megabytes; advised while its pages are untouched, it
    // is laid out on huge pages, whose first writes cost a small part of what as many 4 KiB pages would.
    // The vector's zero fill that follows costs little besides: it writes each huge page just after the
    // kernel has cleared it, while the page is still in the cache.
    const std::size_t samples = static_cast<std::size_t>(output_frames) * source.channels;
    result.samples.reserve(samples);
    advise_huge_pages(result.samples.data(), samples * sizeof(float));
    result.samples.resize(samples);
    const std::vector<ConversionSegment> segments =
        plan_conversion_segments(frames, output_frames, source.sample_rate, target_rate);
    if (std::optional<std::string> failure = convert_segments(source, target_rate, segments, result.samples)) {
        return fail(other_error(std::move(*failure)));
    }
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

    // The output must be addressable before it is asked for.
    constexpr std::uint64_t kMostSamples = std::numeric_limits<std::ptrdiff_t>::max() / sizeof(float);
    if (*output_frames > kMostSamples / source.channels) {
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
