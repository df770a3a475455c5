#include "core/resample/convert_sample_rate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <soxr.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "core/resample/conversion_segments.h"
#include "core/resample/resample_settings.h"

namespace veltrane {
namespace {

using ::testing::HasSubstr;

Result<ResampledAudio, ResampleError> convert(const std::vector<float>& samples, std::size_t channels,
                                              uint32_t source_rate, uint32_t target_rate, bool planar = false) {
    return convert_sample_rate({samples, channels, source_rate, planar}, target_rate);
}

TEST(ConvertSampleRate, OutputHoldsTheRoundedFrameCount) {
    struct Case {
        std::size_t frames;
        std::size_t channels;
        uint32_t source_rate;
        uint32_t target_rate;
        std::size_t expected_frames;
    };
    const Case cases[] = {
        {3, 1, 44100, 48000, 3},           // (3 × 48000 + 22050) ÷ 44100
        {3, 2, 44100, 48000, 3},           //
        {1, 2, 48000, 8000, 0},            // rounds to nothing
        {44100, 2, 44100, 48000, 48000},   // one second stays one second
        {48000, 1, 48000, 44100, 44100},   //
        {7, 1, 8000, 384000, 336},         //
        {100, 2, 96000, 8000, 8},          // 8.33
        {3, 1, 96000, 32000, 1},           // exactly 1
        {9, 1, 96000, 48000, 5},           // 4.5 rounds half up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frames << " frames " << c.source_rate << " → " << c.target_rate);
        const std::vector<float> samples(c.frames * c.channels, 0.25f);
        auto result = convert(samples, c.channels, c.source_rate, c.target_rate);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result->samples.size(), c.expected_frames * c.channels);
        EXPECT_EQ(result->sample_rate, c.target_rate);
        EXPECT_FALSE(result->planar);
        EXPECT_EQ(output_frame_count(c.frames, c.source_rate, c.target_rate), c.expected_frames);
    }
}

TEST(ConvertSampleRate, EqualRatesGiveAnUnfilteredCopy) {
    // Even a layout the converter refuses, and a trailing partial frame, come back as they were.
    const std::vector<float> samples = {0.5f, -1.0f, 0.25f, 2.0f, -0.125f, 0.0f, 0.75f};
    for (const std::size_t channels : {1u, 2u, 3u}) {
        for (const bool planar : {false, true}) {
            auto result = convert(samples, channels, 44100, 44100, planar);
            ASSERT_TRUE(result.ok());
            EXPECT_EQ(result->samples, samples);
            EXPECT_EQ(result->sample_rate, 44100u);
            EXPECT_EQ(result->planar, planar);
        }
    }
}

TEST(ConvertSampleRate, RefusesZeroRatesAndLayoutsBeyondStereo) {
    const std::vector<float> samples(30, 0.5f);
    struct Case {
        std::size_t channels;
        uint32_t source_rate;
        uint32_t target_rate;
        ResampleErrorKind kind;
    };
    const Case cases[] = {
        {2, 0, 48000, ResampleErrorKind::ZeroRate},     //
        {2, 44100, 0, ResampleErrorKind::ZeroRate},     //
        {2, 0, 0, ResampleErrorKind::ZeroRate},         // equal, but no rate at all
        {3, 0, 48000, ResampleErrorKind::ZeroRate},     // the rate is looked at first
        {3, 44100, 48000, ResampleErrorKind::Layout},   //
        {0, 44100, 48000, ResampleErrorKind::Layout},   //
        {6, 48000, 44100, ResampleErrorKind::Layout},   //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.channels << " channels " << c.source_rate << " → " << c.target_rate);
        auto result = convert(samples, c.channels, c.source_rate, c.target_rate);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, c.kind);
        if (c.kind == ResampleErrorKind::Layout) {
            EXPECT_THAT(result.error().text, HasSubstr("only mono and stereo"));
        }
    }
}

// A read-only sparse mapping that stands for a source far larger than memory: it costs no memory, and any
// attempt to copy it would show as a hang or an out-of-memory failure.
class HugeSource : public ::testing::Test {
protected:
    static constexpr std::size_t kSamples = (std::size_t{1} << 32) + 2;

