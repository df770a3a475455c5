#pragma once
// A long conversion cut into segments that separate libsoxr streams convert side by side. Each segment
// writes its own stretch of the output. Its stream starts on the grid (a whole number of rate periods from the
// start of the audio, where source and output frames meet exactly) a lead-in before its stretch, with silence
// where that lies before the audio, and is fed a lead-out past it, so that the filter sees the same audio
// around every frame it keeps whichever segment keeps it. (libsoxr's first output frames can be off when it
// converts up by a large ratio; with the lead-in, none of them are kept.) Where segments
// fall depends on the rates and the length only, never on the machine, so a conversion gives the same bits
// everywhere.

#include <cstdint>
#include <vector>

namespace veltrane {

struct ConversionSegment {
    std::uint64_t leading_silence = 0;  // source frames of silence fed first, where the lead-in starts before the audio
    std::uint64_t feed_begin = 0;       // then the source frames [feed_begin, feed_end)
    std::uint64_t feed_end = 0;
    std::uint64_t skipped_output = 0;   // the stream's first frames, from the lead-in, that are dropped
    std::uint64_t output_begin = 0;    // the output frames the segment writes: [output_begin, output_end)
    std::uint64_t output_end = 0;
    bool last = false;                 // fed to the end of the audio, then the silence that flushes it
};

// A piece of at least this many output frames (about 22 s at 48 kHz) is cut into kLongPieceSegments
// segments of about equal length. Every stream costs its set-up and the fresh memory it fills, which adds up
// over many short segments; two halve the wait wherever a second core is free.
inline constexpr std::uint64_t kSplitOutputFrames = std::uint64_t{1} << 20;
inline constexpr std::uint64_t kLongPieceSegments = 2;
// Frames of the lower rate fed before and after a segment's stretch: several times the reach of the
// filter's impulse response.
inline constexpr std::uint64_t kSegmentLeadFrames = 2048;

// The segments, in order, that cover `output_frames` output frames of `frames` source frames: one for a
// piece shorter than kSplitOutputFrames output frames or too short to cut on its grid. Both rates are
// non-zero and output_frames is at most frames × target ÷ source rounded.
std::vector<ConversionSegment> plan_conversion_segments(std::uint64_t frames, std::uint64_t output_frames,
                                                        std::uint32_t source_rate, std::uint32_t target_rate);

}  // namespace veltrane
