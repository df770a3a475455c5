#include "core/resample/conversion_segments.h"

#include <algorithm>
#include <numeric>

namespace veltrane {
namespace {

// Source frames between two points of the grid: a whole number of rate periods (where a source and an
// output frame fall on the same instant), and of 64 frames, so that libsoxr's halving stages keep their
// phase too.
std::uint64_t grid_source_frames(std::uint32_t source_rate, std::uint32_t target_rate) {
    return std::lcm(std::uint64_t{source_rate / std::gcd(source_rate, target_rate)}, std::uint64_t{64});
}

std::uint64_t round_up_to(std::uint64_t value, std::uint64_t step) { return (value + step - 1) / step * step; }

}  // namespace

std::vector<ConversionSegment> plan_conversion_segments(std::uint64_t frames, std::uint64_t output_frames,
                                                        std::uint32_t source_rate, std::uint32_t target_rate) {
    const std::uint64_t grid = grid_source_frames(source_rate, target_rate);
    const std::uint64_t grid_output = grid / (source_rate / std::gcd(source_rate, target_rate)) *
                                      (target_rate / std::gcd(source_rate, target_rate));
    const std::uint64_t step = std::max<std::uint64_t>(1, kSegmentOutputFrames / grid_output) * grid;
    // The lead in source frames: kSegmentLeadFrames of the lower rate.
    const std::uint64_t lead_in =
        round_up_to(kSegmentLeadFrames * source_rate / std::min(source_rate, target_rate), grid);
    const std::uint64_t lead_out = lead_in;

    std::vector<ConversionSegment> segments;
    std::uint64_t begin = 0, output_begin = 0;
    while (true) {
        const std::uint64_t end = begin + step;  // source frames fall short of 2^64 by far more than a step
        const std::uint64_t output_end = end / grid * grid_output;
        ConversionSegment segment;
        segment.feed_begin = begin - std::min(begin, lead_in);
        segment.leading_silence = lead_in - (begin - segment.feed_begin);
        segment.skipped_output = lead_in / grid * grid_output;
        segment.output_begin = output_begin;
        // The last segment: the rest of the audio, or a stretch too short to be worth a stream of its own.
        if (end + step / 4 >= frames || output_end >= output_frames) {
            segment.feed_end = frames;
            segment.output_end = output_frames;
            segment.last = true;
            segments.push_back(segment);
            return segments;
        }
        segment.feed_end = std::min(frames, end + lead_out);
        segment.output_end = output_end;
        segments.push_back(segment);
        begin = end;
        output_begin = output_end;
    }
}

}  // namespace veltrane
