/*
 * Checks three things: which PCM buffers validation accepts, how buffers of differing layouts
 * become interleaved stereo, and how channel layouts count and print. Inputs come from
 * audio_buffer_of, mostly as rows of case tables; validation_text turns a result into text and
 * expect_stereo compares a converted buffer field by field. Validation and conversion are tested
 * apart, and conversion is given buffers that validation refuses, such as partial frames, an
 * infinity and multi-channel layouts, so it must cope with them by itself.
 */
#include "core/audio/audio_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/test_support/non_finite.h"

namespace veltrane {
namespace {

using veltrane::test_support::kNaN;
using veltrane::test_support::kInf;

// Built by a function: gcc 12 misreports aggregate buffers nested in case tables as uninitialised.
AudioBuffer audio_buffer_of(ChannelLayout layout, std::vector<float> samples, uint32_t rate, bool planar) {
    return {layout, std::move(samples), rate, planar};
}

// Success becomes "ok" and a failure its message, so one string comparison checks both the outcome
// and which rule failed, and a mismatch prints readable text.
std::string validation_text(const AudioBuffer& buffer) {
    const auto result = validate_pcm(buffer);
    return result ? "ok" : std::string(pcm_error_message(result.error()));
}

TEST(ValidatePcm, ReportsTheFirstFailingRule) {
    // One message covers a zero rate, an incomplete frame and a multi layout, so the cases can
    // tell these from a nonfinite sample but not from each other.
    const std::string layout = "PCM needs a sample rate and complete mono or stereo frames";
    const std::string nonfinite = "PCM contains a nonfinite sample";
    struct Case {
        std::string name;
        AudioBuffer buffer;
        std::string expected;
    };
    // The layout rules win over the sample scan: a lone NaN at rate 0, or as half a stereo frame,
    // reports the layout text. Zero samples make a whole number of frames, so empty stereo passes.
    // multi(1) and multi(2) fail although their channel counts equal those of mono and stereo.
    const std::vector<Case> cases = {
        {"stereo pair", audio_buffer_of(ChannelLayout::stereo(), {0.5f, -0.5f}, 44100, false), "ok"},
        {"empty stereo", audio_buffer_of(ChannelLayout::stereo(), {}, 8000, false), "ok"},
        {"mono of three samples", audio_buffer_of(ChannelLayout::mono(), {0.0f, 1.0f, -1.0f}, 48000, false), "ok"},
        {"stereo of three samples", audio_buffer_of(ChannelLayout::stereo(), {0.0f, 1.0f, -1.0f}, 48000, false), layout},
        {"no rate", audio_buffer_of(ChannelLayout::stereo(), {0.0f, 0.0f}, 0, false), layout},
        {"no rate before a NaN", audio_buffer_of(ChannelLayout::mono(), {kNaN}, 0, false), layout},
        {"odd stereo before a NaN", audio_buffer_of(ChannelLayout::stereo(), {kNaN}, 44100, false), layout},
        {"multi of two", audio_buffer_of(ChannelLayout::multi(2), {0.0f, 0.0f}, 44100, false), layout},
        {"multi of one", audio_buffer_of(ChannelLayout::multi(1), {0.0f}, 44100, false), layout},
        {"a NaN among finite samples", audio_buffer_of(ChannelLayout::stereo(), {0.1f, 0.2f, kNaN, 0.3f}, 44100, false),
         nonfinite},
        {"negative infinity", audio_buffer_of(ChannelLayout::mono(), {-kInf}, 44100, false), nonfinite},
        {"beyond full scale is still finite", audio_buffer_of(ChannelLayout::mono(), {4.0f, -7.0f}, 44100, false), "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(validation_text(c.buffer), c.expected) << c.name;
}

// Floats are compared exactly, so an expected value must be representable or computed as the
// conversion computes it. A NaN would never match itself here.
void expect_stereo(const AudioBuffer& result, uint32_t rate, const std::vector<float>& samples) {
    EXPECT_EQ(result.layout, ChannelLayout::stereo());
    EXPECT_FALSE(result.planar);
    EXPECT_EQ(result.sample_rate, rate);
    EXPECT_EQ(result.samples, samples);
}

TEST(ToInterleavedStereo, DoublesMono) {
    const AudioBuffer mono = audio_buffer_of(ChannelLayout::mono(), {0.5f, -0.25f}, 22050, false);
    expect_stereo(to_interleaved_stereo(mono), 22050, {0.5f, 0.5f, -0.25f, -0.25f});
}

// Five samples are two and a half stereo frames. The odd tail and its infinity must survive,
// whereas a multi buffer loses its partial frame.
TEST(ToInterleavedStereo, CopiesInterleavedStereoAsItIs) {
    const AudioBuffer stereo = audio_buffer_of(ChannelLayout::stereo(), {1.0f, 2.0f, 3.0f, 4.0f, kInf}, 96000, false);
    const AudioBuffer result = to_interleaved_stereo(stereo);
    EXPECT_EQ(result.sample_rate, 96000u);
    EXPECT_FALSE(result.planar);
    // Stops the test on a wrong size, because end() - 1 and back() below need a vector that isn't
    // empty.
    ASSERT_EQ(result.samples.size(), 5u);
    EXPECT_EQ(std::vector<float>(result.samples.begin(), result.samples.end() - 1),
              std::vector<float>({1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(result.samples.back(), kInf);
}

// A planar stereo buffer copied unchanged would later be read as interleaved and mix the two channels.
TEST(ToInterleavedStereo, InterleavesPlanarStereo) {
    // Three frames per plane: frame i takes samples i and i + 3, so frame 0 is 1 and -1.
    const AudioBuffer planar = audio_buffer_of(ChannelLayout::stereo(), {1.0f, 2.0f, 3.0f, -1.0f, -2.0f, -3.0f}, 44100, true);
    expect_stereo(to_interleaved_stereo(planar), 44100, {1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f});
}

TEST(ToInterleavedStereo, FoldsMultiChannelBuffers) {
    // The letter is the channel and the digit the frame. All are exact binary fractions, so the
    // averages carry no rounding: (a0 + c0) / 2 = (0.25 + 0.75) / 2 = 0.5.
    const float a0 = 0.25f, a1 = -0.5f, b0 = 0.125f, b1 = 1.0f, c0 = 0.75f, c1 = 0.5f;
    struct Case {
        std::string name;
        AudioBuffer buffer;
        std::vector<float> expected;
    };
    // Counting channels from 0, even ones are averaged into the left and odd ones into the right,
    // each side over its own count. Four channels give (0.25 + 0.75) / 2 = 0.5 and (0.125 + 0.5) /
    // 2 = 0.3125. A side without channels is 0, and zero channels give no frames at all.
    const std::vector<Case> cases = {
        {"planar 3x2", audio_buffer_of(ChannelLayout::multi(3), {a0, a1, b0, b1, c0, c1}, 48000, true),
         {(a0 + c0) / 2, b0, (a1 + c1) / 2, b1}},
        {"interleaved 3x2", audio_buffer_of(ChannelLayout::multi(3), {a0, b0, c0, a1, b1, c1}, 48000, false),
         {(a0 + c0) / 2, b0, (a1 + c1) / 2, b1}},
        {"trailing partial frame dropped", audio_buffer_of(ChannelLayout::multi(3), {a0, b0, c0, a1, b1}, 48000, false),
         {(a0 + c0) / 2, b0}},
        {"one channel leaves the right silent", audio_buffer_of(ChannelLayout::multi(1), {a0, a1}, 48000, false),
         {a0, 0.0f, a1, 0.0f}},
        {"two channels", audio_buffer_of(ChannelLayout::multi(2), {a0, b0, a1, b1}, 48000, false), {a0, b0, a1, b1}},
        {"four channels", audio_buffer_of(ChannelLayout::multi(4), {a0, b0, c0, c1}, 48000, false),
         {(a0 + c0) / 2, (b0 + c1) / 2}},
        {"no channels", audio_buffer_of(ChannelLayout::multi(0), {a0, a1}, 48000, false), {}},
    };
    for (const auto& c : cases) {
        // Failures inside expect_stereo are reported at its own lines, so the trace is what names
        // the case.
        SCOPED_TRACE(c.name);
        expect_stereo(to_interleaved_stereo(c.buffer), 48000, c.expected);
    }
}

TEST(ChannelLayout, CountsAndNames) {
    EXPECT_EQ(ChannelLayout::mono().channel_count(), 1u);
    EXPECT_EQ(ChannelLayout::stereo().channel_count(), 2u);
    EXPECT_EQ(ChannelLayout::multi(6).channel_count(), 6u);
    EXPECT_EQ(debug_name(ChannelLayout::Kind::Mono), "Mono");
    EXPECT_EQ(debug_name(ChannelLayout::Kind::Stereo), "Stereo");
    EXPECT_EQ(debug_name(ChannelLayout::Kind::Multi), "Multi");
    std::ostringstream text;
    text << ChannelLayout::multi(6);
    EXPECT_EQ(text.str(), "Multi(6)");
    // Three samples over two channels are 3 / 2 = 1 whole frame; the remainder isn't counted.
    EXPECT_EQ(audio_buffer_of(ChannelLayout::stereo(), {1, 2, 3}, 1, false).frame_count(), 1u);
}

}  // namespace
}  // namespace veltrane
