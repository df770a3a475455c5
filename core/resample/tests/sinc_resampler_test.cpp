#include "core/resample/sinc_resampler.h"

#include "core/resample/kernel_dot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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
        {96000, 44100, 560, 118}, {192000, 48000, 1024, 64}, {384000, 8000, 12288, 6},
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

// Seeded values of about ±2 × scale, the same on every run.
std::vector<float> kernel_dot_values(std::size_t count, float scale, uint32_t seed) {
    std::vector<float> values(count);
    for (float& v : values) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<int32_t>(seed)) * 1e-9f * scale;
    }
    return values;
}

constexpr KernelDotLanes kWideDotForms[] = {KernelDotLanes::Eight, KernelDotLanes::Sixteen};

// Every form of the inner product adds in the same order, so every machine gives the same bits, for one
// channel and for two.
TEST(KernelDot, EveryFormGivesTheSameBits) {
    const std::vector<float> kernel = kernel_dot_values(1024, 1.0f, 1);
    const std::vector<float> left = kernel_dot_values(1024 + 3, 1e3f, 2), right = kernel_dot_values(1024 + 3, 1e3f, 3);
    for (const std::size_t taps : {16u, 32u, 256u, 1024u}) {
        for (const std::size_t offset : {0u, 3u}) {  // aligned and unaligned samples
            SCOPED_TRACE(::testing::Message() << taps << " taps from " << offset);
            const float* samples[] = {left.data() + offset, right.data() + offset};
            float base[2], mono;
            kernel_dot_with(KernelDotLanes::Four, kernel.data(), samples, 2, taps, base);
            kernel_dot_with(KernelDotLanes::Four, kernel.data(), samples + 1, 1, taps, &mono);
            EXPECT_EQ(mono, base[1]);
            for (const KernelDotLanes lanes : kWideDotForms) {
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

// Two frames worked out over one window give each frame's bits alone, whatever the second kernel's shift
// (within the zero margin, past whole groups too), in every form, for one channel and for two.
TEST(KernelDot, PairGivesEachFramesBitsAlone) {
    constexpr std::size_t kTaps = 256, kMargin = 48, kWindow = kTaps + kMargin;
    // Each kernel with its zero margins either side.
    std::vector<float> first(kTaps + 2 * kMargin, 0.0f), second(kTaps + 2 * kMargin, 0.0f);
    const std::vector<float> first_taps = kernel_dot_values(kTaps, 1.0f, 4), second_taps = kernel_dot_values(kTaps, 1.0f, 5);
    std::copy(first_taps.begin(), first_taps.end(), first.begin() + kMargin);
    std::copy(second_taps.begin(), second_taps.end(), second.begin() + kMargin);
    const std::vector<float> left = kernel_dot_values(kWindow + 3, 1e3f, 6), right = kernel_dot_values(kWindow + 3, 1e3f, 7);
    std::vector<KernelDotLanes> forms = {KernelDotLanes::Four};
    for (const KernelDotLanes lanes : kWideDotForms) {
        if (kernel_dot_lanes_available(lanes)) forms.push_back(lanes);
    }
    for (const KernelDotLanes lanes : forms) {
        for (const std::size_t shift : {0u, 1u, 2u, 3u, 7u, 15u, 16u, 17u, 33u, 48u}) {
            for (const std::size_t offset : {0u, 3u}) {
                SCOPED_TRACE(::testing::Message() << "form " << static_cast<int>(lanes) << ", shift " << shift
                                                  << ", samples from " << offset);
                const float* kernels[] = {first.data() + kMargin, second.data() + kMargin - shift};
                const float* window[] = {left.data() + offset, right.data() + offset};
                const float* from_shift[] = {window[0] + shift, window[1] + shift};
                float pair[4], alone_first[2], alone_second[2];
                kernel_dot_pair_with(lanes, kernels, shift, window, 2, kWindow, pair);
                kernel_dot_with(KernelDotLanes::Four, first_taps.data(), window, 2, kTaps, alone_first);
                kernel_dot_with(KernelDotLanes::Four, second_taps.data(), from_shift, 2, kTaps, alone_second);
                EXPECT_EQ(pair[0], alone_first[0]);
                EXPECT_EQ(pair[1], alone_first[1]);
                EXPECT_EQ(pair[2], alone_second[0]);
                EXPECT_EQ(pair[3], alone_second[1]);
                kernel_dot_pair_with(lanes, kernels, shift, window + 1, 1, kWindow, pair);
                EXPECT_EQ(pair[0], alone_first[1]);
                EXPECT_EQ(pair[1], alone_second[1]);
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

// A frame comes out with the same bits whether it is worked out together with the next one or alone, as
// the last frames of a chunk are; also with more channels than one inner product takes.
TEST(SincResampler, FramesKeepTheirBitsWhenTheChunkGrows) {
    struct Case {
        uint32_t source_rate;
        uint32_t target_rate;
        std::size_t channels;
    };
    constexpr std::size_t kShortChunk = 20000, kLongChunk = kShortChunk + 777;
    for (const Case& c : {Case{44100, 48000, 2}, Case{96000, 44100, 2}, Case{48000, 44100, 3}, Case{384000, 8000, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.source_rate << " → " << c.target_rate << ", " << c.channels
                                          << " channels");
        std::vector<std::vector<float>> audio;
        for (std::size_t channel = 0; channel < c.channels; ++channel) {
            audio.push_back(kernel_dot_values(kLongChunk, 0.25f, 11 + static_cast<uint32_t>(channel)));
        }
        const auto resample = [&](std::size_t chunk_frames) {
            std::vector<std::span<const float>> chunk;
            for (const std::vector<float>& channel : audio) chunk.emplace_back(channel.data(), chunk_frames);
            auto resampler = SincResampler::create(c.source_rate, c.target_rate, chunk_frames, c.channels);
            EXPECT_TRUE(resampler.ok());
            std::vector<float> out(resampler->output_frames() * c.channels);
            EXPECT_TRUE(resampler->process(chunk, out, resampler->output_frames()).ok());
            return out;
        };
        const std::vector<float> shorter = resample(kShortChunk), longer = resample(kLongChunk);
        ASSERT_GT(shorter.size(), 0u);
        ASSERT_GT(longer.size(), shorter.size());
        for (std::size_t i = 0; i < shorter.size(); ++i) ASSERT_EQ(shorter[i], longer[i]) << "sample " << i;
    }
}

}  // namespace
}  // namespace veltrane
