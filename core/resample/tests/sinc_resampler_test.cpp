#include "core/resample/sinc_resampler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace veltrane {
namespace {

using ::testing::HasSubstr;

TEST(SincKernelTable, RowsAreSymmetricAndJoinAcrossTheFrame) {
    for (const double cutoff : {0.475, 0.2, 0.0792}) {
        SCOPED_TRACE(cutoff);
        const SincKernelTable table(cutoff);
        for (std::size_t p = 0; p <= kSincOversampling; ++p) {
            // The kernel is even: phase p looks like phase 256 − p read backwards.
            const auto row = table.row(p), mirror = table.row(kSincOversampling - p);
            for (std::size_t i = 0; i < kSincTaps; ++i) ASSERT_EQ(row[i], mirror[kSincTaps - 1 - i]) << p << ", " << i;
        }
        // Phase 1 of a frame is phase 0 of the next.
        for (std::size_t i = 1; i < kSincTaps; ++i) {
            ASSERT_EQ(table.row(kSincOversampling)[i], table.row(0)[i - 1]);
        }
        // Unity gain at 0 Hz for every phase.
        for (std::size_t p = 0; p < kSincOversampling; p += 17) {
            double sum = 0.0;
            for (const float tap : table.row(p)) sum += tap;
            EXPECT_NEAR(sum, 1.0, 1e-5) << "phase " << p;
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
    // Frame j needs source frames up to floor(j × source ÷ target) + 128.
    auto short_chunk = SincResampler::create(48000, 44100, 128, 1);
    ASSERT_TRUE(short_chunk.ok());
    EXPECT_EQ(short_chunk->output_frames(), 0u);
    auto one_frame = SincResampler::create(48000, 44100, 129, 1);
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