    void SetUp() override {
        void* mapping = mmap(nullptr, kSamples * sizeof(float), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                             -1, 0);
        if (mapping == MAP_FAILED) GTEST_SKIP() << "no room for a sparse mapping";
        samples_ = static_cast<const float*>(mapping);
    }
    void TearDown() override {
        if (samples_ != nullptr) munmap(const_cast<float*>(samples_), kSamples * sizeof(float));
    }

    Result<ResampledAudio, ResampleError> convert(std::size_t samples, uint32_t source_rate, uint32_t target_rate) {
        return convert_sample_rate({{samples_, samples}, 1, source_rate, false}, target_rate);
    }

    const float* samples_ = nullptr;
};

TEST_F(HugeSource, ZeroRateIsReportedBeforeAnythingElse) {
    auto result = convert(kSamples, 0, 48000);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, ResampleErrorKind::ZeroRate);
}

TEST_F(HugeSource, AnOutputBeyond64BitsIsRefused) {
    // (2^32 + 2) × (2^32 − 1) frames is past 2^64.
    auto result = convert(kSamples, 1, UINT32_MAX);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, ResampleErrorKind::Other);
    EXPECT_EQ(result.error().text, "output frame count overflow");
    EXPECT_EQ(output_frame_count(kSamples, 1, UINT32_MAX), std::nullopt);
}

TEST_F(HugeSource, AnOutputBeyondMemoryIsRefusedBeforeAllocating) {
    // 2^32 × (2^32 − 1) frames fits 64 bits but no address space.
    auto result = convert(kSamples - 2, 1, UINT32_MAX);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, ResampleErrorKind::Other);
    EXPECT_THAT(result.error().text, HasSubstr("not enough memory"));
}

std::vector<float> noise(std::size_t count, uint32_t seed) {
    std::vector<float> out(count);
    for (float& x : out) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return out;
}

TEST(ConvertSampleRate, StereoChannelsAreConvertedLikeTwoMonoOnes) {
    constexpr std::size_t kFrames = 1500;
    const std::vector<float> left = noise(kFrames, 1), right = noise(kFrames, 2);
    std::vector<float> interleaved, planar(left);
    planar.insert(planar.end(), right.begin(), right.end());
    for (std::size_t i = 0; i < kFrames; ++i) interleaved.insert(interleaved.end(), {left[i], right[i]});
    interleaved.push_back(0.9f);  // a trailing partial frame, ignored

    const std::pair<uint32_t, uint32_t> rates[] = {{44100, 48000}, {48000, 8000}, {8000, 384000}};
    for (const auto& [source_rate, target_rate] : rates) {
        SCOPED_TRACE(::testing::Message() << source_rate << " → " << target_rate);
        auto from_interleaved = convert(interleaved, 2, source_rate, target_rate);
        auto from_planar = convert(planar, 2, source_rate, target_rate, true);
        auto left_only = convert(left, 1, source_rate, target_rate);
        auto right_only = convert(right, 1, source_rate, target_rate);
        ASSERT_TRUE(from_interleaved.ok() && from_planar.ok() && left_only.ok() && right_only.ok());
        EXPECT_EQ(from_interleaved->samples, from_planar->samples);
        const std::size_t frames = left_only->samples.size();
        ASSERT_EQ(from_interleaved->samples.size(), 2 * frames);
        for (std::size_t j = 0; j < frames; ++j) {
            ASSERT_EQ(from_interleaved->samples[2 * j], left_only->samples[j]) << "frame " << j;
            ASSERT_EQ(from_interleaved->samples[2 * j + 1], right_only->samples[j]) << "frame " << j;
        }
    }
}

