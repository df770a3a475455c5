/*
 * Starts output workers on a simulated audio host and checks what they play, how they fail and
 * what they leave behind. The fixture builds a host from device descriptions, spawns a worker on
 * it with a render link and a track, then pumps the stream by hand and compares the recording with
 * an offline render of the same track. Faults in the host configuration, or a hook at stream
 * build, bring about the failures. The last tests take the start-up wait, the buffer size choice
 * and the status byte on their own, without a host.
 */
#include "engine/devices/output_worker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "base/test_support/allocation_counter.h"
#include "engine/devices/output_device_choice.h"
#include "engine/devices/tests/hooked_host.h"
#include "engine/devices/tests/session_fixture.h"
#include "platform/audio/null_host.h"
#include "platform/threads/named_thread.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
using namespace session_testing;

NullDeviceSpec stereo_device(std::string name, uint32_t rate = 48'000) {
    NullDeviceSpec spec;
    spec.name = std::move(name);
    spec.default_output_format = StreamFormat{2, rate, SampleFormat::F32, std::nullopt};
    spec.output_formats = {SupportedFormat{2, 8'000, 192'000, SampleFormat::F32, std::nullopt}};
    return spec;
}

NullHostConfig config_of(std::vector<NullDeviceSpec> devices) {
    NullHostConfig config;
    config.devices = std::move(devices);
    return config;
}

class OutputWorkerTest : public ::testing::Test {
protected:
    // Call this before spawn: the worker gets its host from settings_, while the tests inspect
    // host_, so both have to change together.
    void make_host(NullHostConfig config) {
        host_ = std::make_shared<NullHost>(std::move(config));
        settings_.host = host_;
    }

    OutputStreamRequest request(SharedTrack track) {
        auto [writer, reader] = create_render_link(audible_settings(), 0.0f);
        // The fixture keeps the writing end alive while the worker holds the reader; the next
        // request replaces it.
        writer_ = std::make_unique<RenderLinkWriter>(std::move(writer));
        return OutputStreamRequest{std::move(reader), std::nullopt, create_analysis_taps(), std::move(track)};
    }

