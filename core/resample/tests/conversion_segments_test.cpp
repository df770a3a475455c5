#include "core/resample/conversion_segments.h"

#include <gtest/gtest.h>

#include "core/resample/convert_sample_rate.h"

namespace veltrane {
namespace {

// The segments tile the output in order, in about equal shares; every stream starts on the grid where a
// source frame and an output frame meet, a whole lead-in before the stretch it keeps, and is fed past that
// stretch (or to the end of the audio); only the last one flushes the end of the audio.
TEST(ConversionSegments, TileTheOutputFromStreamsStartedOnTheGrid) {
    struct Case {
        uint32_t source_rate;
        uint32_t target_rate;
        std::uint64_t frames;
        std::size_t segments;
    };
    const Case cases[] = {
        {44100, 48000, 1000, 1},            {44100, 48000, 900'000, 1},       // shorter than kSplitOutputFrames
        {44100, 48000, 1'000'000, 2},       {44100, 48000, 44100 * 300, 2},   //
        {96000, 44100, 96000 * 600, 2},     {8000, 384000, 8000 * 60, 2},     //
        {384000, 8000, 384000 * 300, 2},    {44100, 47999, 44100 * 60, 2},    //
        {44101, 96000, 44101 * 30, 1},  // long, but its grid (64 s) has no point near the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source_rate << " → " << c.target_rate << ", " << c.frames);
        const std::uint64_t output_frames = *output_frame_count(c.frames, c.source_rate, c.target_rate);
        const auto segments = plan_conversion_segments(c.frames, output_frames, c.source_rate, c.target_rate);
        ASSERT_EQ(segments.size(), c.segments);
        std::uint64_t covered = 0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const ConversionSegment& s = segments[i];
            EXPECT_EQ(s.output_begin, covered);
            EXPECT_LT(s.output_begin, s.output_end);
            // A long piece is shared about evenly.
            if (segments.size() > 1) {
                EXPECT_GE(3 * (s.output_end - s.output_begin), output_frames);
            }
            covered = s.output_end;
            EXPECT_EQ(s.last, i + 1 == segments.size());
            EXPECT_LE(s.feed_end, c.frames);
            // The stream starts leading_silence frames before feed_begin, where source and output frames
            // meet, and the frames it drops take it exactly to the first frame it keeps.
            const __int128 stream_start = static_cast<__int128>(s.feed_begin) - s.leading_silence;
            const __int128 first_output = static_cast<__int128>(s.output_begin) - s.skipped_output;
            EXPECT_TRUE(stream_start * c.target_rate == first_output * c.source_rate);
            EXPECT_GT(s.skipped_output, 0u);
            // It is fed a lead-out as long as its lead-in past the last frame it keeps, where there is audio.
            if (!s.last) {
                EXPECT_TRUE(s.feed_end == c.frames ||
                            static_cast<__int128>(s.feed_end) * c.target_rate >=
                                static_cast<__int128>(s.output_end + s.skipped_output) * c.source_rate);
            }
        }
        EXPECT_EQ(covered, output_frames);
    }
}

}  // namespace
}  // namespace veltrane
