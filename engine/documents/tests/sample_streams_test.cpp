/*
 * Checks the two byte streams that stand between float samples and code that reads or writes
 * bytes. Samples serves a track's samples as bytes with seeking, and SampleCollector puts written
 * bytes back together into floats. Both report to a ProgressSink, and RecordedProgress supplies
 * one that logs the values and can ask for a stop. Positions are in bytes: the six floats of
 * kFrames make 24 bytes, at 8 bytes per stereo frame.
 */
#include "engine/documents/sample_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace veltrane {
namespace {

std::vector<uint8_t> bytes_of(const std::vector<float>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 4);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// A progress handle that records what it is told and answers `go_on`.
struct RecordedProgress {
    std::vector<float> seen;
    bool go_on = true;
    // The sink captures `this`, so the RecordedProgress must outlive the stream that holds the
    // sink and must not be moved meanwhile.
    ProgressSink sink() {
        return [this](float x) {
            seen.push_back(x);
            return go_on;
        };
    }
};

const std::vector<float> kFrames = {0.5f, -0.25f, 1.0f, -1.0f, 0.125f, 3.0f};  // three frames

SharedTrack track_of(const std::vector<float>& samples) { return track_from_interleaved(48000, samples).value(); }

TEST(Samples, AReadCanStartInsideASample) {
    RecordedProgress progress;
    Samples stream(track_of(kFrames), progress.sink(), 0, 1);
    // Byte 2 lies in the middle of the first float, so the four bytes read are the last two of
    // sample 0 and the first two of sample 1.
    ASSERT_EQ(*stream.seek(Samples::From::Start, 2), 2u);
    std::vector<uint8_t> buffer(4);
    ASSERT_EQ(*stream.read(buffer), 4u);
    const std::vector<uint8_t> all = bytes_of(kFrames);
    EXPECT_EQ(buffer, std::vector<uint8_t>(all.begin() + 2, all.begin() + 6));
}

TEST(Samples, ReadingToTheEndTwiceMovesIntoTheSecondHalfOnce) {
    RecordedProgress progress;
    Samples stream(track_of(kFrames), progress.sink(), 0, 2);
    std::vector<uint8_t> buffer(12);
    EXPECT_EQ(*stream.read(buffer), 12u);
    EXPECT_EQ(*stream.read(buffer), 12u);
    // All 24 bytes of the first of two passes have been read, which is half of the whole work.
    EXPECT_EQ(progress.seen.back(), 0.5f);
    EXPECT_EQ(*stream.read(buffer), 0u);  // at the end: moves into the copying half
    EXPECT_EQ(stream.pass(), 1u);

    // The second pass starts at 0.5, so 12 of 24 bytes gives 0.5 + 0.25 = 0.75, and the full 24
    // give 1.0. The closing read of 0 bytes must not advance the pass again.
    ASSERT_EQ(*stream.seek(Samples::From::Start, 0), 0u);
    progress.seen.clear();
    while (*stream.read(buffer) > 0) {
    }
    EXPECT_EQ(progress.seen.front(), 0.75f);
    EXPECT_EQ(progress.seen.back(), 1.0f);
    EXPECT_EQ(stream.pass(), 1u) << "a further read at the end moves nothing";
}

TEST(Samples, SeeksStayWithinTheSamples) {
    RecordedProgress progress;
    Samples stream(track_of(kFrames), progress.sink(), 0, 1);
    EXPECT_EQ(*stream.seek(Samples::From::End, -8), 16u) << "the last frame";
    // From offset 16, a step of -17 would land at -1, and INT64_MAX would overflow the sum. End +
    // 1 would pass byte 24. A refused seek leaves the offset at 16.
    const struct {
        Samples::From from;
        int64_t distance;
    } refused[] = {{Samples::From::End, 1}, {Samples::From::Current, -17}, {Samples::From::Start, -1},
                   {Samples::From::Current, INT64_MAX}};
    for (const auto& seek : refused) {
        const auto moved = stream.seek(seek.from, seek.distance);
        ASSERT_FALSE(moved.ok());
        EXPECT_EQ(moved.error().kind, IoErrorKind::InvalidInput);
        EXPECT_EQ(stream.offset(), 16u);
    }
}

TEST(Samples, AStopRequestFailsTheReadAfterCopying) {
    RecordedProgress progress;
    progress.go_on = false;
    Samples stream(track_of(kFrames), progress.sink(), 0, 1);
    std::vector<uint8_t> buffer(8, 0);
    const auto read = stream.read(buffer);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().message, "cancelled");
    // The read fails, yet the buffer already holds the first 8 bytes: progress is reported after
    // the copy.
    const std::vector<uint8_t> all = bytes_of(kFrames);
    EXPECT_EQ(buffer, std::vector<uint8_t>(all.begin(), all.begin() + 8));
}

TEST(SampleCollector, JoinsASampleSplitOverWrites) {
    RecordedProgress progress;
    auto collector = SampleCollector::create(progress.sink(), 2);
    ASSERT_TRUE(collector);
    const std::vector<uint8_t> one = bytes_of({0.75f});
    // Four bytes arrive as 1, 2 and 1. Progress counts whole samples of the two expected, so it
    // stays at 0 for the first two writes and reaches 1/2 with the last.
    ASSERT_EQ(*collector->write({one.data(), 1}), 1u);
    ASSERT_EQ(*collector->write({one.data() + 1, 2}), 2u);
    ASSERT_EQ(*collector->write({one.data() + 3, 1}), 1u);
    EXPECT_EQ(collector->samples(), std::vector<float>{0.75f});
    EXPECT_EQ(collector->pending_bytes(), 0u);
    EXPECT_EQ(progress.seen, (std::vector<float>{0.0f, 0.0f, 0.5f}));
}

TEST(SampleCollector, RefusesMoreBytesThanExpectedAndKeepsWhatItHeld) {
    RecordedProgress progress;
    auto collector = SampleCollector::create(progress.sink(), 2);
    const std::vector<uint8_t> bytes = bytes_of({1.0f, 2.0f, 3.0f});
    ASSERT_EQ(*collector->write({bytes.data(), 1}), 1u);
    // One byte is held and 8 more would make 9, over the 8 bytes that two samples take. The write
    // is refused whole, so the pending byte stays and the 7 bytes below still fit.
    const auto refused = collector->write({bytes.data() + 1, 8});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, IoErrorKind::InvalidData);
    EXPECT_EQ(collector->pending_bytes(), 1u);
    EXPECT_TRUE(collector->samples().empty());
    ASSERT_EQ(*collector->write({bytes.data() + 1, 7}), 7u);
    EXPECT_EQ(collector->samples(), (std::vector<float>{1.0f, 2.0f}));
}

TEST(SampleCollector, AStopRequestFailsTheWriteAfterTakingItsBytes) {
    RecordedProgress progress;
    progress.go_on = false;
    auto collector = SampleCollector::create(progress.sink(), 2);
    const std::vector<uint8_t> bytes = bytes_of({1.0f});
    const auto written = collector->write(bytes);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().message, "cancelled");
    // The sample is kept although the write reports failure.
    EXPECT_EQ(collector->samples(), std::vector<float>{1.0f});
}

TEST(SampleCollector, AnImpossibleReservationGivesNone) {
    RecordedProgress progress;
    // 2^62 samples of 4 bytes come to 2^64 bytes, more than a 64-bit size can express, so create
    // must answer with none.
    EXPECT_FALSE(SampleCollector::create(progress.sink(), uint64_t{1} << 62));
}

}  // namespace
}  // namespace veltrane
