#include "engine/tracks/track_loading.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/test_support/scratch_folder.h"

namespace veltrane {
namespace {

std::string loading_fixture(const char* name) { return std::string(VELTRANE_SOURCE_DIR) + "/tests/fixtures/audio/" + name; }

TEST(TrackFromDecoded, MakesStereoOfMonoAndPlanarAndRefusesTheRest) {
    const auto mono = track_from_decoded({ChannelLayout::mono(), {0.25f, -0.5f}, 44100, false});
    ASSERT_TRUE(mono.ok());
    EXPECT_EQ(std::vector<float>((*mono)->samples().begin(), (*mono)->samples().end()),
              (std::vector<float>{0.25f, 0.25f, -0.5f, -0.5f}));

    const auto planar = track_from_decoded({ChannelLayout::stereo(), {1.0f, 2.0f, -1.0f, -2.0f}, 48000, true});
    ASSERT_TRUE(planar.ok());
    EXPECT_EQ(std::vector<float>((*planar)->samples().begin(), (*planar)->samples().end()),
              (std::vector<float>{1.0f, -1.0f, 2.0f, -2.0f}));

    for (const ChannelLayout layout : {ChannelLayout::multi(2), ChannelLayout::multi(0)}) {
        const auto refused = track_from_decoded({layout, {0.0f, 0.0f}, 48000, false});
        ASSERT_FALSE(refused.ok()) << layout;
        EXPECT_EQ(refused.error(), EngineError::Invalid) << layout;
    }
}

TEST(TrackFromDecoded, TakesInterleavedStereoOver) {
    AudioBuffer buffer{ChannelLayout::stereo(), {0.1f, 0.2f}, 48000, false};
    const float* data = buffer.samples.data();
    const auto track = track_from_decoded(std::move(buffer));
    ASSERT_TRUE(track.ok());
    EXPECT_EQ((*track)->samples().data(), data);
}

TEST(LoadAudioTrack, AMonoFileBecomesEqualChannels) {
    const auto track = load_audio_track(loading_fixture("ramp_f32_mono.wav"));
    ASSERT_TRUE(track.ok());
    ASSERT_EQ((*track)->frames(), 256u);
    for (std::size_t n = 0; n < 256; ++n) {
        EXPECT_EQ((*track)->samples()[2 * n], (2.0f * n - 255.0f) / 255.0f) << n;
        EXPECT_EQ((*track)->samples()[2 * n + 1], (*track)->samples()[2 * n]) << n;
    }
}

TEST(LoadAudioTrack, MapsDecodingFailuresToEngineErrors) {
    const test::ScratchFolder folder("track-loading");
    const std::filesystem::path& dir = folder.path();
    const std::string six_channels = (dir / "six.wav").string();
    ASSERT_EQ(std::system(("sox -n -r 48000 -c 6 " + six_channels + " synth 0.1 sine 440").c_str()), 0);

    const struct {
        std::string path;
        EngineError error;
    } cases[] = {
        {six_channels, EngineError::TooLarge},
        {loading_fixture("no_audio_track.m4a"), EngineError::Decode},
        {(dir / "missing.wav").string(), EngineError::Decode},
        {dir.string(), EngineError::Decode},
    };
    for (const auto& c : cases) {
        const auto track = load_audio_track(c.path);
        ASSERT_FALSE(track.ok()) << c.path;
        EXPECT_EQ(track.error().error, c.error) << c.path;
        EXPECT_FALSE(track.error().cause.empty()) << c.path;
    }
}

TEST(ResampleTrackToDeviceRate, SameRateGivesTheSameTrack) {
    const SharedTrack track = track_from_interleaved(44100, {0.1f, 0.2f}).value();
    const auto same = resample_track_to_device_rate(track, 44100);
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(same->get(), track.get());
}

TEST(ResampleTrackToDeviceRate, ConvertsToTheRoundedFrameCount) {
    const SharedTrack track = track_from_interleaved(44100, std::vector<float>(2 * 44100, 0.25f)).value();
    const auto converted = resample_track_to_device_rate(track, 48000);
    ASSERT_TRUE(converted.ok());
    EXPECT_EQ((*converted)->rate(), 48000u);
    EXPECT_EQ((*converted)->frames(), 48000u);
}

TEST(ResampleTrackToDeviceRate, RefusesResultsBeyondTheFrameLimitBeforeConverting) {
    const SharedTrack longest = track_from_interleaved(44100, std::vector<float>(kMaxTrackSamples, 0.0f)).value();
    const auto converted = resample_track_to_device_rate(longest, 48000);
    ASSERT_FALSE(converted.ok());
    EXPECT_EQ(converted.error(), EngineError::TooLarge);
}

}  // namespace
}  // namespace veltrane
