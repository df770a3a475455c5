#include "core/audio/decode/decode_audio_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/test_support/run_program.h"
#include "base/test_support/scoped_environment.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

DecodeLimits track_limits() { return {1ull << 30, 2, 3600, 72'000'000, 144'000'000, 8000, 384'000}; }

std::string fixture(const std::string& name) { return VELTRANE_SOURCE_DIR "/tests/fixtures/audio/" + name; }

// The ramps the fixture script writes (see tests/fixtures/make_audio_fixtures.sh): 256 codes per format,
// converted as the decoder must convert them.
float ramp_value(const std::string& format, int k) {
    if (format == "u8") return static_cast<float>(k - 128) / 128.0f;
    if (format == "s16") return static_cast<float>(-32768 + 257 * k) / 32768.0f;
    if (format == "s24") return static_cast<float>(-8'388'608 + 65793 * k) / 8'388'608.0f;
    if (format == "s32") return static_cast<float>((-2147483648.0 + 16843009.0 * k) / 2147483648.0);
    return static_cast<float>((2.0 * k - 255.0) / 255.0);  // f32 and f64
}

std::vector<float> ramp(const std::string& format, int channels) {
    std::vector<float> samples;
    for (int k = 0; k < 256; ++k) {
        samples.push_back(ramp_value(format, k));
        if (channels == 2) samples.push_back(ramp_value(format, 255 - k));
    }
    return samples;
}

TEST(DecodeAudioSource, LosslessFilesDecodeToTheExactRamp) {
    struct Case {
        std::string file;
        std::string format;
        int channels;
    };
    std::vector<Case> cases;
    for (const std::string format : {"u8", "s16", "s24", "s32", "f32", "f64"}) {
        cases.push_back({"ramp_" + format + "_mono.wav", format, 1});
        cases.push_back({"ramp_" + format + "_stereo.wav", format, 2});
    }
    cases.push_back({"ramp_s16_stereo.aiff", "s16", 2});
    cases.push_back({"ramp_s16_stereo.aifc", "s16", 2});
    cases.push_back({"ramp_s24_stereo.flac", "s24", 2});
    cases.push_back({"ramp_s16_stereo_alac.m4a", "s16", 2});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto decoded = decode_audio_source(fixture(c.file), track_limits());
        ASSERT_TRUE(decoded) << describe(decoded.error());
        EXPECT_EQ(decoded->layout, c.channels == 1 ? ChannelLayout::mono() : ChannelLayout::stereo());
        EXPECT_EQ(decoded->sample_rate, 44100u);
        EXPECT_FALSE(decoded->planar);
        EXPECT_EQ(decoded->samples, ramp(c.format, c.channels));
    }
}

TEST(DecodeAudioSource, ConvertsTheExtremeCodes) {
    const auto u8 = decode_audio_source(fixture("ramp_u8_mono.wav"), track_limits());
    ASSERT_TRUE(u8);
    EXPECT_EQ(u8->samples[0], -1.0f);
    EXPECT_EQ(u8->samples[128], 0.0f);
    EXPECT_EQ(u8->samples[255], 127.0f / 128.0f);
    const auto s16 = decode_audio_source(fixture("ramp_s16_mono.wav"), track_limits());
    ASSERT_TRUE(s16);
    EXPECT_EQ(s16->samples[0], -1.0f);
    EXPECT_EQ(s16->samples[255], 32767.0f / 32768.0f);
}

double rms_db(const std::vector<float>& samples, size_t first, size_t last) {
    double sum = 0.0;
    for (size_t i = first; i < last; ++i) sum += double{samples[i]} * samples[i];
    return 10.0 * std::log10(sum / static_cast<double>(last - first));
}

// Lossy files keep their rate and channels and the tone's level. Encoder delay and padding are not trimmed,
// so they come out at least as long as the source and at most two codec frames longer.
TEST(DecodeAudioSource, LossyFilesKeepRateChannelsAndLevel) {
    struct Case {
        std::string file;
        uint32_t rate;
        size_t codec_frame;
    };
    const std::vector<Case> cases = {
        {"tone_44100.mp3", 44100, 1152}, {"tone_44100_aac.m4a", 44100, 1024}, {"tone_48000.ogg", 48000, 2048}};
    const double source_db = 20.0 * std::log10(0.5 / std::sqrt(2.0));  // the 0.5 s tone at half scale
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto decoded = decode_audio_source(fixture(c.file), track_limits());
        ASSERT_TRUE(decoded) << describe(decoded.error());
        EXPECT_EQ(decoded->sample_rate, c.rate);
        EXPECT_EQ(decoded->layout, ChannelLayout::stereo());
        const size_t source_frames = c.rate / 2;
        EXPECT_GE(decoded->frame_count(), source_frames);
        EXPECT_LE(decoded->frame_count(), source_frames + 2 * c.codec_frame);
        // The level over the middle of the file, away from the delay and the padding at the ends.
        const size_t margin = 2 * 2 * c.codec_frame;
        EXPECT_NEAR(rms_db(decoded->samples, margin, decoded->samples.size() - margin), source_db, 0.5);
    }
}

class DecodeCraftedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/veltrane-decode-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Files written by the crafting script, one (kind, file name) pair each, in one run of it.
    std::vector<std::string> craft(const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<std::string> args = {test::kPython,
                                         VELTRANE_SOURCE_DIR "/core/audio/decode/tests/craft_hostile_audio.py"};
        std::vector<std::string> paths;
        for (const auto& [kind, name] : files) {
            paths.push_back((dir_ / name).string());
            args.insert(args.end(), {kind, paths.back()});
        }
        EXPECT_EQ(test::run_program(args).status, 0);
        return paths;
    }
    std::string craft(const std::string& kind, const std::string& name) { return craft({{kind, name}}).front(); }

    struct Case {
        std::string kind;
        std::string name;
        DecodeErrorKind error;
        std::string expected;  // describe() of the error
    };
    // Crafts every case's file and expects the decoder to refuse it with the case's error.
    void expect_refused(const std::vector<Case>& cases) {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& c : cases) files.emplace_back(c.kind, c.name);
        const std::vector<std::string> paths = craft(files);
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            const auto decoded = decode_audio_source(paths[i], track_limits());
            ASSERT_FALSE(decoded) << c.kind;
            EXPECT_EQ(decoded.error().kind, c.error) << c.kind;
            EXPECT_EQ(describe(decoded.error()), c.expected) << c.kind;
        }
    }

    fs::path dir_;
};

TEST_F(DecodeCraftedFiles, HostileAndEdgeCaseFiles) {
    const std::string bad_aiff = "invalid or truncated AIFF chunk";
    const std::vector<Case> cases = {
        {"sparse_1gib_plus_one", "big.wav", DecodeErrorKind::LimitExceeded,
         "encoded byte count: 1073741825 exceeds the limit of 1073741824"},
        {"wav_5_1", "surround.wav", DecodeErrorKind::LimitExceeded, "decoded channel count: 6 exceeds the limit of 2"},
        {"wav_48k_over_1500_s", "long48.wav", DecodeErrorKind::LimitExceeded,
         "decoded frame count: 72000001 exceeds the limit of 72000000"},
        {"wav_8k_over_3600_s", "long8.wav", DecodeErrorKind::LimitExceeded,
         "decoded duration frame count: 28800001 exceeds the limit of 28800000"},
        {"wav_4k", "slow.wav", DecodeErrorKind::Invalid, "decoded sample rate 4000 Hz is outside 8000..=384000 Hz"},
        {"wav_no_channels", "none.wav", DecodeErrorKind::Invalid, "decoded audio contains no channels"},
        {"wav_s64", "s64.wav", DecodeErrorKind::Malformed, "Decode error: unsupported sample format s64"},
        {"wav_ima_adpcm_16_bit", "adpcm.wav", DecodeErrorKind::Malformed,
         "Decoder creation failed: Invalid data found when processing input"},
        {"wav_11_bytes", "tiny.wav", DecodeErrorKind::Malformed,
         "Probe failed: Invalid data found when processing input"},
        // The probe recognises a playlist and a concatenation script, and the formats we open refuse them.
        {"hls_playlist", "list.wav", DecodeErrorKind::Malformed, "Probe failed: Invalid argument"},
        {"ffconcat", "list.mp3", DecodeErrorKind::Malformed, "Probe failed: Invalid argument"},
        {"aiff_ssnd_before_comm", "a.aiff", DecodeErrorKind::Malformed, bad_aiff},
        {"aiff_form_beyond_file", "b.aiff", DecodeErrorKind::Malformed, bad_aiff},
        {"aiff_short_comm", "c.aiff", DecodeErrorKind::Malformed, bad_aiff},
        {"aiff_chunk_beyond_form", "d.aiff", DecodeErrorKind::Malformed, bad_aiff},
        {"aiff_no_ssnd", "e.aiff", DecodeErrorKind::Malformed, bad_aiff},
    };
    expect_refused(cases);
}

