#pragma once
// One segment of a conversion run through its own libsoxr stream, straight into its stretch of the output.

#include <optional>
#include <span>
#include <string>

#include "core/resample/conversion_segments.h"
#include "core/resample/convert_sample_rate.h"

namespace veltrane {

// Feeds the segment's source frames (then, for the last segment, the silence that lets the filter flush the
// end of the audio), flushes the stream and writes the segment's output frames into `output`, the whole
// interleaved result. Returns libsoxr's error text when the stream cannot be set up or fails, and
// "resampler did not flush the complete output duration" when it yields too few frames.
std::optional<std::string> convert_segment(const ResampleSource& source, std::uint32_t target_rate,
                                           const ConversionSegment& segment, std::span<float> output);

}  // namespace veltrane