    Result<OutputWorkerHandle, OutputStartFailure> spawn(std::optional<std::string> name, uint32_t frames = 256,
                                                         SharedTrack track = make_session_track(48'000)) {
        std::optional<uint32_t> rate;
        // Read before the track is moved into the request. Without a track no rate is asked for,
        // and the device's default applies.
        if (track) rate = track->rate();
        return spawn_output_worker(settings_, name, rate, frames, request(std::move(track)));
    }

    // Not fatal on an outcome that succeeded: it records the failure and returns an empty text, so
    // callers must check ok() themselves before they use error().
    std::string failure_text(const Result<OutputWorkerHandle, OutputStartFailure>& outcome) {
        EXPECT_FALSE(outcome.ok());
        if (outcome.ok()) return {};
        const auto* error = std::get_if<AudioStartError>(&outcome.error().error);
        return error ? audio_start_error_text(*error) : "engine code";
    }

    std::shared_ptr<NullHost> host_ = std::make_shared<NullHost>();
    // Initialised from host_, so it has to stay declared after it.
    OutputWorkerSettings settings_{host_};
    std::unique_ptr<RenderLinkWriter> writer_;
};

TEST_F(OutputWorkerTest, PlaysTheTrackAsTheOfflineHarnessRendersIt) {
    make_host(config_of({stereo_device("Desk")}));
    auto handle = spawn(std::string("Desk"));
    ASSERT_TRUE(handle.ok()) << failure_text(handle);
    EXPECT_EQ(handle->info, (StreamInfo{"Desk", 48'000, 256, 2}));

    auto stream = host_->last_output_stream();
    ASSERT_TRUE(stream->started());
    EXPECT_EQ(stream->requested_buffer_frames(), 256u);
    // 40 callbacks of 256 frames, 10,240 in all, expected to match the offline render sample for
    // sample.
    EXPECT_EQ(stream->pump(40), 40u);
    EXPECT_EQ(stream->recorded<float>(),
              harness_render<float>(make_session_track(48'000), audible_settings(), 48'000, 2, 256, 40));

    close_output_worker(*handle);
    EXPECT_TRUE(stream->dropped());
    EXPECT_EQ(host_->live_streams(), 0u);
}

TEST_F(OutputWorkerTest, ClosingFreesTheRendererAndItsTrackShareBeforeItReturns) {
    make_host(config_of({stereo_device("Desk")}));
    const SharedTrack track = make_session_track(48'000);
    auto handle = spawn(std::string("Desk"), 256, track);
    ASSERT_TRUE(handle.ok());
    EXPECT_GT(track.use_count(), 1);
    host_->last_output_stream()->pump(2);
    close_output_worker(*handle);
    // Only the local share is left as soon as the close returns, so the worker's share is already
    // gone and not merely due to go.
    EXPECT_EQ(track.use_count(), 1);
}

TEST_F(OutputWorkerTest, TheCallbackAllocatesNothing) {
    make_host(config_of({stereo_device("Desk")}));
    auto handle = spawn(std::string("Desk"));
    ASSERT_TRUE(handle.ok());
    auto stream = host_->last_output_stream();
    stream->pump(2);  // the first call promotes the thread
    // Counting starts after the warm-up and is read before the close, which frees the renderer.
    test_support::AllocationCounter counter;
    stream->pump(20);
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(counter.frees(), 0u);
    close_output_worker(*handle);
}

TEST_F(OutputWorkerTest, PlaysATrackAtItsOwnRateWhenTheDeviceTakesIt) {
    // The device runs 48 kHz by default but also offers 44.1 kHz in the same shape.
    NullDeviceSpec spec = stereo_device("Desk");
    // The first entry covers 44.1 kHz, but with six I16 channels; the worker must pass it over for
    // the one that matches the default's two F32 channels.
    spec.output_formats = {SupportedFormat{6, 44'100, 44'100, SampleFormat::I16, std::nullopt},
                           SupportedFormat{2, 44'100, 48'000, SampleFormat::F32, std::nullopt}};
    make_host(config_of({spec}));
    auto handle = spawn(std::string("Desk"), 256, make_session_track(44'100));
    ASSERT_TRUE(handle.ok()) << failure_text(handle);
    EXPECT_EQ(handle->info.sample_rate, 44'100u);
    auto stream = host_->last_output_stream();
    EXPECT_EQ(stream->sample_rate(), 44'100u);
    EXPECT_EQ(stream->channels(), 2);
    stream->pump(8);
    // Unconverted: the same as rendering the 44.1 kHz track itself.
    EXPECT_EQ(stream->recorded<float>(),
              harness_render<float>(make_session_track(44'100), audible_settings(), 44'100, 2, 256, 8));
    close_output_worker(*handle);
}

TEST_F(OutputWorkerTest, ARateOutsideTheEngineRangeFailsWithRate) {
    NullDeviceSpec spec = stereo_device("Wide", 400'000);
    spec.output_formats = {SupportedFormat{2, 400'000, 400'000, SampleFormat::F32, std::nullopt}};
    make_host(config_of({spec}));
    // With no track the worker takes the device's 400 kHz, and the range check has to refuse it
    // before a stream is built.
    auto outcome = spawn(std::nullopt, 256, nullptr);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(std::get<EngineFailure>(outcome.error().error).error, EngineError::Rate);
    EXPECT_EQ(output_start_error_text(outcome.error().error), "the device runs at 400000 Hz, outside 8000 to 384000 Hz");
    EXPECT_EQ(host_->streams_built(), 0u);
}

TEST_F(OutputWorkerTest, FallsBackToTheDefaultBufferAndStillReportsTheAskedSize) {
    NullHostConfig config = config_of({stereo_device("Desk")});
    config.faults.fixed_buffer_refusal = "no such period";
    make_host(config);
    auto handle = spawn(std::string("Desk"), 300);
    ASSERT_TRUE(handle.ok()) << failure_text(handle);
    EXPECT_EQ(handle->info.buffer_frames, 300u);
    auto stream = host_->last_output_stream();
    EXPECT_EQ(stream->requested_buffer_frames(), std::nullopt);
    // Each 512-frame callback is rendered as 300 + 212, and three of them make 1,536 frames.
    EXPECT_EQ(stream->pump(3), 3u);  // the device's 512 frames, rendered through a 300-frame scratch
    EXPECT_EQ(stream->recorded<float>(),
              harness_render<float>(make_session_track(48'000), audible_settings(), 48'000, 2, 300, 3, 512));
    close_output_worker(*handle);
}

TEST_F(OutputWorkerTest, StartUpFailuresCarryTheirTexts) {
    std::vector<NullDeviceSpec> many;
    // Ten devices, two more than the message lists: it stops at Out 7.
    for (int i = 0; i < 10; ++i) many.push_back(stereo_device("Out " + std::to_string(i)));
    NullDeviceSpec unreadable = stereo_device("Odd");
    unreadable.formats_error = "bad hw params";

    struct Case {
        const char* what;
        NullHostConfig config;
        std::optional<std::string> name;
        std::string text;
    };
    NullHostConfig no_default = config_of({stereo_device("Desk")});
    no_default.default_output = std::nullopt;
    NullHostConfig listing = config_of({stereo_device("Desk")});
    listing.faults.listing_error = "no card";
    NullHostConfig refused = config_of({stereo_device("Desk")});
    refused.faults.fixed_buffer_refusal = "period refused";
    // Both refusals are needed: with the first alone the worker would fall back to the default
    // buffer and start.
    refused.faults.default_buffer_refusal = "busy";
    NullHostConfig no_start = config_of({stereo_device("Desk")});
    no_start.faults.start_error = "xrun";
    const std::vector<Case> cases{
        {"unknown name", config_of(many), "Studio",
         "audio device error: output device not found: Studio; available output devices: Out 0, Out 1, Out 2, "
         "Out 3, Out 4, Out 5, Out 6, Out 7"},
        {"no default", no_default, std::nullopt, "audio device error: no default output device available"},
        {"listing", listing, "Desk", "audio device error: could not enumerate output devices: no card"},
        {"format", config_of({unreadable}), "Odd",
         "audio device error: could not read the default output format: bad hw params"},
        {"builds", refused, "Desk",
         "audio stream error: output stream failed with fixed buffer (audio stream error: period refused); "
         "default buffer also failed: audio stream error: busy"},
        {"start", no_start, "Desk", "audio stream error: could not start the output stream: xrun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_host(c.config);
        auto outcome = spawn(c.name);
        EXPECT_EQ(failure_text(outcome), c.text);
        // failure_text does not stop the test, so error() needs its own guard.
        if (!outcome.ok()) {
            EXPECT_EQ(outcome.error().still_running, nullptr);
        }
        // This matters most for the start failure, where a stream was built and has to be dropped
        // again.
        EXPECT_EQ(host_->live_streams(), 0u);
    }
}

TEST_F(OutputWorkerTest, ASlowWorkerTimesOutEndsByItselfAndNeverStartsItsStream) {
    NullHostConfig config = config_of({stereo_device("Desk")});
    // The build takes ten times the budget, so the wait gives up while the worker is still inside
    // it.
    config.faults.build_delay = 200ms;
    auto hooked = std::make_shared<HookedHost>(std::make_shared<NullHost>(config));
    settings_.host = hooked;
    settings_.startup_budget = 20ms;
    auto outcome = spawn(std::string("Desk"));
    EXPECT_EQ(failure_text(outcome), "audio stream start timed out after 20 ms");
    ASSERT_NE(outcome.error().still_running, nullptr);
    OutputWorkerThread& worker = *outcome.error().still_running;
    // The test sends no stop, so the join returns only if the worker ends by itself. The counts
    // below are final after it: one stream built, none started, none alive.
    worker.thread.join();
    EXPECT_TRUE(worker.has_ended());
    EXPECT_EQ(hooked->inner().streams_built(), 1u);
    EXPECT_EQ(hooked->starts(), 0);
    EXPECT_EQ(hooked->inner().live_streams(), 0u);
}

TEST_F(OutputWorkerTest, AWorkerThatDiesDuringStartUpIsReportedAsGone) {
    auto hooked = std::make_shared<HookedHost>(std::make_shared<NullHost>(config_of({stereo_device("Desk")})));
    std::string builder;
    hooked->before_output_build = [&builder] {
        // Written on the worker's thread and read after spawn has reported that worker gone;
        // builder is captured by reference and outlives the call.
        builder = current_thread_name();
        throw std::runtime_error("driver crashed");
    };
    settings_.host = hooked;
    // The exception's own text does not reach the caller, who learns only that the worker went
    // away before it was ready.
    EXPECT_EQ(failure_text(spawn(std::string("Desk"))),
              "audio stream error: output worker exited before the stream became ready");
    EXPECT_EQ(builder, "audio-core output worker");
}

TEST(OutputStartup, TheBudgetPausesWhileTheWorkerPrepares) {
    auto [sender, receiver] = make_channel<OutputStartupMessage>(0);
    std::thread worker([sender = std::move(sender)]() mutable {
        // Preparing stops the clock and Prepared starts it again. Without the pair, the 100 ms
        // sleep would use up the 20 ms budget five times over.
        send_startup_message(sender, output_startup::Preparing{});
        std::this_thread::sleep_for(100ms);  // far beyond the budget
        send_startup_message(sender, output_startup::Prepared{});
        send_startup_message(sender, output_startup::Ready{StreamInfo{"Desk", 48'000, 512, 2}});
    });
    StartupOutcome outcome = await_output_startup(receiver, 20ms);
    // Joined ahead of the assertions: a fatal one would return with the thread still joinable, and
    // its destructor would end the program.
    worker.join();
    ASSERT_EQ(outcome.status, Receive::Received);
    EXPECT_EQ(std::get<output_startup::Ready>(*outcome.message).info.device_name, "Desk");
}

TEST(OutputStartup, AWorkerThatEndsWithoutAWordIsReportedAsSuch) {
    auto [sender, receiver] = make_channel<OutputStartupMessage>(0);
    // The sender lives in the thread's closure and is destroyed with it, so the channel is closed
    // before the wait begins. The long budget below shows that Closed is not a timeout.
    std::thread([sender = std::move(sender)] {}).join();
    EXPECT_EQ(await_output_startup(receiver, 5000ms).status, Receive::Closed);
}

TEST(OutputBufferFrames, ClampsToTheWorkerAndDeviceRanges) {
    struct Case {
        uint32_t asked;
        std::optional<BufferSizeRange> range;
        uint32_t frames;
    };
    // A size of 0 gives 512, and the worker's own bounds are 16 and 16,384. {2048, 128} has its
    // bounds reversed and still clamps 64 to 128 and 4096 to 2048; {0, 0} puts no limit on 300,
    // while {0, 100} cuts it to 100.
    const Case cases[] = {
        {0, std::nullopt, 512},          {20'000, std::nullopt, 16'384}, {8, std::nullopt, 16},
        {1024, BufferSizeRange{256, 256}, 256}, {64, BufferSizeRange{2048, 128}, 128}, {4096, BufferSizeRange{2048, 128}, 2048},
        {300, BufferSizeRange{0, 0}, 300},    {300, BufferSizeRange{0, 100}, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(output_buffer_frames(c.asked, c.range), c.frames) << c.asked;
    }
}

TEST(OutputStatusByte, MapsStreamErrorsAndNamesFailures) {
    OutputStatus status;
    record_output_error(status, StreamError{StreamErrorKind::DeviceLost, "gone"});
    EXPECT_EQ(status.byte.load(), 1);
    record_output_error(status, StreamError{StreamErrorKind::Other, "?"});
    EXPECT_EQ(status.byte.load(), 2);
    record_output_error(status, StreamError{StreamErrorKind::NoPlaybackClock, "fast"});
    EXPECT_EQ(status.byte.load(), 3);

    // 0 and 4 carry no message, while 5 and 255 have no meaning of their own and get a general
    // one.
    EXPECT_EQ(output_status_message(0), std::nullopt);
    EXPECT_EQ(output_status_message(4), std::nullopt);
    EXPECT_EQ(output_status_message(1), "audio output device is no longer available");
    EXPECT_EQ(output_status_message(2), "audio output backend reported a stream error");
    EXPECT_EQ(output_status_message(3), "audio output device is consuming samples without a playback clock");
    EXPECT_EQ(output_status_message(5), "audio output stream reported an unknown error");
    EXPECT_EQ(output_status_message(255), "audio output stream reported an unknown error");

    EXPECT_EQ(output_failure_text(OutputStatus{}), std::nullopt) << "healthy";
    // Only the last recorded words, fast, are appended; those of the two earlier errors no longer
    // show.
    EXPECT_EQ(output_failure_text(status), "audio output device is consuming samples without a playback clock: fast")
        << "the host's own words follow the meaning";
}

}  // namespace
}  // namespace veltrane
