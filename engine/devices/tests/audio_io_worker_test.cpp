/*
 * Runs the audio worker on a real thread against a null host and checks the events, wakes,
 * diagnostics and streams that come out. The fixture keeps the near ends of the command and event
 * channels, and start_worker hands the far ends to the thread. A scripted wait takes the place of
 * the clock, and send returns once the worker has handled the command, so a test can then read
 * events without blocking. Generation numbers tie each start to its events. Closing the command
 * sender ends the worker, and the join has to come after that.
 */
#include "engine/devices/audio_io_worker.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/test_support/scoped_variable.h"
#include "engine/devices/tests/hooked_host.h"
#include "engine/devices/tests/scripted_wait.h"
#include "engine/devices/tests/session_fixture.h"
#include "platform/audio/null_host.h"
#include "platform/desktop/realtime_kit.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
using namespace session_testing;

// An i16 sample is scaled by 32768, so 8192 / 32768 is exactly 0.25, the level the live session
// test looks for at the output.
constexpr int16_t kInputLevel = 8192;  // 0.25 once converted

NullDeviceSpec output_device(std::string name) {
    NullDeviceSpec spec;
    spec.name = std::move(name);
    // Tests read recordings as interleaved stereo floats and expect 48,000 Hz in StreamStarted;
    // both follow from this format.
    spec.default_output_format = StreamFormat{2, 48'000, SampleFormat::F32, std::nullopt};
    return spec;
}

// A stereo i16 microphone that captures a steady level in blocks of 256 frames.
NullDeviceSpec microphone(std::string name) {
    NullDeviceSpec spec;
    spec.name = std::move(name);
    spec.output = false;
    spec.input = true;
    spec.input_formats = {SupportedFormat{2, 8'000, 192'000, SampleFormat::I16, std::nullopt}};
    // The pump counts of the live session test rest on this size: one capture callback brings 256
    // frames, so two of them prime the reader.
    spec.default_buffer_frames = 256;
    spec.input_signal.samples = std::vector<int16_t>(48'000 * 2, kInputLevel);
    return spec;
}

// A test may run several workers in turn. Host, script and channels are new with each start, while
// config_, generation_ and the wake counts carry over.
class AudioIoWorkerTest : public ::testing::Test {
protected:
    AudioIoWorkerTest() {
        config_.devices = {output_device("Desk"), microphone("Mic")};
        config_.default_output = 0;
        config_.default_input = 1;
        // Attached before start_worker copies the handle into the thread. The counter is atomic
        // because the worker wakes while the test reads.
        wake_.attach([this] { wakes_.fetch_add(1); });
    }

    // Tests may leave their worker running, and a failed ASSERT returns early. Destroying a
    // std::thread that is still joinable would terminate the program, and the worker uses members
    // of this fixture.
    ~AudioIoWorkerTest() override {
        if (worker_.joinable()) stop_worker();
    }

    // Takes config_, startup_budget_ and analysis_wake_ as they are now, so a test has to set them
    // before this call.
    void start_worker() {
        host_ = std::make_shared<HookedHost>(std::make_shared<NullHost>(config_));
        script_ = std::make_unique<ScriptedWait>();
        // The new script counts commands from zero, so this count restarts with it; a leftover
        // count would make send wait for commands this worker was not given.
        commands_sent_ = 0;
        auto [command_sender, command_receiver] = make_channel<IoCommand>(kIoCommandCapacity);
        auto [event_sender, event_receiver] = make_channel<IoEvent>(kIoEventCapacity);
        commands_.emplace(std::move(command_sender));
        events_.emplace(std::move(event_receiver));
        // The worker waits 60,000 ms while idle and 28 ms while a stream runs; tests read the wait
        // in force through last_timeout.
        IoWorkerSettings settings{host_, 60'000ms, 28ms, startup_budget_, script_->wait(), analysis_wake_};
        // The worker calls this on its own thread while the test may be reading the list, hence
        // the lock. The text is copied because a string_view does not own it.
        settings.diagnostics = [this](std::string_view line) {
            std::lock_guard lock(diagnostics_mutex_);
            diagnostics_.emplace_back(line);
        };
        settings.priority_refusals = &priority_refusals_;
        // The far channel ends move into the thread and from there into the worker, which needs a
        // mutable lambda. Generation cell and wake are passed as copies of the handles.
        worker_ = std::thread([receiver = std::move(command_receiver), sender = std::move(event_sender),
                               generation = generation_, wake = wake_, settings]() mutable {
            run_audio_io_worker(std::move(receiver), std::move(sender), generation, wake, settings);
        });
    }

    // Dropping the sender is what tells the worker to end, so it comes before the join; the other
    // way round the join would wait forever. host_, script_ and events_ stay for checks
    // afterwards.
    void stop_worker() {
        commands_.reset();
        worker_.join();
    }

    NullHost& null_host() { return host_->inner(); }

    // Sends a start for the current generation (or the one given) and waits until the worker handled it.
    void start_session(SharedTrack track, std::optional<uint64_t> generation = std::nullopt,
                       const RenderSettings& settings = audible_settings(), uint32_t route_frames = 256) {
        // The reader travels with the request to the worker. The writer stays here, so that a test
        // can pause and resume the transport of the running session.
        auto [writer, reader] = create_render_link(settings, 0.0f);
        writer_ = std::make_unique<RenderLinkWriter>(std::move(writer));
        auto request = std::make_unique<PlaybackRequest>(PlaybackRequest{
            Route{std::nullopt, std::nullopt, route_frames}, std::move(reader), create_analysis_taps(),
            generation.value_or(generation_->load()), std::move(track)});
        send(IoCommand::start_playback(std::move(request)));
    }

    // ASSERT_TRUE leaves only this function, and it does so before the wait, which would otherwise
    // hang on a command that was not delivered. The counter goes up first: the second command
    // waits for a count of 2.
    void send(IoCommand command) {
        ASSERT_TRUE(commands_->send(std::move(command)));
        script_->await_commands(++commands_sent_);
    }

    // Does not block, so an empty result means no event only after send or a tick has returned.
    std::optional<IoEvent> next_event() { return events_->try_receive(); }

    // The stderr lines written so far, and none after that.
    std::vector<std::string> take_diagnostics() {
        std::lock_guard lock(diagnostics_mutex_);
        // The exchange leaves an empty list behind, so each call gives just the lines written
        // since the one before.
        return std::exchange(diagnostics_, {});
    }

    // Takes one event off the queue. A missing event or one of another kind fails the test without
    // stopping it and gives a default Kind, so the caller's further checks still have a value to
    // read.
    template <typename Kind>
    Kind expect_event(uint64_t generation) {
        std::optional<IoEvent> event = next_event();
        EXPECT_TRUE(event.has_value());
        if (!event) return Kind{};
        EXPECT_EQ(event->generation, generation);
        const Kind* content = std::get_if<Kind>(&event->content);
        EXPECT_NE(content, nullptr) << "the event is of kind " << event->content.index();
        return content ? *content : Kind{};
    }

    NullHostConfig config_;
    std::chrono::milliseconds startup_budget_ = 5000ms;
    std::shared_ptr<HookedHost> host_;
    std::unique_ptr<ScriptedWait> script_;
    // Starts at 1, which is why tests that leave it alone expect their events with generation 1.
    GenerationCell generation_ = std::make_shared<std::atomic<uint64_t>>(1);
    WakeHandle wake_;
    std::atomic<int> wakes_{0};
    std::optional<WakeHandle> analysis_wake_;
    std::atomic<int> analysis_wakes_{0};
    std::optional<Sender<IoCommand>> commands_;
    std::optional<Receiver<IoEvent>> events_;
    std::unique_ptr<RenderLinkWriter> writer_;
    uint64_t commands_sent_ = 0;
    std::mutex diagnostics_mutex_;
    std::vector<std::string> diagnostics_;
    PriorityRefusal priority_refusals_;
    std::thread worker_;
};

// The window draws frames that only show new analysis less often than those an event asks for, so the
// playing transport's ticks go to a wake of their own when the application gives one.
TEST_F(AudioIoWorkerTest, PlayingTicksWakeTheAnalysisHandleAndEventsTheWorkersOwn) {
    // The handle must exist before start_worker, which copies the optional into the worker's
    // settings.
    analysis_wake_.emplace();
    analysis_wake_->attach([this] { analysis_wakes_.fetch_add(1); });
    start_worker();
    start_session(make_session_track(48'000));
    (void)expect_event<io_event::StreamStarted>(1);
    EXPECT_EQ(wakes_.load(), 1);
    EXPECT_EQ(analysis_wakes_.load(), 0);

    script_->ticks(3);
    writer_->transport().playing.store(0);  // pause
    script_->ticks(3);
    EXPECT_EQ(analysis_wakes_.load(), 4) << "three ticks while playing and one after the pause";
    EXPECT_EQ(wakes_.load(), 1);

    generation_->fetch_add(1);
    send(IoCommand::stop_playback());
    stop_worker();
}

TEST_F(AudioIoWorkerTest, ATrackSessionPlaysWakesWhilePlayingAndStopClosesTheRoute) {
    start_worker();
    script_->tick();  // idle: nothing happens
    EXPECT_EQ(script_->last_timeout(), 60'000ms);
    EXPECT_EQ(wakes_.load(), 0);

    // start_session takes the generation from this cell, so the request and its StreamStarted both
    // carry 2.
    generation_->store(2);
    start_session(make_session_track(48'000));
    EXPECT_EQ(expect_event<io_event::StreamStarted>(2).sample_rate, 48'000u);
    EXPECT_EQ(wakes_.load(), 1);
    EXPECT_EQ(script_->last_timeout(), 28ms);

    auto stream = null_host().last_output_stream();
    ASSERT_EQ(stream->pump(30), 30u);
    // Thirty callbacks of 256 frames make 7,680 frames, and each sample must equal what the
    // renderer gives by itself for the same track and settings.
    EXPECT_EQ(stream->recorded<float>(),
              harness_render<float>(make_session_track(48'000), audible_settings(), 48'000, 2, 256, 30));

    // StreamStarted had a wake of its own, so the count restarts here: 3 while playing, 1 after
    // the pause and 1 after playing resumes make 5.
    wakes_.store(0);
    script_->ticks(3);
    EXPECT_EQ(wakes_.load(), 3);
    writer_->transport().playing.store(0);  // pause
    script_->ticks(3);
    EXPECT_EQ(wakes_.load(), 4) << "exactly one more wake after the pause";
    writer_->transport().playing.store(1);
    script_->tick();
    EXPECT_EQ(wakes_.load(), 5);
    EXPECT_FALSE(next_event().has_value());

    // A stop moves the generation on before the command goes out, so a start that is still waiting
    // or opening is out of date at once.
    generation_->fetch_add(1);
    send(IoCommand::stop_playback());
    EXPECT_TRUE(stream->dropped());
    EXPECT_EQ(null_host().live_streams(), 0u);
    EXPECT_FALSE(next_event().has_value());
    EXPECT_EQ(script_->last_timeout(), 60'000ms);
}

// Underruns go to stderr from the worker, never the audio thread: the first at the next tick, then at most
// one line a second (36 ticks of 28 ms) with the count since the line before. The stream plays on.
TEST_F(AudioIoWorkerTest, UnderrunsAreCountedAndToldAtMostOnceASecond) {
    start_worker();
    start_session(make_session_track(48'000));
    (void)expect_event<io_event::StreamStarted>(1);
    auto stream = null_host().last_output_stream();
    // A raised error is delivered with the next callback, so each underrun gets a pump of its own.
    const auto underruns = [&](int count) {
        for (int i = 0; i < count; ++i) {
            stream->raise_error(StreamErrorKind::Underrun);
            ASSERT_EQ(stream->pump(1), 1u);
        }
    };

    script_->tick();
    EXPECT_TRUE(take_diagnostics().empty());
    underruns(3);
    script_->tick();
    EXPECT_EQ(take_diagnostics(), std::vector<std::string>{"audio output underrun: 3 in the last second"});
    underruns(2);
    // 35 ticks of 28 ms are 980 ms, just short of a second. The tick after them reaches 1,008 ms
    // and lets the held count of 2 out.
    script_->ticks(35);
    EXPECT_TRUE(take_diagnostics().empty()) << "less than a second after the last line";
    script_->tick();
    EXPECT_EQ(take_diagnostics(), std::vector<std::string>{"audio output underrun: 2 in the last second"});
    // Longer than the 36 ticks between two lines, so a line with a count of zero would show up
    // here.
    script_->ticks(40);
    EXPECT_TRUE(take_diagnostics().empty()) << "nothing while no underrun happens";
    EXPECT_FALSE(next_event().has_value()) << "an underrun fails nothing";
    EXPECT_EQ(stream->pump(1), 1u);
}

// The program's promoter on an ordinary account of a desktop without RealtimeKit: the first callback is
// refused twice and plays on at normal priority; the worker tells why once, however many streams follow.
PriorityRefusal* unprivileged_refusals = nullptr;
// Takes the place of the direct request for priority; EPERM is what the diagnostic words as \"not
// permitted\".
int refuse_like_an_ordinary_account() { return EPERM; }
// A promoter receives just two numbers, so the fixture's refusal record has to reach it through
// the global pointer.
bool promote_like_an_ordinary_account(uint32_t, uint32_t) {
    return promote_audio_thread_with(refuse_like_an_ordinary_account, *unprivileged_refusals);
}

TEST_F(AudioIoWorkerTest, AudioWithoutRealTimePriorityPlaysOnAndIsToldOnceByTheWorker) {
    // Points the D-Bus client at a socket that does not exist, so the result is the same on a
    // machine where RealtimeKit runs.
    test::ScopedVariable no_system_bus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/veltrane-system-bus");
    unprivileged_refusals = &priority_refusals_;
    // The promoter is set for the whole process, so the former one is kept and put back at the end
    // for the tests that follow.
    const AudioThreadPromoter previous = set_audio_thread_promoter(promote_like_an_ordinary_account);
    start_worker();
    for (uint64_t session = 1; session <= 2; ++session) {
        generation_->store(session);
        start_session(make_session_track(48'000));
        (void)expect_event<io_event::StreamStarted>(session);
        // The callbacks run on a thread of their own, so the priority request concerns neither the
        // test's thread nor the worker's. The join before the ticks makes sure the refusal is on
        // record when the worker looks.
        std::thread audio([stream = null_host().last_output_stream()] { EXPECT_EQ(stream->pump(4), 4u); });
        audio.join();
        script_->ticks(2);
    }
    set_audio_thread_promoter(previous);
    EXPECT_EQ(take_diagnostics(),
              std::vector<std::string>{"audio runs without real-time priority: not permitted and no RealtimeKit service"});
}

TEST_F(AudioIoWorkerTest, TheRouteBufferSizeIsClampedTo64Through4096) {
    for (const auto& [asked, opened] : {std::pair{8u, 64u}, std::pair{10'000u, 4096u}, std::pair{300u, 300u}}) {
        // Each size gets a new worker and host. The generation is not touched between rounds, so
        // each round expects 1 again.
        start_worker();
        start_session(make_session_track(48'000), std::nullopt, audible_settings(), asked);
        expect_event<io_event::StreamStarted>(1);
        EXPECT_EQ(null_host().last_output_stream()->requested_buffer_frames(), opened);
        stop_worker();
    }
}

TEST_F(AudioIoWorkerTest, AStaleStartOpensNothingAndSaysNothing) {
    start_worker();
    generation_->store(3);
    // The request says 2 while the cell already holds 3. The worker has to compare the two before
    // it opens anything, so not even a closed stream may be counted.
    start_session(make_session_track(48'000), 2);
    EXPECT_EQ(null_host().streams_built(), 0u);
    EXPECT_FALSE(next_event().has_value());
    EXPECT_EQ(wakes_.load(), 0);
}

TEST_F(AudioIoWorkerTest, AnOpenThatRacesAStopIsClosedAtOnceWithoutAnEvent) {
    start_worker();
    // The hook belongs to the host that start_worker made, so it is set after that call and before
    // the start. It moves the generation from 1 to 2 after the request was accepted, so the worker
    // has to compare again once the stream is built.
    host_->before_output_build = [this] { generation_->fetch_add(1); };  // the user pressed stop meanwhile
    start_session(make_session_track(48'000));
    EXPECT_EQ(null_host().streams_built(), 1u);
    EXPECT_EQ(null_host().live_streams(), 0u);
    EXPECT_FALSE(next_event().has_value());
}

TEST_F(AudioIoWorkerTest, AStartThatFailsReportsItsCodeOnce) {
    // Has to come before start_worker, which hands config_ to the null host.
    config_.faults.start_error = "busy";
    start_worker();
    start_session(make_session_track(48'000));
    const io_event::StreamFailed failed = expect_event<io_event::StreamFailed>(1);
    EXPECT_EQ(failed.code, code_of(EngineError::Device));
    EXPECT_EQ(failed.device, "default output") << "the route names none";
    EXPECT_EQ(failed.cause, "audio stream error: could not start the output stream: busy");
    EXPECT_EQ(wakes_.load(), 1);
    // One more tick shows that the failure is not reported again.
    script_->tick();
    EXPECT_FALSE(next_event().has_value());
}

TEST_F(AudioIoWorkerTest, AFailingOutputFailsTheSessionAtTheNextTick) {
    for (const StreamErrorKind kind : {StreamErrorKind::DeviceLost, StreamErrorKind::Other,
                                       StreamErrorKind::NoPlaybackClock}) {
        SCOPED_TRACE(static_cast<int>(kind));
        start_worker();
        start_session(make_session_track(48'000));
        expect_event<io_event::StreamStarted>(1);
        auto stream = null_host().last_output_stream();
        stream->raise_error(kind);
        stream->pump(1);  // the error is delivered before the next callback
        script_->tick();
        // Once a stream has run, the event names the real device; a start that failed on a route
        // without a name says \"default output\" instead.
        const io_event::StreamFailed failed = expect_event<io_event::StreamFailed>(1);
        EXPECT_EQ(failed.code, code_of(EngineError::Device));
        EXPECT_EQ(failed.device, "Desk") << "the device that ran";
        EXPECT_TRUE(failed.cause.starts_with("audio output ")) << failed.cause;
        EXPECT_NE(failed.cause.find(": the null "), std::string::npos) << "the host's own words: " << failed.cause;
        EXPECT_TRUE(stream->dropped());
        EXPECT_EQ(script_->last_timeout(), 60'000ms);
        stop_worker();
    }
}

TEST_F(AudioIoWorkerTest, AStartThatOutlivesItsBudgetFailsAndItsWorkerIsJoinedLater) {
    // The build takes 100 ms against a budget of 10 ms, so the failure is reported while the host
    // is still busy building.
    config_.faults.build_delay = 100ms;
    startup_budget_ = 10ms;
    start_worker();
    start_session(make_session_track(48'000));
    EXPECT_EQ(expect_event<io_event::StreamFailed>(1).code, code_of(EngineError::Device));
    stop_worker();  // joins the late output worker
    // Checked only after the join, because until then the late build could still be under way. Its
    // stream must be neither started nor left open.
    EXPECT_EQ(host_->starts(), 0);
    EXPECT_EQ(null_host().live_streams(), 0u);
}

TEST_F(AudioIoWorkerTest, ALiveSessionCapturesAtTheOutputRateAndReportsGlitchesOncePerChange) {
    start_worker();
    RenderSettings transparent;
    set_patch_value(transparent.patch, ParamId::LimiterEnabled, 0.0f);
    // A null track makes this a live session, which opens a capture stream beside the output.
    start_session(nullptr, std::nullopt, transparent);
    EXPECT_EQ(expect_event<io_event::StreamStarted>(1).sample_rate, 48'000u);
    auto output = null_host().last_output_stream();
    auto input = null_host().last_input_stream();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->sample_rate(), 48'000u);
    EXPECT_EQ(input->format(), SampleFormat::I16);

    // Priming needs twice the 256-frame latency; then the level fades in and, through a chain that leaves
    // it alone, reaches the output.
    input->pump(2);
    // Each round puts in one block and takes out one, with capture first, so the two primed blocks
    // stay in hand and the output does not run dry.
    for (int i = 0; i < 12; ++i) {
        input->pump(1);
        output->pump(1);
    }
    const std::vector<float> heard = output->recorded<float>();
    EXPECT_EQ(heard.front(), 0.0f);
    // Left and right samples alternate, so the second to last is the left side of the last frame,
    // well after the fade.
    EXPECT_FLOAT_EQ(heard[heard.size() - 2], 0.25f);
    script_->tick();
    EXPECT_FALSE(next_event().has_value());

    // The ring runs dry: the reader counts one underrun.
    output->pump(3);
    script_->tick();
    EXPECT_EQ(expect_event<io_event::CaptureGlitches>(1).count, 1u);
    script_->tick();
    EXPECT_FALSE(next_event().has_value()) << "no event while the count stays";

    // A failing microphone ends the whole session: the code is Input rather than Device, and the
    // healthy output is closed too.
    input->raise_error(StreamErrorKind::Other);
    input->pump(1);
    script_->tick();
    EXPECT_EQ(expect_event<io_event::StreamFailed>(1).code, code_of(EngineError::Input));
    EXPECT_TRUE(output->dropped());
    EXPECT_TRUE(input->dropped());
    EXPECT_EQ(null_host().live_streams(), 0u);
}

TEST_F(AudioIoWorkerTest, ACaptureThatCannotOpenClosesTheOutputAgain) {
    struct Case {
        const char* what;
        std::optional<size_t> default_input;
        std::vector<SupportedFormat> input_formats;
        EngineError code;
    };
    // The output runs at 48,000 Hz, so a microphone fixed at 44,100 Hz is a Rate failure. F64
    // alone counts as Rate too, although its range fits; a missing device is Input.
    const Case cases[] = {
        {"no default input", std::nullopt, {SupportedFormat{2, 8'000, 192'000, SampleFormat::I16, std::nullopt}},
         EngineError::Input},
        {"no format at the output rate", 1, {SupportedFormat{2, 44'100, 44'100, SampleFormat::I16, std::nullopt}},
         EngineError::Rate},
        {"no accepted sample format", 1, {SupportedFormat{2, 8'000, 192'000, SampleFormat::F64, std::nullopt}},
         EngineError::Rate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both fields are written in each round, so no case inherits the fault of the one before.
        config_.default_input = c.default_input;
        config_.devices[1].input_formats = c.input_formats;
        start_worker();
        start_session(nullptr);
        const io_event::StreamFailed failed = expect_event<io_event::StreamFailed>(1);
        EXPECT_EQ(failed.code, code_of(c.code));
        EXPECT_EQ(failed.device, "default input");
        EXPECT_FALSE(failed.cause.empty());
        EXPECT_EQ(null_host().live_streams(), 0u);
        stop_worker();
    }
}

TEST_F(AudioIoWorkerTest, DroppingTheCommandSenderEndsTheWorkerAfterClosingThePlayingRoute) {
    start_worker();
    start_session(make_session_track(48'000));
    expect_event<io_event::StreamStarted>(1);
    auto stream = null_host().last_output_stream();
    // No stop command is sent and the generation stays the same, so closing the sender must be
    // enough to close the route.
    stop_worker();
    EXPECT_TRUE(stream->dropped());
    EXPECT_EQ(null_host().live_streams(), 0u);
}

TEST_F(AudioIoWorkerTest, AWorkerBlockedOnAFullEventQueueEndsWhenTheApplicationLetsGo) {
    start_worker();
    // Each request is answered with one event and nobody reads them, so the event queue is exactly
    // full after the loop.
    for (size_t i = 0; i < kIoEventCapacity; ++i) send(IoCommand::list_devices());
    // Sent past the fixture's send, which would wait for the worker to finish a command that it is
    // blocked on.
    ASSERT_TRUE(commands_->send(IoCommand::list_devices()));  // its answer finds the queue full
    // The receiver must go first: that releases the blocked worker, whereas stop_worker alone
    // would join a thread that cannot move.
    events_.reset();
    stop_worker();
}

TEST_F(AudioIoWorkerTest, ListsDevicesWithGenerationZero) {
    start_worker();
    send(IoCommand::list_devices());
    // A device list belongs to no session, so it carries 0 although the cell holds 1.
    const auto lists = expect_event<io_event::DeviceList>(0);
    EXPECT_EQ(lists.outputs, std::vector<std::string>{"Desk"});
    EXPECT_EQ(lists.inputs, std::vector<std::string>{"Mic"});
    EXPECT_EQ(wakes_.load(), 1);
}

TEST(DeviceLists, DefaultFirstDuplicatesOnceInputsInHostOrder) {
    NullHostConfig config;
    auto device = [](std::optional<std::string> name, bool output, bool input) {
        NullDeviceSpec spec;
        spec.name = std::move(name);
        spec.output = output;
        spec.input = input;
        return spec;
    };
    // Alpha is offered twice for output and twice for input but is listed once in each. The device
    // without a name is in neither list.
    config.devices = {device("Zed", true, false),   device("Alpha", true, true), device("Mid", true, false),
                      device("Alpha", true, false), device(std::nullopt, true, true), device("Line", false, true),
                      device("Alpha", false, true), device("Beta", false, true)};
    config.default_output = 0;
    NullHost host(config);
    EXPECT_EQ(list_output_devices(host), (std::vector<std::string>{"Zed", "Alpha", "Mid"}));
    EXPECT_EQ(list_input_devices(host), (std::vector<std::string>{"Alpha", "Line", "Beta"}));

    // A host that cannot list its devices gives empty lists rather than an error.
    config.faults.listing_error = "no card";
    NullHost broken(config);
    EXPECT_TRUE(list_output_devices(broken).empty());
    EXPECT_TRUE(list_input_devices(broken).empty());
}

}  // namespace
}  // namespace veltrane