// The output has no delay: an impulse lands on the output frame nearest its instant, also at the very
// start and the very end of the audio, where a delayed converter would lose it.
TEST(ConvertSampleRate, AnImpulseLandsAtItsOwnInstant) {
    struct Case {
        uint32_t source_rate;
        uint32_t target_rate;
        std::size_t frames;
    };
    const Case cases[] = {{44100, 48000, 3000}, {48000, 44100, 3000}, {48000, 8000, 3003},
                          {192000, 48000, 8002}, {384000, 8000, 30024}, {8000, 384000, 400}};
    for (const Case& c : cases) {
        for (const std::size_t at : {std::size_t{0}, std::size_t{1}, c.frames / 2 + 1, c.frames - 1}) {
            SCOPED_TRACE(::testing::Message() << c.source_rate << " → " << c.target_rate << ", impulse at " << at);
            std::vector<float> samples(c.frames, 0.0f);
            samples[at] = 1.0f;
            auto result = convert(samples, 1, c.source_rate, c.target_rate);
            ASSERT_TRUE(result.ok());
            const std::vector<float>& out = result->samples;
            const std::size_t expected = static_cast<std::size_t>(
                std::llround(static_cast<double>(at) * c.target_rate / c.source_rate));
            ASSERT_LT(expected, out.size());
            const auto peak = std::max_element(out.begin(), out.end(),
                                               [](float a, float b) { return std::fabs(a) < std::fabs(b); });
            const std::size_t landed = static_cast<std::size_t>(peak - out.begin());
            EXPECT_LE(std::max(landed, expected) - std::min(landed, expected), 1u);
            // The whole kernel is there: the peak is as high as the filter's gain at its centre allows.
            const double centre_gain = 0.95 * std::min(1.0, static_cast<double>(c.target_rate) / c.source_rate);
            EXPECT_GT(*peak, 0.5 * centre_gain);
        }
    }
}

// Where an impulse lands, to a small fraction of a frame: the phase of the output at a frequency well inside
// the passband, where a linear-phase filter adds none of its own, read relative to the instant `near`.
double impulse_position(const std::vector<float>& out, double near, double cycles_per_frame) {
    std::complex<double> sum;
    const double w = 2.0 * std::numbers::pi * cycles_per_frame;
    for (std::size_t j = 0; j < out.size(); ++j) {
        sum += static_cast<double>(out[j]) * std::polar(1.0, -w * (static_cast<double>(j) - near));
    }
    return near - std::arg(sum) / w;
}

// The positions below were measured on the hand-written windowed-sinc converter, whose output frame j is
// worked out at the source instant j × source ÷ target; an impulse must land there to within a thousandth of
// a frame whatever does the filtering.
TEST(ConvertSampleRate, ImpulsesLandWhereTheyAlwaysHave) {
    struct Case {
        uint32_t source_rate;
        uint32_t target_rate;
        std::size_t frames;
        std::size_t at;
        double landed;
    };
    const Case cases[] = {
        {44100, 48000, 6000, 3001, 3266.394561},   {44100, 48000, 6000, 3050, 3319.727891},
        {48000, 44100, 6000, 3001, 2757.168750},   {48000, 44100, 6000, 3007, 2762.681251},
        {96000, 44100, 12000, 6001, 2756.709376},  {96000, 44100, 12000, 6013, 2762.221875},
        {88200, 48000, 12000, 6001, 3265.850342},  {192000, 48000, 20000, 10003, 2500.750000},
        {384000, 8000, 60000, 30017, 625.354167},  {48000, 8000, 12000, 6005, 1000.833333},
        {8000, 384000, 1000, 501, 24048.000000},   {44100, 96000, 4000, 2001, 4355.918365},
        {48000, 192000, 4000, 2003, 8012.000000},  {44100, 47999, 6000, 3011, 3277.210635},
        {96000, 44101, 12000, 6007, 2759.528196},
        // Late in a long piece, where an inexact step between output frames would have drifted.
        {44100, 47999, 3000000, 2999001, 3264150.770951}, {96000, 44101, 3000000, 2999003, 1377698.242740},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source_rate << " → " << c.target_rate << ", impulse at " << c.at);
        std::vector<float> samples(c.frames, 0.0f);
        samples[c.at] = 1.0f;
        auto result = convert(samples, 1, c.source_rate, c.target_rate);
        ASSERT_TRUE(result.ok());
        const double passband_cycles = 0.1 * std::min(1.0, static_cast<double>(c.source_rate) / c.target_rate);
        const double landed = impulse_position(result->samples, c.landed, passband_cycles);
        EXPECT_NEAR(landed, c.landed, 0.001);
    }
}

}  // namespace
}  // namespace veltrane

