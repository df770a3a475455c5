/*
 * Feeds decoded packets to a SampleAccumulator and checks the buffer it finishes with, the errors
 * it refuses packets with, and the capacity of its array along the way. Packets come in two kinds:
 * ones that own real float samples, for appends that should succeed, and ones that only claim
 * counts, for appends that must fail before samples are read. The first packet settles the
 * stream's rate and channel count, later ones are checked against the running totals, and finish()
 * ends the accumulator's use. The limits matter twice, since they refuse packets and also cap how
 * far the array may grow.
 */
#include "core/audio/decode/sample_accumulator.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace veltrane {
namespace {

constexpr uint64_t kAccumulatorU64Max = std::numeric_limits<uint64_t>::max();

DecodeLimits accumulator_track_limits() { return {1ull << 30, 2, 3600, 72'000'000, 144'000'000, 8000, 384'000}; }

// A packed float packet of `frames` frames whose samples count up from `first`.
struct FloatPacket {
    std::vector<float> samples;
    // Points into the samples vector, and the packet in turn points at this array. A copied object
    // would still refer to the original's planes, so the object must stay in place and alive while
    // its packet is in use.
    const uint8_t* planes[1];
    DecodedPacket packet;

    FloatPacket(uint32_t rate, uint64_t channels, uint64_t frames, float first = 0.0f) {
        samples.resize(frames * channels);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = first + static_cast<float>(i);
        planes[0] = reinterpret_cast<const uint8_t*>(samples.data());
        // The frame count is given twice, as the packet's capacity and as its used frames; false
        // marks the samples as packed, so one plane is enough.
        packet = {rate, channels, frames, frames, DecodedSampleFormat::F32, false, planes};
    }
};

// A packet that claims counts without holding samples: the checks refuse it before anything is read.
DecodedPacket claimed(uint32_t rate, uint64_t channels, uint64_t capacity, uint64_t frames) {
    return {rate, channels, capacity, frames, DecodedSampleFormat::F32, false, nullptr};
}

std::string failure_text(const Result<void, DecodeError>& result) {
    return result ? "ok" : describe(result.error());
}

TEST(SampleAccumulator, CollectsPacketsInterleaved) {
    SampleAccumulator samples(accumulator_track_limits());
    // The first packet holds samples 0 to 5 and the second starts at 6, so the joined result must
    // count from 0 to 9 without a gap.
    FloatPacket a(48000, 2, 3, 0.0f), b(48000, 2, 2, 6.0f);
    ASSERT_TRUE(samples.append(a.packet));
    ASSERT_TRUE(samples.append(b.packet));
    // finish() is called on an rvalue, so the accumulator is given up here and takes no further
    // packets.
    auto buffer = std::move(samples).finish();
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->layout, ChannelLayout::stereo());
    EXPECT_EQ(buffer->sample_rate, 48000u);
    EXPECT_FALSE(buffer->planar);
    EXPECT_EQ(buffer->samples, std::vector<float>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(SampleAccumulator, LayoutFollowsTheChannelCount) {
    DecodeLimits limits = accumulator_track_limits();
    // The usual limit of 2 channels would refuse the six-channel case.
    limits.max_channels = 8;
    const std::vector<std::pair<uint64_t, ChannelLayout>> cases = {
        {1, ChannelLayout::mono()}, {2, ChannelLayout::stereo()}, {6, ChannelLayout::multi(6)}};
    for (const auto& [channels, layout] : cases) {
        SampleAccumulator samples(limits);
        FloatPacket packet(44100, channels, 4);
        ASSERT_TRUE(samples.append(packet.packet));
        auto buffer = std::move(samples).finish();
        ASSERT_TRUE(buffer);
        EXPECT_EQ(buffer->layout, layout);
        EXPECT_EQ(buffer->samples.size(), 4 * channels);
    }
}

TEST(SampleAccumulator, NoPacketGivesEmptyStereoAt44100) {
    auto buffer = SampleAccumulator(accumulator_track_limits()).finish();
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->layout, ChannelLayout::stereo());
    EXPECT_EQ(buffer->sample_rate, 44100u);
    EXPECT_TRUE(buffer->samples.empty());

    DecodeLimits high = accumulator_track_limits();
    // The 44100 Hz used when no packet came is still held to the limits, so raising the minimum to
    // 48000 makes even an empty result fail.
    high.min_sample_rate = 48000;
    auto refused = SampleAccumulator(high).finish();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "decoded sample rate 44100 Hz is outside 48000..=384000 Hz");
}

TEST(SampleAccumulator, StreamMustKeepItsRateAndChannels) {
    const std::string changed = "decoded stream changed sample rate or channel count between packets";
    // The first pair changes only the rate and the second only the channel count, so either change
    // alone must be refused.
    for (const auto& [rate, channels] : {std::pair<uint32_t, uint64_t>{48000, 2}, {44100, 1}}) {
        SampleAccumulator samples(accumulator_track_limits());
        FloatPacket first(44100, 2, 4), second(rate, channels, 4);
        ASSERT_TRUE(samples.append(first.packet));
        const auto result = samples.append(second.packet);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, DecodeErrorKind::Malformed);
        EXPECT_EQ(result.error().text, changed);
    }
}

// Each check of a packet in its place in the order, with its own label and numbers.
TEST(SampleAccumulator, ChecksEveryPacketInOrder) {
    struct Case {
        std::string name;
        DecodeLimits limits;
        uint64_t frames_before;  // frames of a first packet at 48 kHz with the case's channel count
        DecodedPacket packet;
        std::string expected;
    };
    DecodeLimits base = accumulator_track_limits();
    // Each of these copies lowers one limit, so that the check under test is the first one the
    // packet fails.
    DecodeLimits few_frames = base;
    few_frames.max_frames = 100;
    DecodeLimits few_samples = base;
    few_samples.max_samples = 150;
    DecodeLimits short_duration = base;
    short_duration.max_duration_seconds = 1;
    // Counts may go up to 2^64 - 1 here, so what refuses these packets is overflow in the
    // arithmetic rather than a limit; the channel limit stays at 2.
    DecodeLimits unbounded{kAccumulatorU64Max, 2, kAccumulatorU64Max, kAccumulatorU64Max, kAccumulatorU64Max, 1, 384'000};
    // In the sample total overflow case the packet has 2^63 - 2 frames, whose 2^64 - 4 samples
    // still fit; the 8 samples already held push the total over. The frame total case uses one
    // channel so that its product fits and only the sum with the 4 earlier frames overflows. In
    // the last case 60 + 20 frames give 160 samples, although the packet's own 40 are within the
    // limit.
    const std::vector<Case> cases = {
        {"rate out of range", base, 0, claimed(4000, 2, 1, 1),
         "decoded sample rate 4000 Hz is outside 8000..=384000 Hz"},
        {"no channels", base, 0, claimed(48000, 0, 1, 1), "decoded audio contains no channels"},
        {"too many channels", base, 0, claimed(48000, 3, 1, 1), "decoded channel count: 3 exceeds the limit of 2"},
        {"capacity overflow", unbounded, 0, claimed(48000, 2, kAccumulatorU64Max, 1),
         "decoded packet capacity multiplication overflowed"},
        {"capacity frames", few_frames, 0, claimed(48000, 2, 101, 1),
         "decoded packet frame capacity: 101 exceeds the limit of 100"},
        {"capacity samples", few_samples, 0, claimed(48000, 2, 76, 1),
         "decoded packet sample capacity: 152 exceeds the limit of 150"},
        {"frame/channel overflow", unbounded, 0, claimed(48000, 2, 1, kAccumulatorU64Max),
         "decoded packet frame/channel multiplication overflowed"},
        {"frame total overflow", unbounded, 4, claimed(48000, 1, 1, kAccumulatorU64Max - 2), "decoded frame count overflowed"},
        {"sample total overflow", unbounded, 4, claimed(48000, 2, 1, kAccumulatorU64Max / 2 - 1),
         "decoded sample count overflowed"},
        {"frame total", few_frames, 60, claimed(48000, 2, 50, 50), "decoded frame count: 110 exceeds the limit of 100"},
        {"duration", short_duration, 47'990, claimed(48000, 2, 20, 20),
         "decoded duration frame count: 48010 exceeds the limit of 48000"},
        {"sample total", few_samples, 60, claimed(48000, 2, 20, 20),
         "decoded sample count: 160 exceeds the limit of 150"},
    };
    for (const auto& c : cases) {
        SampleAccumulator samples(c.limits);
        if (c.frames_before > 0) {
            // The first packet shares the case's rate and channel count where they matter,
            // otherwise the changed-stream error would come before the totals are checked.
            FloatPacket first(48000, c.packet.channels, c.frames_before);
            ASSERT_TRUE(samples.append(first.packet)) << c.name;
        }
        EXPECT_EQ(failure_text(samples.append(c.packet)), c.expected) << c.name;
    }
}

// The array grows by doubling, but never past what the limits allow the stream to reach.
TEST(SampleAccumulator, GrowsByDoublingUpToTheCeiling) {
    DecodeLimits limits = accumulator_track_limits();
    limits.max_duration_seconds = 1;  // 8,000 frames at 8 kHz: a ceiling of 16,000 samples in stereo
    SampleAccumulator samples(limits);
    std::vector<size_t> capacities;
    for (int i = 0; i < 7; ++i) {
        FloatPacket packet(8000, 2, 1000);
        ASSERT_TRUE(samples.append(packet.packet));
        // Records a capacity only when it differs from the last one, so the list shows growth
        // steps instead of one entry per packet.
        if (capacities.empty() || capacities.back() != samples.sample_capacity()) {
            capacities.push_back(samples.sample_capacity());
        }
    }
    // Each packet adds 2000 samples. The third needs 6000 and doubles 4000 to 8000; the fifth
    // needs 10,000 and doubles that to 16,000, which is also the ceiling.
    EXPECT_EQ(capacities, std::vector<size_t>({2000, 4000, 8000, 16000}));

    // This eighth packet fills the array to exactly 16,000 samples, so it must fit without growth;
    // one more frame then breaks the duration limit.
    FloatPacket last(8000, 2, 1000);
    ASSERT_TRUE(samples.append(last.packet));
    EXPECT_EQ(samples.sample_capacity(), 16000u);
    FloatPacket over(8000, 2, 1);
    EXPECT_EQ(failure_text(samples.append(over.packet)),
              "decoded duration frame count: 8001 exceeds the limit of 8000");
}

// A declared length sizes the array once, with a margin of a sixteenth and 8,192 frames for the delay and
// padding a decoder may add; audio beyond it grows the array by doubling from there, and the limits' ceiling
// caps both.
TEST(SampleAccumulator, SizesTheArrayOnceFromTheDeclaredLength) {
    SampleAccumulator samples(accumulator_track_limits());
    // The hint is in frames and comes before the first packet, while the capacity is in samples
    // and so also depends on the channel count that packet brings.
    samples.expect_frames(16'000);
    std::vector<float> expected;
    std::vector<size_t> capacities;
    for (int i = 0; i < 26; ++i) {
        // Each packet holds 2000 samples, so starting at 2000 * i keeps one unbroken count across
        // packets and would show samples lost or reordered when the array grows.
        FloatPacket packet(48000, 2, 1000, static_cast<float>(2000 * i));
        ASSERT_TRUE(samples.append(packet.packet));
        expected.insert(expected.end(), packet.samples.begin(), packet.samples.end());
        if (capacities.empty() || capacities.back() != samples.sample_capacity()) {
            capacities.push_back(samples.sample_capacity());
        }
    }
    // The first size is 25,192 frames or 50,384 samples. 25 packets need 50,000 and fit; the 26th
    // needs 52,000 and doubles the array to 100,768.
    EXPECT_EQ(capacities, std::vector<size_t>({2 * (16'000 + 1'000 + 8'192), 4 * (16'000 + 1'000 + 8'192)}));
    auto buffer = std::move(samples).finish();
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->samples, expected);

    DecodeLimits limits = accumulator_track_limits();
    limits.max_duration_seconds = 1;  // a ceiling of 16,000 samples at 8 kHz in stereo
    SampleAccumulator capped(limits);
    // The declared length is far more than one second allows at 8 kHz, so the reservation must
    // stop at the ceiling instead of following the declaration.
    capped.expect_frames(72'000'000);
    FloatPacket packet(8000, 2, 10);
    ASSERT_TRUE(capped.append(packet.packet));
    EXPECT_EQ(capped.sample_capacity(), 16'000u);
}

#if defined(__SANITIZE_ADDRESS__)
#define VELTRANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test is nested because a compiler without __has_feature could not parse its call in
// the same condition as the defined() test.
#define VELTRANE_ASAN 1
#endif
#endif

TEST(SampleAccumulator, ReportsAFailedAllocation) {
#ifdef VELTRANE_ASAN
    GTEST_SKIP() << "AddressSanitizer aborts on an allocation this large instead of failing it";
#else
    // 2^60 samples pass every limit, and no machine has the 4 EiB they need.
    DecodeLimits limits{kAccumulatorU64Max, 2, kAccumulatorU64Max, kAccumulatorU64Max, kAccumulatorU64Max, 1, 384'000};
    SampleAccumulator samples(limits);
    // The packet has no planes, so the allocation has to fail before any sample is converted.
    const auto result = samples.append(claimed(48000, 2, 1, 1ull << 59));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, DecodeErrorKind::AllocationFailed);
    EXPECT_EQ(result.error().text, "decoded audio samples");
    // The error carries bytes, not samples: 2^60 floats of 4 bytes are 2^62.
    EXPECT_EQ(result.error().actual, u128{1} << 62);
#endif
}

}  // namespace
}  // namespace veltrane
