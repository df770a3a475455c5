/*
 * Exercises the paths by which decoded audio becomes a Track: buffers in memory, files on disk and
 * rate conversion. The buffer tests pin down channel order and storage reuse, the file tests
 * compare error kinds and sample digests, and the resampling tests cover the unchanged, converted
 * and refused outcomes. Some inputs are fixtures from the source tree; others are written to
 * scratch folders by external programs that have to run first.
 */
#include "engine/tracks/track_loading.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/test_support/run_program.h"
#include "base/test_support/scratch_folder.h"
#include "engine/bundle/sha256.h"

namespace veltrane {
namespace {

std::string loading_fixture(const char* name) { return std::string(VELTRANE_SOURCE_DIR) + "/tests/fixtures/audio/" + name; }

TEST(TrackFromDecoded, MakesStereoOfMonoAndPlanarAndRefusesTheRest) {
    // Two mono samples make two stereo frames, with each value written to the left and then to the
    // right.
    const auto mono = track_from_decoded({ChannelLayout::mono(), {0.25f, -0.5f}, 44100, false});
    ASSERT_TRUE(mono.ok());
    EXPECT_EQ(std::vector<float>((*mono)->samples().begin(), (*mono)->samples().end()),
              (std::vector<float>{0.25f, 0.25f, -0.5f, -0.5f}));

    // Planar input holds one channel after the other: left 1, 2, then right -1, -2. Interleaving
    // pairs them by frame as (1, -1) and (2, -2).
    const auto planar = track_from_decoded({ChannelLayout::stereo(), {1.0f, 2.0f, -1.0f, -2.0f}, 48000, true});
    ASSERT_TRUE(planar.ok());
    EXPECT_EQ(std::vector<float>((*planar)->samples().begin(), (*planar)->samples().end()),
              (std::vector<float>{1.0f, -1.0f, 2.0f, -2.0f}));

    // Two Multi channels would fit a stereo frame, yet the layout kind alone has them refused.
    // Zero channels has its own check because the frame count divides by the channel count.
    for (const ChannelLayout layout : {ChannelLayout::multi(2), ChannelLayout::multi(0)}) {
        const auto refused = track_from_decoded({layout, {0.0f, 0.0f}, 48000, false});
        ASSERT_FALSE(refused.ok()) << layout;
        EXPECT_EQ(refused.error(), EngineError::Invalid) << layout;
    }
}

TEST(TrackFromDecoded, TakesInterleavedStereoOver) {
    AudioBuffer buffer{ChannelLayout::stereo(), {0.1f, 0.2f}, 48000, false};
    // The address is read before the buffer is moved away; finding it again in the track shows
    // that the vector's storage was handed on.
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
        // The ramp runs from -255 / 255 = -1 at n = 0 to 255 / 255 = 1 at n = 255, in steps of 2 /
        // 255. The comparison is exact, with no tolerance for rounding in the decoder.
        EXPECT_EQ((*track)->samples()[2 * n], (2.0f * n - 255.0f) / 255.0f) << n;
        EXPECT_EQ((*track)->samples()[2 * n + 1], (*track)->samples()[2 * n]) << n;
    }
}

TEST(LoadAudioTrack, MapsDecodingFailuresToEngineErrors) {
    const test::ScratchFolder folder("track-loading");
    const std::filesystem::path& dir = folder.path();
    const std::string six_channels = (dir / "six.wav").string();
    // Needs sox on the PATH. The assertion stops the test here if the file was not made, as a
    // missing file would otherwise show up as Decode in place of TooLarge.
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

// SHA-256 of the samples each file decodes to, recorded with the build before the decoder sized its sample array
// from the length a file declares (`veltrane_project_io decode FILE` of that build): how the array is grown
// must never change what it holds. The crafted files declare lengths they do not hold; the library decodes
// a FLAC file to its last frame and a WAV file to the end its chunks declare.
TEST(LoadAudioTrack, DecodesToTheRecordedSamples) {
    const test::ScratchFolder folder("recorded-decodes");
    const std::vector<std::pair<std::string, std::string>> crafted = {
        {"wav_declares_72m_holds_10", "more.wav"},
        {"flac_declares_72m_holds_10", "more.flac"},
        {"wav_declares_fewer", "fewer.wav"},
        {"flac_declares_fewer", "fewer.flac"},
    };
    std::vector<std::string> craft = {test::kPython,
                                      VELTRANE_SOURCE_DIR "/core/audio/decode/tests/craft_hostile_audio.py"};
    // Arguments go in pairs of kind and target path, so a single run of the script writes the four
    // files.
    for (const auto& [kind, name] : crafted) craft.insert(craft.end(), {kind, (folder / name).string()});
    ASSERT_EQ(test::run_program(craft).status, 0);

    // Lossless encodings of the same samples share a digest, whatever the container.
    constexpr const char* kTenFrames = "4eab7eec3781520af37384d08ecdcf72491fe955ec3c5b225f446fd52eed2024";
    constexpr const char* kS24Ramp = "f3483febbe31a690c2c74e6f5284783a0b1dbd39982dc62c255ebe2496db3ca4";
    constexpr const char* kS16Ramp = "77b225b72622e73349894cdcc2d0debabbfbf09fed3ab4df1fbac08c41f05d42";
    const struct {
        std::string path;
        std::size_t frames;
        const char* sha256;
    } cases[] = {
        {loading_fixture("ramp_s24_stereo.wav"), 256, kS24Ramp},
        {loading_fixture("ramp_s24_stereo.flac"), 256, kS24Ramp},
        {loading_fixture("ramp_s16_stereo.aiff"), 256, kS16Ramp},
        {loading_fixture("ramp_s16_stereo_alac.m4a"), 256, kS16Ramp},
        {loading_fixture("ramp_f32_mono.wav"), 256, "9d88a2d675bedc614570499daa2ff8c75faf73a04bcd6e3cb3d34d28e9fadc1d"},
        {loading_fixture("tone_44100.mp3"), 24192, "370135be23a92f10f4d4610566f29f97413ecc954ea1cc4eb9a0e0ea41f376c8"},
        {loading_fixture("tone_48000.ogg"), 24128, "03ae63d5703f055441a84365069ca747d596fb9b38fbb012f48ebf215d940528"},
        {loading_fixture("tone_44100_aac.m4a"), 23552,
         "649da39987e00326d4d34c6003583d8a2f9d1b75cebe0071b1653a943bb99cba"},
        {(folder / "more.wav").string(), 10, kTenFrames},
        {(folder / "more.flac").string(), 10, kTenFrames},
        {(folder / "fewer.wav").string(), 16000, "197f2f38aaec04713828285515665c419f13c85e4ca96eb867b7cb7321237ae7"},
        {(folder / "fewer.flac").string(), 48000, "2ed2f19a6d9b4ff8b060d89196925563b50ffd14a81429ca6f1a689c450b7045"},
    };
    for (const auto& c : cases) {
        const auto track = load_audio_track(c.path);
        ASSERT_TRUE(track.ok()) << c.path << ": " << track.error().cause;
        EXPECT_EQ((*track)->frames(), c.frames) << c.path;
        const std::span<const float> samples = (*track)->samples();
        // The digest covers the raw bytes of the floats, so a change in the last bit of one sample
        // fails the test even where the frame count still matches.
        EXPECT_EQ(sha256_hex({reinterpret_cast<const char*>(samples.data()), samples.size_bytes()}), c.sha256)
            << c.path;
    }
}

TEST(ResampleTrackToDeviceRate, SameRateGivesTheSameTrack) {
    const SharedTrack track = track_from_interleaved(44100, {0.1f, 0.2f}).value();
    const auto same = resample_track_to_device_rate(track, 44100);
    ASSERT_TRUE(same.ok());
    // Pointer identity, not equal contents: the shared track itself comes back.
    EXPECT_EQ(same->get(), track.get());
}

TEST(ResampleTrackToDeviceRate, ConvertsToTheRoundedFrameCount) {
    // One second of audio: 44,100 × 48,000 / 44,100 = 48,000 frames.
    const SharedTrack track = track_from_interleaved(44100, std::vector<float>(2 * 44100, 0.25f)).value();
    const auto converted = resample_track_to_device_rate(track, 48000);
    ASSERT_TRUE(converted.ok());
    EXPECT_EQ((*converted)->rate(), 48000u);
    EXPECT_EQ((*converted)->frames(), 48000u);
}

TEST(ResampleTrackToDeviceRate, RefusesResultsBeyondTheFrameLimitBeforeConverting) {
    // These 72,000,000 frames at 44,100 Hz would become about 78,367,347 at 48,000 Hz, beyond
    // kMaxTrackFrames.
    const SharedTrack longest = track_from_interleaved(44100, std::vector<float>(kMaxTrackSamples, 0.0f)).value();
    const auto converted = resample_track_to_device_rate(longest, 48000);
    ASSERT_FALSE(converted.ok());
    EXPECT_EQ(converted.error(), EngineError::TooLarge);
}

}  // namespace
}  // namespace veltrane