namespace veltrane {
namespace {

TEST(ConvertSampleRateOfABuffer, KeepsTheLayoutAndRefusesMoreThanTwoChannels) {
    const std::vector<float> two_frames_of_two = {0.5f, -0.5f, 0.25f, -0.25f};
    const struct {
        ChannelLayout layout;
        bool converts;
    } cases[] = {
        {ChannelLayout::mono(), true},       {ChannelLayout::stereo(), true},      {ChannelLayout::multi(1), true},
        {ChannelLayout::multi(2), true},     {ChannelLayout::multi(0), false},     {ChannelLayout::multi(3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.layout);
        const AudioBuffer buffer{c.layout, two_frames_of_two, 44100, false};
        const auto converted = convert_sample_rate(buffer, 88200);
        ASSERT_EQ(converted.ok(), c.converts);
        if (!c.converts) {
            EXPECT_EQ(converted.error().kind, ResampleErrorKind::Layout);
            continue;
        }
        EXPECT_EQ(converted->layout, c.layout);
        EXPECT_EQ(converted->sample_rate, 88200u);
        EXPECT_FALSE(converted->planar);
        EXPECT_EQ(converted->frame_count(), 2 * buffer.frame_count());
    }
}

TEST(ConvertSampleRateOfABuffer, AnEqualRateKeepsEverything) {
    const AudioBuffer planar{ChannelLayout::stereo(), {1.0f, 2.0f, 3.0f, 4.0f}, 48000, true};
    const auto copy = convert_sample_rate(planar, 48000);
    ASSERT_TRUE(copy.ok());
    EXPECT_EQ(copy->layout, planar.layout);
    EXPECT_EQ(copy->samples, planar.samples);
    EXPECT_TRUE(copy->planar);
}

}  // namespace
}  // namespace veltrane

namespace veltrane {
namespace {

// A piece long enough to be cut into segments converted side by side comes out as one libsoxr stream with
// the same settings gives it, to within the rounding of a float, also at the joins.
TEST(ConvertSampleRateInSegments, AgreesWithOneStreamOverTheWholePiece) {
    struct Case {
        uint32_t source_rate;
        uint32_t target_rate;
        std::size_t frames;
    };
    const Case cases[] = {{44100, 48000, 3'000'000}, {96000, 44100, 3'000'000}, {8000, 384000, 60'000},
                          {48000, 192000, 1'000'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source_rate << " → " << c.target_rate);
        const std::uint64_t output_frames = *output_frame_count(c.frames, c.source_rate, c.target_rate);
        ASSERT_GT(plan_conversion_segments(c.frames, output_frames, c.source_rate, c.target_rate).size(), 1u);
        std::vector<float> samples(c.frames);
        uint32_t seed = 5;
        for (float& x : samples) {
            seed = seed * 1664525u + 1013904223u;
            x = 0.5f * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
        }
        auto ours = convert_sample_rate({samples, 1, c.source_rate, false}, c.target_rate);
        ASSERT_TRUE(ours.ok());
        ASSERT_EQ(ours->samples.size(), output_frames);

        std::vector<float> one_stream(output_frames);
        const soxr_io_spec_t io = resample_io(false);
        const soxr_quality_spec_t quality = resample_quality();
        const soxr_runtime_spec_t runtime = resample_runtime();
        std::size_t used = 0, done = 0;
        ASSERT_EQ(soxr_oneshot(c.source_rate, c.target_rate, 1, samples.data(), c.frames, &used, one_stream.data(),
                               output_frames, &done, &io, &quality, &runtime),
                  nullptr);
        // libsoxr's very first frames of a large up-conversion are off; the converter keeps none of them.
        constexpr std::size_t kSettled = 1024;
        ASSERT_GT(done, output_frames - 2);
        float worst = 0.0f;
        std::size_t worst_at = 0;
        for (std::size_t j = kSettled; j < done; ++j) {
            const float difference = std::fabs(ours->samples[j] - one_stream[j]);
            if (difference > worst) worst = difference, worst_at = j;
        }
        EXPECT_LT(worst, 2e-6f) << "at output frame " << worst_at;
    }
}

}  // namespace
}  // namespace veltrane
