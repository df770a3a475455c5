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
    // The lead in source frames: kSegmentLeadFrames of the lower rate.
    const std::uint64_t lead_in =
        round_up_to(kSegmentLeadFrames * source_rate / std::min(source_rate, target_rate), grid);
    const std::uint64_t lead_out = lead_in;
    const std::uint64_t parts = output_frames >= kSplitOutputFrames ? kLongPieceSegments : 1;

    std::vector<ConversionSegment> segments;
    std::uint64_t begin = 0, output_begin = 0;
    for (std::uint64_t part = 1; part <= parts; ++part) {
        const bool last = part == parts;
        // Each cut falls on the grid point nearest its share of the audio; one that leaves a segment
        // nothing to write is skipped.
        const std::uint64_t end = last ? frames : (frames / parts * part + grid / 2) / grid * grid;
        const std::uint64_t output_end = last ? output_frames : end / grid * grid_output;
        if (!last && (output_end <= output_begin || output_end >= output_frames)) continue;
        ConversionSegment segment;
        segment.feed_begin = begin - std::min(begin, lead_in);
        segment.leading_silence = lead_in - (begin - segment.feed_begin);
        segment.skipped_output = lead_in / grid * grid_output;
        segment.feed_end = last ? frames : std::min(frames, end + lead_out);
        segment.output_begin = output_begin;
        segment.output_end = output_end;
        segment.last = last;
        segments.push_back(segment);
        begin = end;
        output_begin = output_end;
    }
    return segments;
}

}  // namespace veltrane