// Each file states more than the limits allow but holds at most a few packets of audio, so only a check of
// its header can give these errors: decoding what it holds would stay within every limit.
TEST_F(DecodeCraftedFiles, DeclaredParametersAreRefusedAtTheHeaderInEveryContainer) {
    const std::string too_long = "decoded frame count: 86400000 exceeds the limit of 72000000";
    const std::vector<Case> cases = {
        {"wav_long", "long.wav", DecodeErrorKind::LimitExceeded, too_long},
        {"aiff_long", "long.aiff", DecodeErrorKind::LimitExceeded, too_long},
        {"flac_long", "long.flac", DecodeErrorKind::LimitExceeded, too_long},
        {"mp3_xing_long", "long.mp3", DecodeErrorKind::LimitExceeded, too_long},
        {"ogg_long", "long.ogg", DecodeErrorKind::LimitExceeded, too_long},
        {"m4a_long", "long.m4a", DecodeErrorKind::LimitExceeded, too_long},
        // No audio frames at all: without the header check these decoded to an empty buffer.
        {"flac_8_channels", "eight.flac", DecodeErrorKind::LimitExceeded,
         "decoded channel count: 8 exceeds the limit of 2"},
        {"flac_655350_hz", "fast.flac", DecodeErrorKind::Invalid,
         "decoded sample rate 655350 Hz is outside 8000..=384000 Hz"},
    };
    expect_refused(cases);
}

// Decodes the file that VELTRANE_DECODE_PEAK_FILE names, in a process of its own started by the test below.
TEST(DecodePeakMemory, DISABLED_DecodesTheNamedFileToTenFrames) {
    const char* path = std::getenv("VELTRANE_DECODE_PEAK_FILE");
    ASSERT_NE(path, nullptr);
    const auto decoded = decode_audio_source(path, track_limits());
    ASSERT_TRUE(decoded) << describe(decoded.error());
    EXPECT_EQ(decoded->frame_count(), 10u);
}

// A header that declares 72,000,000 frames over 10 frames of audio may reserve room for them, but never touch
// it: the process that decodes such a file holds far less than the 576 MB the header names.
TEST_F(DecodeCraftedFiles, ADeclaredLengthTouchesNoMemoryTheAudioDoesNotFill) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory follows the reserved size, not the memory touched";
#endif
    constexpr long kMostKib = 64 * 1024;
    for (const char* kind : {"wav_declares_72m_holds_10", "flac_declares_72m_holds_10"}) {
        const test::ScopedEnvironment file("VELTRANE_DECODE_PEAK_FILE", craft(kind, kind));
        const test::ProgramRun run = test::run_program(
            {"/proc/self/exe", "--gtest_filter=DecodePeakMemory.DISABLED_DecodesTheNamedFileToTenFrames",
             "--gtest_also_run_disabled_tests"},
            true);
        EXPECT_EQ(run.status, 0) << kind << ": " << run.output;
        EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << kind << ": " << run.output;
        EXPECT_GT(run.peak_rss_kib, 0) << kind;
        EXPECT_LT(run.peak_rss_kib, kMostKib) << kind;
    }
}

TEST_F(DecodeCraftedFiles, OneGibibytePassesTheSizeCheck) {
    const auto decoded = decode_audio_source(craft("sparse_1gib", "zeros.bin"), track_limits());
    ASSERT_FALSE(decoded);  // a gibibyte of zeros is no audio, but it gets as far as the probe
    EXPECT_EQ(decoded.error().kind, DecodeErrorKind::Malformed);
    EXPECT_TRUE(decoded.error().text.starts_with("Probe failed: ")) << decoded.error().text;
}

TEST_F(DecodeCraftedFiles, ValidAiffWithChunksAroundItsAudio) {
    const auto decoded = decode_audio_source(craft("aiff_valid", "ok.aiff"), track_limits());
    ASSERT_TRUE(decoded) << describe(decoded.error());
    EXPECT_EQ(decoded->frame_count(), 4u);
}

// A LIST chunk claiming 4 GB in a file of a hundred bytes: its INFO tag is skipped instead of read into a
// buffer as large as the tag claims, and the audio around it decodes.
TEST_F(DecodeCraftedFiles, AListChunkClaimingMoreThanTheFileHoldsEndsAtTheFilesEnd) {
    for (const char* kind : {"wav_huge_list_after_data", "wav_huge_list_before_data"}) {
        const auto decoded = decode_audio_source(craft(kind, std::string(kind) + ".wav"), track_limits());
        if (std::string_view(kind).ends_with("after_data")) {
            ASSERT_TRUE(decoded) << describe(decoded.error());
            EXPECT_EQ(decoded->frame_count(), 4u);
        } else {
            // The data chunk lies inside the LIST chunk's claim, so it is never reached.
            ASSERT_FALSE(decoded);
            EXPECT_EQ(decoded.error().kind, DecodeErrorKind::Malformed);
        }
    }
}

