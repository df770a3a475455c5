/*
 * Runs AlsaHost against real libasound PCMs that need no hardware. The fixture owns the host and
 * skips a test when the null PCM cannot be read. Its playback helper writes a counting signal
 * through a stream and returns a copy of it, which one test uses for timing and another compares
 * with the raw bytes a file PCM stored. Stream callbacks share state with the test thread through
 * atomics, or through locals that are read only after the stream was dropped.
 */
#include "platform/audio/alsa_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <thread>

#include <unistd.h>

namespace veltrane {
namespace {

using namespace std::chrono_literals;

const AudioDevice NULL_PCM{"null"};

// Tests run without a sound card: everything plays through ALSA's `null` PCM, which exists wherever
// libasound2's configuration is installed.
class AlsaHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reading the formats doubles as the probe for the PCM, so a machine without ALSA's
        // configuration skips these tests instead of failing them.
        if (!host_.supported_output_formats(NULL_PCM).ok()) GTEST_SKIP() << "ALSA's null PCM is not available";
    }

    // Plays `callbacks` periods of counting i16 samples through `device` and answers what was written.
    std::vector<int16_t> play_counting(const AudioDevice& device, uint32_t period, size_t callbacks) {
        // Sized in samples, not frames: 256 frames of 2 channels over 12 callbacks make 6144
        // entries. The vector is never resized later, since the callback indexes into it from
        // outside the test's own code.
        std::vector<int16_t> written(period * 2 * callbacks);
        std::atomic<size_t> done{0};
        size_t at = 0;
        auto stream = host_.build_output_stream(device, StreamConfig{2, 48'000, period},
                                                OutputDataCallback<int16_t>([&](std::span<int16_t> samples) {
                                                    for (int16_t& s : samples) {
                                                        // The modulus keeps the value inside int16_t however
                                                        // long the stream runs. The longest run here records
                                                        // 480 * 2 * 20 = 19200 samples, so the recorded part
                                                        // does not wrap.
                                                        s = static_cast<int16_t>(at % 30'000);
                                                        // The stream may ask for more periods between the
                                                        // last counted callback and the drop; those samples
                                                        // are still played but fall outside the vector.
                                                        if (at < written.size()) written[at] = s;
                                                        ++at;
                                                    }
                                                    done.fetch_add(1);
                                                }),
                                                [](const StreamError&) {});
        EXPECT_TRUE(stream.ok()) << (stream.ok() ? "" : stream.error().message);
        if (!stream.ok()) return {};
        EXPECT_TRUE((*stream)->start().ok());
        while (done.load() < callbacks) std::this_thread::sleep_for(1ms);
        // The callback holds references to the locals above, so the stream has to go before the
        // vector is returned.
        stream->reset();
        return written;
    }

    AlsaHost host_;
};

TEST_F(AlsaHostTest, ListsTheNullPcmAmongTheOutputs) {
    auto outputs = host_.output_devices();
    ASSERT_TRUE(outputs.ok()) << outputs.error().message;
    EXPECT_NE(std::find(outputs->begin(), outputs->end(), NULL_PCM), outputs->end());
    EXPECT_EQ(*host_.device_name(NULL_PCM), "null");
    EXPECT_TRUE(host_.input_devices().ok());
}

TEST_F(AlsaHostTest, ReportsFormatsAndTheDefaultOutputFormat) {
    auto formats = host_.supported_output_formats(NULL_PCM);
    ASSERT_TRUE(formats.ok());
    // The list may hold many combinations, so the test looks for stereo f32 and checks that 48 kHz
    // lies inside its rate range. That is the same combination the default format has to name
    // below.
    const auto stereo_f32 = std::find_if(formats->begin(), formats->end(), [](const SupportedFormat& f) {
        return f.channels == 2 && f.format == SampleFormat::F32;
    });
    ASSERT_NE(stereo_f32, formats->end());
    EXPECT_LE(stereo_f32->min_rate, 48'000u);
    EXPECT_GE(stereo_f32->max_rate, 48'000u);
    ASSERT_TRUE(stereo_f32->buffer_frames.has_value());
    EXPECT_LE(stereo_f32->buffer_frames->min, stereo_f32->buffer_frames->max);

    auto format = host_.default_output_format(NULL_PCM);
    ASSERT_TRUE(format.ok());
    EXPECT_EQ(format->channels, 2);
    EXPECT_EQ(format->sample_rate, 48'000u);
    EXPECT_EQ(format->format, SampleFormat::F32);
}

TEST_F(AlsaHostTest, RefusesWhatItCannotOpen) {
    const AudioDevice missing{"veltrane_no_such_pcm"};
    EXPECT_FALSE(host_.supported_output_formats(missing).ok());
    EXPECT_FALSE(host_.default_output_format(missing).ok());
    auto stream = host_.build_output_stream(missing, StreamConfig{}, OutputDataCallback<float>([](std::span<float>) {}),
                                            [](const StreamError&) {});
    EXPECT_FALSE(stream.ok());
    // The device itself opens here; it is the callback's sample type that is refused, and the
    // message has to name that type.
    auto wide = host_.build_output_stream(NULL_PCM, StreamConfig{}, OutputDataCallback<int64_t>([](std::span<int64_t>) {}),
                                          [](const StreamError&) {});
    ASSERT_FALSE(wide.ok());
    EXPECT_EQ(wide.error().message, "ALSA takes no i64 samples");
}

// The null PCM takes every write at once; the stream must still keep to the clock, at most one buffer
// (three periods) ahead of it.
TEST_F(AlsaHostTest, NullOutputIsPacedByTheClock) {
    constexpr uint32_t period = 480;  // 10 ms at 48 kHz
    constexpr size_t callbacks = 20;
    const auto before = std::chrono::steady_clock::now();
    play_counting(NULL_PCM, period, callbacks);
    // The last of 20 callbacks starts after 19 periods of audio, and the buffer lets the stream
    // run 3 periods early, which leaves at least 16 periods or 160 ms. Only a lower bound is
    // checked, so a slow machine cannot fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - before, (callbacks - 1 - 3) * 10ms);
}

TEST_F(AlsaHostTest, NullInputDeliversPeriodsOnItsOwnThread) {
    std::atomic<size_t> samples{0};
    std::atomic<bool> on_test_thread{false};
    const auto test_thread = std::this_thread::get_id();
    auto stream = host_.build_input_stream(NULL_PCM, StreamConfig{2, 48'000, 256},
                                           InputDataCallback<int16_t>([&](std::span<const int16_t> s) {
                                               // The size counts interleaved samples, so the wait
                                               // below for 4 * 256 * 2 = 2048 of them stands for
                                               // four stereo periods.
                                               samples += s.size();
                                               if (std::this_thread::get_id() == test_thread) on_test_thread = true;
                                           }),
                                           [](const StreamError&) {});
    ASSERT_TRUE(stream.ok()) << stream.error().message;
    ASSERT_TRUE((*stream)->start().ok());
    while (samples.load() < 4 * 256 * 2) std::this_thread::sleep_for(1ms);
    stream->reset();
    EXPECT_FALSE(on_test_thread.load());
}

// A `file` PCM over `null` keeps the raw samples the stream wrote: they must be what the callback made.
TEST_F(AlsaHostTest, RawSamplesReachTheDevice) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("veltrane_alsa_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto raw = dir / "out.raw";
    const auto conf = dir / "test.conf";
    std::ofstream(conf) << "pcm.veltrane_test_file {\n  type file\n  slave.pcm \"null\"\n  file \""
                        << raw.string() << "\"\n  format \"raw\"\n}\n";
    // The standard configuration stays first in the list because the test's PCM uses null as its
    // slave, which is defined there. The variable must be set before the device is opened by name.
    setenv("ALSA_CONFIG_PATH", ("/usr/share/alsa/alsa.conf:" + conf.string()).c_str(), 1);

    const std::vector<int16_t> written = play_counting(AudioDevice{"veltrane_test_file"}, 256, 12);
    unsetenv("ALSA_CONFIG_PATH");

    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(written.empty());
    // The file and the vector can differ in length: the vector stops at 12 periods, while the file
    // depends on what the stream had handed over when it was dropped. Only the common prefix is
    // compared, and it must cover at least 4 of the 12 periods, or 2048 samples.
    const size_t count = std::min(bytes.size() / sizeof(int16_t), written.size());
    ASSERT_GE(count, 4u * 256 * 2) << "the file holds at least the first periods";
    std::vector<int16_t> stored(count);
    std::memcpy(stored.data(), bytes.data(), count * sizeof(int16_t));
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), written.begin()));
}

}  // namespace
}  // namespace veltrane
