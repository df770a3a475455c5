/*
 * Checks how captured blocks in several sample formats and channel counts become stereo float
 * frames in the ring, and how the counters follow. Each test pushes through capture_callback on
 * its own thread and pops the result, so no device or second thread is involved.
 */
#include "engine/devices/capture_ring.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace veltrane {
namespace {

// Makes room for a full ring, the most it can hold, then shrinks to the count that pop returned.
// The ring is empty afterwards.
std::vector<StereoFrame> drain(CaptureRing& ring) {
    std::vector<StereoFrame> frames(kCaptureRingFrames);
    frames.resize(ring.frames.pop(frames.data(), frames.size()));
    return frames;
}

TEST(CaptureRing, StartsEmptyWithItsInitialCounters) {
    const auto ring = create_capture_ring();
    EXPECT_EQ(ring->frames.capacity(), kCaptureRingFrames);
    EXPECT_EQ(ring->frames.pushed_count(), 0u);
    EXPECT_EQ(ring->last_capture_block.load(), 256u);
    EXPECT_EQ(ring->glitches.load(), 0u);
    EXPECT_FALSE(ring->failed.load());
    mark_capture_failed(*ring);
    EXPECT_TRUE(ring->failed.load());
}

TEST(CaptureRing, EachFormatConvertsToFloat) {
    CaptureRing ring;
    // Signed samples are divided by their full scale: 16384 / 32768 is 0.5, as is 2^30 / 2^31.
    // Unsigned ones are centred first, so 32768 becomes 0. Floats pass through unclamped, even -2.
    const int16_t i16[] = {-32768, 16384};
    capture_callback<int16_t>(ring, 2, i16);
    const uint16_t u16[] = {0, 32768};
    capture_callback<uint16_t>(ring, 2, u16);
    const int32_t i32[] = {std::numeric_limits<int32_t>::min(), 1 << 30};
    capture_callback<int32_t>(ring, 2, i32);
    const float f32[] = {0.25f, -2.0f};
    capture_callback<float>(ring, 2, f32);
    const std::vector<StereoFrame> expected = {{-1.0f, 0.5f}, {-1.0f, 0.0f}, {-1.0f, 0.5f}, {0.25f, -2.0f}};
    EXPECT_EQ(drain(ring), expected);
}

TEST(CaptureRing, ChannelsBecomeStereo) {
    CaptureRing mono;
    const float one[] = {0.1f, 0.2f};
    capture_callback<float>(mono, 1, one);
    EXPECT_EQ(drain(mono), (std::vector<StereoFrame>{{0.1f, 0.1f}, {0.2f, 0.2f}}));
    EXPECT_EQ(mono.last_capture_block.load(), 2u);

    // 1,000 samples on three channels: 333 frames of channels 0 and 1; the last sample is ignored.
    CaptureRing three;
    std::vector<float> samples(1000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i);
    capture_callback<float>(three, 3, samples);
    const std::vector<StereoFrame> frames = drain(three);
    ASSERT_EQ(frames.size(), 333u);
    EXPECT_EQ(three.last_capture_block.load(), 333u);
    // Frame i holds samples 3i and 3i + 1, so frame 1 is {3, 4} and sample 5 is dropped.
    for (std::size_t i = 0; i < frames.size(); ++i) ASSERT_EQ(frames[i], (StereoFrame{3.0f * i, 3.0f * i + 1})) << i;
    EXPECT_EQ(three.glitches.load(), 0u);
}

TEST(CaptureRing, APushThatDoesNotFitLosesTheRestAndCountsOneGlitch) {
    CaptureRing ring;
    // Leaves room for 10 frames, so the block of 256 loses 246 and still counts as one glitch.
    const std::vector<float> filler(2 * (kCaptureRingFrames - 10), 0.5f);
    capture_callback<float>(ring, 2, filler);
    EXPECT_EQ(ring.glitches.load(), 0u);
    const std::vector<float> block(2 * 256, 0.25f);
    capture_callback<float>(ring, 2, block);
    EXPECT_EQ(ring.glitches.load(), 1u);
    EXPECT_EQ(ring.frames.pushed_count(), kCaptureRingFrames);
}

}  // namespace
}  // namespace veltrane
