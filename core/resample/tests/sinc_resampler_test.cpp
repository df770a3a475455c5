/*
 * Checks the resampler from its parts upwards: the kernel's size and table rows, then the inner
 * products of kernel_dot.h, then SincResampler as a whole. The inner-product and chunk-growth
 * tests compare floats for exact equality, because a frame must come out alike whichever lane
 * count, grouping or chunk length produced it; the unity-gain sum is the one check with a
 * tolerance. Samples for these tests come from kernel_dot_values, whose fixed seeds make a failure
 * repeatable. The tests that run audio call create, check ok(), size the output from
 * output_frames() and then pass process one span per channel.
 */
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
    // At 48 → 44.1 kHz the taps are 256 × 48000 ÷ 44100 = 278.6, taken up to 280, and the phases
    // 256 × 44100 ÷ 48000 = 235.2, taken up to 236. The tap counts here are all multiples of 8,
    // while the phases are only rounded up to a whole number. Converting up leaves both at 256,
    // even at 8 → 384 kHz.
    const Case cases[] = {
        {44100, 48000, 256, 256}, {8000, 384000, 256, 256},  {48000, 44100, 280, 236},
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
        // The table holds phases + 1 rows, so p = phases is a valid row. It gives row 0 its mirror
        // image and is checked below against row 0 moved on by one tap.
        for (std::size_t p = 0; p <= phases; ++p) {
            // The kernel is even: phase p looks like phase `phases` − p read backwards.
            const auto row = table.row(p), mirror = table.row(phases - p);
            for (std::size_t i = 0; i < taps; ++i) ASSERT_EQ(row[i], mirror[taps - 1 - i]) << p << ", " << i;
        }
        // Phase 1 of a frame is phase 0 of the next.
        for (std::size_t i = 1; i < taps; ++i) ASSERT_EQ(table.row(phases)[i], table.row(0)[i - 1]);
        // Unity gain at 0 Hz for every phase.
        for (std::size_t p = 0; p < phases; p += 17) {
            // Summing in double keeps the rounding of the addition itself out of the 1e-5
            // tolerance. The step of 17 samples the rows: with 43 phases it checks 0, 17 and 34.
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
        // A linear congruential step that relies on unsigned wrap-around. Read as signed, the
        // state lies within ±2147483648, which 1e-9 brings to about ±2.147. Seed 1 steps to
        // 1015568748, so the first value at scale 1 is about 1.0156.
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<int32_t>(seed)) * 1e-9f * scale;
    }
    return values;
}

// Every form of the inner product adds in the same order, so every machine gives the same bits, for one
// channel and for two.
TEST(KernelDot, EveryFormGivesTheSameBits) {
    const std::vector<float> kernel = kernel_dot_values(1024, 1.0f, 1);
    // Three samples more than the largest tap count, so that starting at offset 3 still leaves
    // 1024 to read. Each channel has its own seed, so swapped channels would show as a mismatch.
    const std::vector<float> left = kernel_dot_values(1024 + 3, 1e3f, 2), right = kernel_dot_values(1024 + 3, 1e3f, 3);
    for (const std::size_t taps : {8u, 32u, 256u, 1024u}) {
        for (const std::size_t offset : {0u, 3u}) {  // aligned and unaligned samples
            SCOPED_TRACE(::testing::Message() << taps << " taps from " << offset);
            const float* samples[] = {left.data() + offset, right.data() + offset};
            float base[2], mono;
            kernel_dot_with(KernelDotLanes::Four, kernel.data(), samples, 2, taps, base);
            // The right channel alone must match the second result of the stereo call, so the mono
            // path cannot differ from the paired one.
            kernel_dot_with(KernelDotLanes::Four, kernel.data(), samples + 1, 1, taps, &mono);
            EXPECT_EQ(mono, base[1]);
            // On a machine without the eight-lane form only the four-lane comparison above runs;
            // asking for a form that is not available is avoided here.
            if (!kernel_dot_lanes_available(KernelDotLanes::Eight)) continue;
            float wide[2];
            kernel_dot_with(KernelDotLanes::Eight, kernel.data(), samples, 2, taps, wide);
            EXPECT_EQ(wide[0], base[0]);
            EXPECT_EQ(wide[1], base[1]);
            kernel_dot_with(KernelDotLanes::Eight, kernel.data(), samples, 1, taps, wide);
            EXPECT_EQ(wide[0], base[0]);
        }
    }
}