TEST_F(DecodeCraftedFiles, NoSampleDataGivesEmptyStereoAt44100) {
    // The header says 48 kHz mono, but with no packet decoded nothing binds the result to it.
    const auto decoded = decode_audio_source(craft("wav_no_data", "empty.wav"), track_limits());
    ASSERT_TRUE(decoded) << describe(decoded.error());
    EXPECT_EQ(decoded->layout, ChannelLayout::stereo());
    EXPECT_EQ(decoded->sample_rate, 44100u);
    EXPECT_TRUE(decoded->samples.empty());
}

TEST_F(DecodeCraftedFiles, DirectoriesAndFifosAreRefusedAtOnce) {
    const std::string fifo = (dir_ / "pipe.wav").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir_.string(), fifo}) {
        const auto start = std::chrono::steady_clock::now();
        const auto decoded = decode_audio_source(path, track_limits());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, DecodeErrorKind::Invalid);
        EXPECT_EQ(decoded.error().text, "audio source '" + path + "' is not a regular file");
    }
}

// A fixture with `size` bytes overwritten, `offset` bytes after the first occurrence of `tag`.
std::string patched_fixture(const std::string& name, std::string_view tag, size_t offset,
                            const std::vector<char>& patch, const fs::path& dir) {
    std::ifstream in(fixture(name), std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    const size_t at = std::string_view(bytes.data(), bytes.size()).find(tag);
    EXPECT_NE(at, std::string_view::npos);
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<long>(at + offset));
    const std::string path = (dir / ("patched-" + name)).string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    return path;
}

// A packet the decoder reports as corrupt is left out; the rest of the file still decodes.
TEST_F(DecodeCraftedFiles, CorruptPacketsAreSkipped) {
    // 16 bytes of 0xFF inside one AAC packet.
    const std::string path = patched_fixture("tone_44100_aac.m4a", "mdat", 2000, std::vector<char>(16, '\xFF'), dir_);

    const auto intact = decode_audio_source(fixture("tone_44100_aac.m4a"), track_limits());
    const auto decoded = decode_audio_source(path, track_limits());
    ASSERT_TRUE(intact);
    ASSERT_TRUE(decoded) << describe(decoded.error());
    EXPECT_EQ(decoded->frame_count(), intact->frame_count() - 1024);
}

// A packet placed beyond the end of the file: the container's seek to it fails, and the error says why.
TEST_F(DecodeCraftedFiles, PacketErrorsCarryTheSourceReason) {
    // The first chunk offset of the sample table (after the box type, version, flags and entry count).
    const std::string path =
        patched_fixture("ramp_s16_stereo_alac.m4a", "stco", 12, {'\x7F', '\xFF', '\xFF', '\xF0'}, dir_);
    const auto decoded = decode_audio_source(path, track_limits());
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().kind, DecodeErrorKind::Malformed);
    EXPECT_EQ(decoded.error().text,
              "Packet error: audio decoder attempted to seek outside the inspected file snapshot");
}

TEST(DecodeAudioSource, StreamsThatCannotBeDecoded) {
    struct Case {
        std::string file;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"rate_change.mp3", "decoded stream changed sample rate or channel count between packets"},
        {"no_audio_track.m4a", "No default track"},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_audio_source(fixture(c.file), track_limits());
        ASSERT_FALSE(decoded) << c.file;
        EXPECT_EQ(decoded.error().kind, DecodeErrorKind::Malformed) << c.file;
        EXPECT_EQ(decoded.error().text, c.expected) << c.file;
    }
}

TEST(DecodeAudioSource, LimitsAreCheckedBeforeTheFile) {
    DecodeLimits limits = track_limits();
    limits.max_frames = 0;
    const auto decoded = decode_audio_source("/nonexistent/file.wav", limits);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().kind, DecodeErrorKind::Invalid);
    EXPECT_EQ(decoded.error().text, "audio decode limits must be non-zero and have an ordered sample-rate range");

    const auto missing = decode_audio_source("/nonexistent/file.wav", track_limits());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, DecodeErrorKind::Io);
}

TEST(DecodeAudioSource, DecodedLimitsApplyWhileDecoding) {
    // The MP3 declares no length, so its frames are counted as they are decoded.
    DecodeLimits limits = track_limits();
    limits.max_frames = 10'000;
    const auto decoded = decode_audio_source(fixture("tone_44100.mp3"), limits);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().kind, DecodeErrorKind::LimitExceeded);
    EXPECT_EQ(decoded.error().text, "decoded frame count");
    EXPECT_EQ(decoded.error().limit, 10'000u);
}

}  // namespace
}  // namespace veltrane
