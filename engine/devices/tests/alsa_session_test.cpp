// Playback sessions through the system's ALSA layer. Tests run without a sound card: they play through
// ALSA's `null` PCM, and through a `file` PCM over it that keeps the raw samples written.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "base/test_support/process_threads.h"
#include "engine/devices/audio_io_worker.h"
#include "engine/devices/tests/session_fixture.h"
#include "platform/audio/alsa_host.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
using namespace session_testing;

// The real worker on a real AlsaHost with its real waits.
class AlsaSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A machine without the null PCM skips the test; worker_ is then not started, which
        // TearDown has to allow for.
        if (!AlsaHost().supported_output_formats(AudioDevice{"null"}).ok()) {
            GTEST_SKIP() << "ALSA's null PCM is not available";
        }
        threads_before_ = test_support::process_thread_count();
        auto [command_sender, command_receiver] = make_channel<IoCommand>(kIoCommandCapacity);
        auto [event_sender, event_receiver] = make_channel<IoEvent>(kIoEventCapacity);
        commands_.emplace(std::move(command_sender));
        events_.emplace(std::move(event_receiver));
        IoWorkerSettings settings;
        settings.host = std::make_shared<AlsaHost>();
        worker_ = std::thread([receiver = std::move(command_receiver), sender = std::move(event_sender),
                               generation = generation_, settings]() mutable {
            run_audio_io_worker(std::move(receiver), std::move(sender), generation, WakeHandle(), settings);
        });
    }

    void TearDown() override {
        // Not joinable after a skipped SetUp, or in a test that has joined the worker itself.
        if (!worker_.joinable()) return;
        // The worker is expected to end once its command sender is gone, so the sender has to be
        // dropped before the join.
        commands_.reset();
        worker_.join();
        EXPECT_TRUE(test_support::wait_for_thread_count(threads_before_)) << "every audio thread has ended";
    }

    // Starts a session on `route` and answers the event that came back.
    IoEvent start(const Route& route, SharedTrack track) {
        // The test keeps the writer to drive the transport and read the playhead, and the reader
        // goes to the session.
        auto [writer, reader] = create_render_link(audible_settings(), 0.0f);
        writer_ = std::make_unique<RenderLinkWriter>(std::move(writer));
        commands_->send(IoCommand::start_playback(std::make_unique<PlaybackRequest>(
            PlaybackRequest{route, std::move(reader), create_analysis_taps(), generation_->load(), std::move(track)})));
        std::optional<IoEvent> event;
        EXPECT_EQ(events_->receive_for(10s, event), Receive::Received);
        return event.value_or(IoEvent{});
    }

    void stop() {
        // The generation moves on before the command is sent, so the session's number is already
        // outdated by the time the worker handles the stop.
        generation_->fetch_add(1);
        commands_->send(IoCommand::stop_playback());
    }

    float playhead_seconds(uint32_t track_seconds) const {
        // The playhead is a fraction of the track: 0.25 in a 4 second track is 1 second.
        return writer_->transport().playhead.load() * static_cast<float>(track_seconds);
    }

    GenerationCell generation_ = std::make_shared<std::atomic<uint64_t>>(1);
    std::optional<Sender<IoCommand>> commands_;
    std::optional<Receiver<IoEvent>> events_;
    std::unique_ptr<RenderLinkWriter> writer_;
    std::thread worker_;
    size_t threads_before_ = 0;
};

TEST_F(AlsaSessionTest, ATrackSessionOnNullPlaysInRealTimePausesAndStops) {
    const auto began = std::chrono::steady_clock::now();
    const IoEvent started = start(Route{std::nullopt, std::string("null"), 512}, make_session_track(48'000, 4.0));
    const auto* rate = std::get_if<io_event::StreamStarted>(&started.content);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->sample_rate, 48'000u);

    while (playhead_seconds(4) < 1.0f && std::chrono::steady_clock::now() - began < 10s) std::this_thread::sleep_for(10ms);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_GE(playhead_seconds(4), 1.0f);
    EXPECT_GE(elapsed, 0.9) << "the null PCM is paced, not drained as fast as it takes samples";

    writer_->transport().playing.store(0);
    // The first wait lets a block already under way finish; across the second the playhead must
    // not move at all, hence the exact comparison.
    std::this_thread::sleep_for(150ms);
    const float paused_at = playhead_seconds(4);
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(playhead_seconds(4), paused_at);

    stop();
    // Does not wait: it looks for an event, such as a stream error, that was queued during the
    // session.
    EXPECT_FALSE(events_->try_receive().has_value());
}

TEST_F(AlsaSessionTest, ALiveInputSessionOnNullStartsAndStops) {
    const IoEvent started = start(Route{std::string("null"), std::string("null"), 256}, nullptr);
    ASSERT_TRUE(std::holds_alternative<io_event::StreamStarted>(started.content))
        << "event kind " << started.content.index();
    std::this_thread::sleep_for(100ms);
    stop();
}

// The raw samples a `file` PCM kept are the off-line render in the stream's format.
TEST_F(AlsaSessionTest, TheFileBehindTheDeviceHoldsTheHarnessRender) {
    // The process id keeps test processes running at the same time out of one another's files.
    const auto dir = std::filesystem::temp_directory_path() / ("veltrane_session_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto raw = dir / "out.raw";
    const auto conf = dir / "test.conf";
    // The temporary stream closes at the end of the statement, so the file is complete before ALSA
    // reads it.
    std::ofstream(conf) << "pcm.veltrane_session_file {\n  type file\n  slave.pcm \"null\"\n  file \""
                        << raw.string() << "\"\n  format \"raw\"\n  hint { show on description \"test\" }\n}\n";
    // Has to be set before the session opens its device. The system's configuration stays listed,
    // since a path with the test's file alone would replace it.
    setenv("ALSA_CONFIG_PATH", ("/usr/share/alsa/alsa.conf:" + conf.string()).c_str(), 1);

    const IoEvent started =
        start(Route{std::nullopt, std::string("veltrane_session_file"), 256}, make_session_track(48'000, 1.0));
    // Asserted later, after the worker is joined and the variable unset, so that a failed start
    // cleans these up too.
    const bool ran = std::holds_alternative<io_event::StreamStarted>(started.content);
    if (ran) std::this_thread::sleep_for(300ms);
    stop();
    // Ends the worker, and its stream with it, so that the file is no longer being written when it
    // is read.
    commands_.reset();
    worker_.join();
    unsetenv("ALSA_CONFIG_PATH");
    ASSERT_TRUE(ran) << "event kind " << started.content.index();

    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    // A frame is two floats, 8 bytes, so 8192 bytes hold 1024 frames; a partial frame at the end
    // is dropped.
    const size_t frames = bytes.size() / (2 * sizeof(float));
    ASSERT_GE(frames, 4u * 256) << "the file holds at least the first periods";
    std::vector<float> stored(frames * 2);
    std::memcpy(stored.data(), bytes.data(), stored.size() * sizeof(float));
    // One block more than the whole ones covers a partial block: 1100 frames ask for 1100 / 256 +
    // 1 = 5 blocks, 1280 frames, cut to length below.
    std::vector<float> expected =
        harness_render<float>(make_session_track(48'000, 1.0), audible_settings(), 48'000, 2, 256, frames / 256 + 1);
    expected.resize(stored.size());
    EXPECT_EQ(stored, expected);
}

}  // namespace
}  // namespace veltrane
