/*
 * Drives the live input reader on one thread, with captures and reads interleaved by hand, so that
 * every fill level is known exactly. LiveInput captures frames that carry their own position,
 * which lets a test tell which frame came out and whether it was faded or decayed. The cases step
 * through waiting, fading in, running dry and cutting a backlog, then check the target's bounds
 * and the decay floor.
 */
#include "engine/devices/live_input_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace veltrane {
namespace {

// Captured frames whose left sample names the frame's place in the capture, right its negation.
struct LiveInput {
    LiveInput() : ring(create_capture_ring()), reader(create_live_input_reader(ring)) {}

    // In capture callbacks of at most 256 frames.
    void capture(std::size_t frames) {
        while (frames > 0) {
            const std::size_t block = std::min<std::size_t>(frames, 256);
            std::vector<float> samples(2 * block);
            for (std::size_t i = 0; i < block; ++i) {
                // Counting from 1 keeps the first frame apart from silence, and dividing by a
                // power of two is exact, so tests can compare with equality.
                samples[2 * i] = static_cast<float>(captured + i + 1) / 65536.0f;
                samples[2 * i + 1] = -samples[2 * i];
            }
            captured += block;
            frames -= block;
            capture_callback<float>(*ring, 2, samples);
        }
    }

    std::vector<float> read(std::size_t frames) {
        std::vector<float> left(frames), right(frames);
        read_capture_block(reader, left, right);
        for (std::size_t i = 0; i < frames; ++i) EXPECT_EQ(right[i], -left[i]) << i;
        return left;
    }

    uint64_t buffered() const { return ring->frames.pushed_count() - ring->frames.popped_count(); }
    uint64_t glitches() const { return ring->glitches.load(); }

    std::shared_ptr<CaptureRing> ring;
    LiveInputReader reader;
    std::size_t captured = 0;
};

float frame_value(std::size_t n) { return static_cast<float>(n) / 65536.0f; }

// Output blocks of 480 and capture blocks of 256: T = 480.
TEST(LiveInputReader, PrimesFadesInUnderrunsAndCutsTheBacklog) {
    LiveInput live;
    // T is the larger of the output block, 480, and the capture block, 256. The reader primes at
    // 2T = 960 and cuts a backlog above 4T = 1,920.
    live.reader.requested_latency = 480;
    live.capture(256);
    EXPECT_EQ(live_input_target(live.reader), 480u);

    // Silence until 960 frames are buffered.
    for (float v : live.read(480)) ASSERT_EQ(v, 0.0f);
    live.capture(256);
    live.capture(256);
    for (float v : live.read(480)) ASSERT_EQ(v, 0.0f);
    EXPECT_FALSE(live.reader.primed);
    live.capture(256);
    EXPECT_EQ(live.buffered(), 1024u);

    // Then the input fades in over 64 frames from the previous output.
    std::vector<float> out = live.read(480);
    EXPECT_TRUE(live.reader.primed);
    float previous = 0.0f;
    for (std::size_t i = 0; i < 480; ++i) {
        const float source = frame_value(i + 1);
        // r falls from 64 to 1, so frame 0 repeats the previous output and later frames lean more
        // and more on the source. In units of 1 / 65536, frame 1 is 2 + (0 - 2) * 63 / 64 =
        // 0.03125.
        const float r = i < 64 ? static_cast<float>(64 - i) : 0.0f;
        const float expected = source + (previous - source) * r / 64.0f;
        ASSERT_EQ(out[i], expected) << i;
        previous = expected;
    }
    EXPECT_EQ(live.glitches(), 0u);

    out = live.read(480);
    EXPECT_EQ(out[0], frame_value(481));
    EXPECT_EQ(live.buffered(), 64u);
    EXPECT_EQ(live.glitches(), 0u);

    // An underrun: 64 frames arrive, the rest decays by 0.96 a frame, and the reader waits for 2T again.
    out = live.read(480);
    EXPECT_EQ(live.glitches(), 1u);
    EXPECT_FALSE(live.reader.primed);
    EXPECT_EQ(out[63], frame_value(1024));
    EXPECT_EQ(out[64], frame_value(1024) * 0.96f);
    EXPECT_EQ(out[65], frame_value(1024) * 0.96f * 0.96f);
    // 512 is short of 960, so the reader goes on waiting, and waiting adds no glitch.
    live.capture(512);
    out = live.read(480);
    EXPECT_FALSE(live.reader.primed);
    EXPECT_EQ(live.glitches(), 1u);

    // A backlog above 4T is cut back to 2T behind a fade: one glitch.
    live.capture(1500);
    ASSERT_EQ(live.buffered(), 2012u);
    // Taken before the read, which replaces it with the last frame handed out.
    const float before = live.reader.previous.left;
    out = live.read(480);
    EXPECT_EQ(live.glitches(), 2u);
    // 3,036 frames have been captured and the last 960 are kept, so the output resumes at frame
    // 2,077.
    const float first = frame_value(live.captured - 960 + 1);
    // The fade formula at r = 64, written out because its two float steps may round to something
    // other than before.
    EXPECT_EQ(out[0], first + (before - first));
    EXPECT_EQ(out[479], frame_value(live.captured - 960 + 480));
    EXPECT_EQ(live.buffered(), 480u);
}

TEST(LiveInputReader, TheTargetFollowsTheLargerBlockWithinItsBounds) {
    LiveInput live;
    struct Case {
        uint64_t requested, capture_block, target;
    };
    // In order: raised to the lower bound, cut to the upper bound, capture block larger, requested
    // block larger.
    const Case cases[] = {{64, 64, 128}, {20000, 256, 16384}, {256, 1024, 1024}, {480, 256, 480}};
    for (const Case& c : cases) {
        live.reader.requested_latency = c.requested;
        live.ring->last_capture_block.store(c.capture_block);
        EXPECT_EQ(live_input_target(live.reader), c.target) << c.requested << " " << c.capture_block;
    }
}

TEST(LiveInputReader, ADecayingChannelBelowTheFloorBecomesZero) {
    LiveInput live;
    // 1e-11 * 0.96 is below the floor and becomes zero, while 0.5 decays to 0.48 and then 0.4608.
    // An empty ring before priming is no glitch.
    live.reader.previous = {1e-11f, 0.5f};
    std::vector<float> left(2), right(2);
    read_capture_block(live.reader, left, right);
    EXPECT_EQ(left[0], 0.0f);
    EXPECT_EQ(right[0], 0.5f * 0.96f);
    EXPECT_EQ(right[1], 0.5f * 0.96f * 0.96f);
    EXPECT_EQ(live.glitches(), 0u);
}

}  // namespace
}  // namespace veltrane