// Frames worked out together over one window give each frame's bits alone, whatever their kernels'
// shifts (within the zero margin, past whole groups too), in every form, for one channel and for two.
TEST(KernelDot, FramesTogetherGiveEachFramesBitsAlone) {
    // The window is 256 + 48 = 304 samples, enough for a kernel shifted by up to kMargin. Each
    // padded kernel is 48 + 256 + 48 = 352 floats long.
    constexpr std::size_t kTaps = 256, kMargin = 48, kWindow = kTaps + kMargin;
    std::vector<std::vector<float>> taps, padded;  // each kernel alone, and with zero margins either side
    for (std::size_t f = 0; f < kKernelDotFrames; ++f) {
        taps.push_back(kernel_dot_values(kTaps, 1.0f, 4 + static_cast<uint32_t>(f)));
        padded.emplace_back(kTaps + 2 * kMargin, 0.0f);
        std::copy(taps[f].begin(), taps[f].end(), padded[f].begin() + kMargin);
    }
    const std::vector<float> left = kernel_dot_values(kWindow + 3, 1e3f, 8), right = kernel_dot_values(kWindow + 3, 1e3f, 9);
    std::vector<KernelDotLanes> forms = {KernelDotLanes::Four};
    if (kernel_dot_lanes_available(KernelDotLanes::Eight)) forms.push_back(KernelDotLanes::Eight);
    // Shifts must stay within 0 .. kMargin and ascend, as the trace below prints the last one as
    // the largest. The cases cover frames sharing a shift, small steps, steps across a group of
    // eight, and the full margin of 48.
    const std::size_t shift_cases[][kKernelDotFrames] = {{0, 0, 1, 1}, {0, 2, 4, 7}, {0, 3, 8, 9}, {0, 16, 33, 48}};
    for (const KernelDotLanes lanes : forms) {
        for (const auto& shifts : shift_cases) {
            for (const std::size_t offset : {0u, 3u}) {
                SCOPED_TRACE(::testing::Message() << "form " << static_cast<int>(lanes) << ", shifts up to "
                                                  << shifts[kKernelDotFrames - 1] << ", samples from " << offset);
                const float* kernels[kKernelDotFrames];
                // Starting the pointer earlier by the shift moves the taps later in the window. At
                // shift 48 it starts at padded[0] and the taps meet window samples 48 to 303; at
                // shift 0 it starts at padded[48] and the last 48 reads are zeros, ending at
                // padded[351].
                for (std::size_t f = 0; f < kKernelDotFrames; ++f) kernels[f] = padded[f].data() + kMargin - shifts[f];
                const float* window[] = {left.data() + offset, right.data() + offset};
                float stereo[2 * kKernelDotFrames], mono[kKernelDotFrames];
                kernel_dot_frames_with(lanes, kernels, shifts, window, 2, kWindow, stereo);
                kernel_dot_frames_with(lanes, kernels, shifts, window + 1, 1, kWindow, mono);
                for (std::size_t f = 0; f < kKernelDotFrames; ++f) {
                    const float* from_shift[] = {window[0] + shifts[f], window[1] + shifts[f]};
                    float alone[2];
                    // The reference is the unpadded kernel over its own 256 samples, worked out in
                    // the four-lane form even when eight lanes are under test, so this also ties
                    // the two forms together.
                    kernel_dot_with(KernelDotLanes::Four, taps[f].data(), from_shift, 2, kTaps, alone);
                    // Stereo results are interleaved by frame: frame f has its left value at 2f
                    // and its right value at 2f + 1.
                    EXPECT_EQ(stereo[2 * f], alone[0]) << "frame " << f;
                    EXPECT_EQ(stereo[2 * f + 1], alone[1]) << "frame " << f;
                    EXPECT_EQ(mono[f], alone[1]) << "frame " << f;
                }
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
    // Each row breaks a single requirement. In the last one the chunk length multiplied by the
    // rates goes far beyond 64 bits, and create has to report that instead of wrapping.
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
    // Frame j needs source frames up to floor(j × source ÷ target) + taps/2 (140 at 48 → 44.1 kHz, 128
    // converting up).
    auto short_chunk = SincResampler::create(48000, 44100, 140, 1);
    // A chunk too short for even one frame is a valid set-up that yields nothing. Frame 0 needs
    // source index 140, which only a chunk of 141 frames contains.
    ASSERT_TRUE(short_chunk.ok());
    EXPECT_EQ(short_chunk->output_frames(), 0u);
    auto one_frame = SincResampler::create(48000, 44100, 141, 1);
    ASSERT_TRUE(one_frame.ok());
    EXPECT_EQ(one_frame->output_frames(), 1u);
    auto doubling = SincResampler::create(48000, 96000, 1128, 2);
    ASSERT_TRUE(doubling.ok());
    // The last source index is 1127, so floor(j ÷ 2) + 128 ≤ 1127 holds up to j = 1999, which
    // makes 2000 frames.
    EXPECT_EQ(doubling->output_frames(), 2000u);
}

TEST(SincResampler, RefusesChunksAndOutputsOfTheWrongSize) {
    auto resampler = SincResampler::create(44100, 48000, 400, 2);
    ASSERT_TRUE(resampler.ok());
    const std::uint64_t yields = resampler->output_frames();
    const std::vector<float> full(400, 0.5f), short_channel(399, 0.5f);
    const std::vector<std::span<const float>> good = {full, full}, one = {full}, uneven = {full, short_channel};
    std::vector<float> output(2 * yields);

    // The accepted call comes first, so each refusal after it is down to the one argument that was
    // changed.
    EXPECT_TRUE(resampler->process(good, output, yields).ok());
    EXPECT_THAT(resampler->process(one, output, yields).error(), HasSubstr("expects 2 channels"));
    EXPECT_THAT(resampler->process(uneven, output, yields).error(), HasSubstr("399 frames in channel 1"));
    EXPECT_THAT(resampler->process(good, output, yields + 1).error(), HasSubstr("were asked for"));
    EXPECT_THAT(resampler->process(good, std::span(output).first(2 * yields - 1), yields).error(),
                HasSubstr("output holds"));
}

// A frame comes out with the same bits whether it is worked out together with the next ones or alone, as
// the last frames of a chunk are; also with more channels than one inner product takes.
TEST(SincResampler, FramesKeepTheirBitsWhenTheChunkGrows) {
    struct Case {
        uint32_t source_rate;
        uint32_t target_rate;
        std::size_t channels;
    };
    // The longer chunk begins with the same samples as the shorter one. At 384 → 8 kHz, with 12288
    // taps, 20000 frames yield 289 output frames and 20777 yield 305, so even the steepest ratio
    // gains some.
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
            // The spans view the start of the shared audio without copying it, so both runs read
            // the same memory.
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
        // The output is interleaved by frame, so the shorter result must be an exact prefix of the
        // longer one.
        for (std::size_t i = 0; i < shorter.size(); ++i) ASSERT_EQ(shorter[i], longer[i]) << "sample " << i;
    }
}

}  // namespace
}  // namespace veltrane
