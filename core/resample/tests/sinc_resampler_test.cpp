#include "core/resample/sinc_resampler.h"

#include "core/resample/kernel_dot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace veltrane {
namespace {

using ::testing::HasSubstr;

// The window spans 256 frames of the lower rate: a down-conversion gets proportionally more taps at the
// source rate, and no fewer than 256 table points per target frame.
TEST(SincKernelTable, ShapeFollowsTheLowerRate) {
    struct Case {
        uint32_t source_rate;
        uint32_t target_rate;
        std::size_t taps;
        std::size_t phases;
    };
    const Case cases[] = {
        {44100, 48000, 256, 256}, {8000, 384000, 256, 256},  {48000, 44100, 288, 236},
        {96000, 44100, 576, 118}, {192000, 48000, 1024, 64}, {384000, 8000, 12288, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source_rate << " → " << c.target_rate);
        const SincKernelShape shape = sinc_kernel_shape(c.source_rate, c.target_rate);
        EXPECT_EQ(shape.taps, c.taps);
        EXPECT_EQ(shape.phases, c.phases);
    }
}

TEST(SincKernelTable, RowsAreSymmetricAndJoinAcrossTheFrame) {
    const struct {
        double cutoff;
        SincKernelShape shape;
    } cases[] = {{0.475, {}}, {0.2, {576, 108}}, {0.0792, {1536, 43}}};
    for (const auto& [cutoff, shape] : cases) {
        SCOPED_TRACE(cutoff);
        const SincKernelTable table(cutoff, shape);
        const std::size_t taps = shape.taps, phases = shape.phases;
        for (std::size_t p = 0; p <= phases; ++p) {
            // The kernel is even: phase p looks like phase `phases` − p read backwards.
            const auto row = table.row(p), mirror = table.row(phases - p);
            for (std::size_t i = 0; i < taps; ++i) ASSERT_EQ(row[i], mirror[taps - 1 - i]) << p << ", " << i;
        }
        // Phase 1 of a frame is phase 0 of the next.
        for (std::size_t i = 1; i < taps; ++i) ASSERT_EQ(table.row(phases)[i], table.row(0)[i - 1]);
        // Unity gain at 0 Hz for every phase.
        for (std::size_t p = 0; p < phases; p += 17) {
            double sum = 0.0;
            for (const float tap : table.row(p)) sum += tap;
            EXPECT_NEAR(sum, 1.0, 1e-5) << "phase " << p;
        }
    }
}

// Every form of the inner product adds in the same order, so every machine gives the same bits, for one
// channel and for two.
TEST(KernelDot, EveryFormGivesTheSameBits) {
    std::vector<float> kernel(1024), left(1024 + 3), right(1024 + 3);
    uint32_t state = 1;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(state)) * 1e-9f;
    };
    for (float& k : kernel) k = next();
    for (std::vector<float>* channel : {&left, &right}) {
        for (float& s : *channel) s = next() * 1e3f;
    }
    for (const std::size_t taps : {32u, 256u, 1024u}) {
        for (const std::size_t offset : {0u, 3u}) {  // aligned and unaligned samples
            SCOPED_TRACE(::testing::Message() << taps << " taps from " << offset);
            const float* samples[] = {left.data() + offset, right.data() + offset};
            float base[2], mono;
            kernel_dot_with(KernelDotLanes::Four, kernel.data(), samples, 2, taps, base);
            kernel_dot_with(KernelDotLanes::Four, kernel.data(), samples + 1, 1, taps, &mono);
            EXPECT_EQ(mono, base[1]);
            for (const KernelDotLanes lanes : {KernelDotLanes::Eight, KernelDotLanes::Sixteen}) {
                if (!kernel_dot_lanes_available(lanes)) continue;
                float wide[2];
                kernel_dot_with(lanes, kernel.data(), samples, 2, taps, wide);
                EXPECT_EQ(wide[0], base[0]);
                EXPECT_EQ(wide[1], base[1]);
                kernel_dot_with(lanes, kernel.data(), samples, 1, taps, wide);
                EXPECT_EQ(wide[0], base[0]);
            }
        }
    }
}

TEST(SincResampler, RefusesImpossibleSetUps) {
    struct Case {
        uint32_t source_rate;
        uint32_t target_rate;
        std::size_t chunk_frames;
        std::size_t channels;
        const char* text;
    };
    const Case cases[] = {
        {0, 48000, 1000, 2, "non-zero rates"},
        {44100, 0, 1000, 2, "non-zero rates"},
        {44100, 48000, 1000, 0, "at least one channel"},
        {44100, 48000, 0, 2, "at least one frame"},
        {1, UINT32_MAX, SIZE_MAX, 1, "does not fit 64 bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto resampler = SincResampler::create(c.source_rate, c.target_rate, c.chunk_frames, c.channels);
        ASSERT_FALSE(resampler.ok());
        EXPECT_THAT(resampler.error(), HasSubstr(c.text));
    }
}

TEST(SincResampler, YieldsTheFramesWhoseKernelEndsInsideTheChunk) {
    // Frame j needs source frames up to floor(j × source ÷ target) + taps/2 (144 at 48 → 44.1 kHz, 128
    // converting up).
    auto short_chunk = SincResampler::create(48000, 44100, 144, 1);
    ASSERT_TRUE(short_chunk.ok());
    EXPECT_EQ(short_chunk->output_frames(), 0u);
    auto one_frame = SincResampler::create(48000, 44100, 145, 1);
    ASSERT_TRUE(one_frame.ok());
    EXPECT_EQ(one_frame->output_frames(), 1u);
    auto doubling = SincResampler::create(48000, 96000, 1128, 2);
    ASSERT_TRUE(doubling.ok());
    EXPECT_EQ(doubling->output_frames(), 2000u);
}

TEST(SincResampler, RefusesChunksAndOutputsOfTheWrongSize) {
    auto resampler = SincResampler::create(44100, 48000, 400, 2);
    ASSERT_TRUE(resampler.ok());
    const std::uint64_t yields = resampler->output_frames();
    const std::vector<float> full(400, 0.5f), short_channel(399, 0.5f);
    const std::vector<std::span<const float>> good = {full, full}, one = {full}, uneven = {full, short_channel};
    std::vector<float> output(2 * yields);

    EXPECT_TRUE(resampler->process(good, output, yields).ok());
    EXPECT_THAT(resampler->process(one, output, yields).error(), HasSubstr("expects 2 channels"));
    EXPECT_THAT(resampler->process(uneven, output, yields).error(), HasSubstr("399 frames in channel 1"));
    EXPECT_THAT(resampler->process(good, output, yields + 1).error(), HasSubstr("were asked for"));
    EXPECT_THAT(resampler->process(good, std::span(output).first(2 * yields - 1), yields).error(),
                HasSubstr("output holds"));
}

}  // namespace
}  // namespace veltrane
