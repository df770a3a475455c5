/*
 * Drives the playback controls from the application's side and checks what reaches the audio
 * worker and what comes back. In the fixture tests no thread runs: a control call queues commands
 * that sent() takes out, and say() queues events that poll_io_events then applies to the state. A
 * generation number links the two directions; starting and stopping a session both raise it, so an
 * event from a replaced session can be told apart and dropped. Track sessions and live input share
 * one start function, where a null track means live input. The IoWorkerThread tests run the real
 * worker on a fake host and wait for its answers with a time limit.
 */
#include "app/shell/playback_control.h"
#include "app/shell/studio_state.h"
#include "app/shell/transport_actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/shell/studio_view_build.h"
#include "app/shell/tests/io_worker_double.h"
#include "app/state/in_memory_persisted_memory.h"
#include "app/state/route_persistence.h"
#include "base/test_support/allocation_counter.h"
#include "base/test_support/process_threads.h"
#include "engine/devices/tests/scripted_wait.h"
#include "engine/devices/tests/session_fixture.h"
#include "platform/audio/null_host.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
using namespace session_testing;

// The first list covers each way to be refused: 96 and 300 lie in range but are no powers of two,
// 0 and 32 are too small, 4095 and 4096 too large. All of them fall back to 512 instead of the
// nearest permitted size, so 4096 does not become 2048. The device names pass through unchanged.
TEST(NormalizeRoute, KeepsPowersOfTwoFrom64To2048AndTheNames) {
    for (uint32_t frames : {300u, 4096u, 96u, 0u, 32u, 4095u}) {
        const Route route = normalize_route(Route{"In", "Out", frames});
        EXPECT_EQ(route, (Route{"In", "Out", 512})) << frames;
    }
    for (uint32_t frames : {64u, 128u, 256u, 512u, 1024u, 2048u}) {
        EXPECT_EQ(normalize_route(Route{std::nullopt, "Out", frames}).frames, frames);
    }
}

// The application's side with the worker played by the test.
class PlaybackControlTest : public ::testing::Test {
protected:
    // The body runs after the members below are initialised, so control_ is already bound here. A
    // track is loaded for every test; those that need live input pass nullptr to
    // start_playback_session, and the test without a track clears this one.
    PlaybackControlTest() { control_.track = make_session_track(48'000, 0.1); }

    // Taking the commands empties the queue, so each call returns what was sent since the last
    // one. Tests call it before an action to discard earlier commands, and no command leaves the
    // queue until it is called.
    std::vector<IoCommand> sent() { return worker_.sent(); }
    void say(uint64_t generation, decltype(IoEvent::content) content) { worker_.say(generation, std::move(content)); }

    // Reads through the optional session without checking it, so call it only while a session
    // exists. Call it afresh after a restart too, because a new session brings its own transport
    // and a kept reference would point at the old one.
    TransportState& transport() { return control_.worker.session()->writer.transport(); }

    // The order of these members matters: control_ refers into state_ and worker_ attaches to the
    // worker inside it, so state_ has to be built first and destroyed last.
    StudioState state_{false};
    PlaybackControl& control_ = state_.playback;
    test::IoWorkerDouble worker_{control_.worker};
    RenderSettings settings_ = audible_settings();
};

TEST_F(PlaybackControlTest, PlayPressedTwiceStartsOneSessionAndPausesIt) {
    toggle_playback(state_);
    toggle_playback(state_);
    const std::vector<IoCommand> commands = sent();
    // The second press pauses through the session's transport, which is shared state and needs no
    // command. That is why one StartPlayback is all the queue holds, although playback was started
    // and paused.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, IoCommand::Kind::StartPlayback);
    EXPECT_EQ(commands[0].request->generation, 2u);
    EXPECT_EQ(commands[0].request->track, control_.track);
    EXPECT_EQ(commands[0].request->link.initial, current_render_settings(state_));
    EXPECT_EQ(transport().playing.load(), 0);
    EXPECT_FALSE(control_.playing);
    // No StreamStarted event has been delivered, so the status stays at preparing even though the
    // session exists and is already paused.
    EXPECT_EQ(state_.files.status, kStatusPreparing);
}

// With no track there is nothing to send, so the press is kept as play_after_load. A missing track
// must not reach the start function here, because a null track there would open live input.
TEST_F(PlaybackControlTest, PlayWithoutATrackWaitsForTheFileBeingOpened) {
    control_.track = nullptr;
    toggle_playback(state_);
    EXPECT_TRUE(state_.play_after_load);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(control_.worker.session().has_value());
}

TEST_F(PlaybackControlTest, ARefusedStartShowsTheBusyFailureAndDropsItsRequest) {
    // Nothing takes commands out during this loop, so exactly kIoCommandCapacity sends succeed and
    // the next one, the start, finds the queue full.
    for (size_t i = 0; i < kIoCommandCapacity; ++i) {
        ASSERT_EQ(send_io_command(control_.worker, IoCommand::list_devices()), kSuccessCode);
    }
    state_.audition.arm_mix_assist();
    toggle_playback(state_);
    EXPECT_FALSE(control_.worker.session().has_value());
    EXPECT_FALSE(control_.playing);
    EXPECT_FALSE(state_.audition.mix_assist_armed());
    EXPECT_EQ(state_.files.failure, kStatusBusy);
    // The request held its own share of the track. A count of 1 leaves control_ as the sole owner,
    // so neither a session nor a queued command still keeps the audio alive.
    EXPECT_EQ(control_.track.use_count(), 1) << "the refused request let go of the track";
}

TEST_F(PlaybackControlTest, StopRewindsToTheSelectionStart) {
    toggle_playback(state_);
    // The position of 0.4 lies inside the selection and differs from its start, so ending at 0.25
    // shows a real rewind. The same value has to arrive twice: as a seek request for the renderer
    // and as the position the window shows.
    state_.selection = Passage{0.25f, 0.5f, -14.0f};
    control_.position = 0.4f;
    state_.play_after_load = true;
    state_.audition.arm_mix_assist();
    stop_transport(state_);
    EXPECT_EQ(transport().playing.load(), 0);
    EXPECT_EQ(transport().take_seek_request(), 0.25f);
    EXPECT_EQ(control_.position, 0.25f);
    EXPECT_FALSE(state_.play_after_load);
    EXPECT_FALSE(state_.audition.mix_assist_armed());
    EXPECT_EQ(state_.files.status, kStatusReady);

    // Without a selection the rewind goes to 0.0. The session is still there after the first stop,
    // since stopping a track only pauses and seeks it.
    state_.selection.reset();
    stop_transport(state_);
    EXPECT_EQ(transport().take_seek_request(), 0.0f);
    EXPECT_EQ(control_.position, 0.0f);
}

TEST_F(PlaybackControlTest, StopAndPlayEndLiveInputAndResetTheLiveState) {
    // Both actions must do the same to live input: end the session outright, unlike a track, which
    // is paused and keeps its session. For play this means the press ends live input and does not
    // go on to start the loaded track.
    for (auto action : {stop_transport, toggle_playback}) {
        ASSERT_EQ(start_playback_session(control_.worker, control_.route, nullptr, settings_, control_.taps, 0.0f),
                  kSuccessCode);
        // Holding a share of the old taps keeps their memory in use, so the new taps cannot land
        // at the same address and the comparison below stays reliable.
        const std::shared_ptr<AnalysisTaps> old_taps = control_.taps;
        control_.capture_glitches = 4;
        state_.live = true;
        const uint64_t generation = control_.worker.generation();
        action(state_);
        EXPECT_FALSE(control_.worker.session().has_value());
        // One step up means one stop and no start after it; a stop followed by a start would have
        // raised the generation by two.
        EXPECT_EQ(control_.worker.generation(), generation + 1);
        EXPECT_EQ(sent().back().kind, IoCommand::Kind::StopPlayback);
        EXPECT_FALSE(state_.live);
        EXPECT_EQ(control_.capture_glitches, 0u);
        EXPECT_NE(control_.taps, old_taps) << "fresh taps";
        EXPECT_EQ(state_.files.status, kStatusReady);
    }
}

TEST_F(PlaybackControlTest, ASeekClampsPublishesAndIgnoresNonFiniteValues) {
    toggle_playback(state_);
    // Repeat is switched on after the session took its settings, so the published settings are out
    // of date until a seek publishes them again. The comparison after the loop depends on this.
    state_.repeat = true;
    struct Case {
        float asked;
        float stored;
    };
    // Positions are fractions of the track, limited to 0 to 1: 1.7 becomes 1.0 and -0.2 becomes
    // 0.0. Taking the request also clears it, so each round sees its own seek and not the previous
    // one.
    for (const Case& c : {Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.5f, 0.5f}}) {
        seek_to(state_, c.asked);
        EXPECT_EQ(transport().take_seek_request(), c.stored) << c.asked;
        EXPECT_EQ(control_.position, c.stored) << c.asked;
    }
    EXPECT_EQ(control_.worker.session()->writer.published(), current_render_settings(state_));
    // A clamp alone would turn infinity into 1.0, and NaN compares false with every bound, so such
    // values have to be rejected before it. The position stays at 0.5 from the last good seek and
    // no request is left for the renderer.
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        seek_to(state_, bad);
        EXPECT_EQ(control_.position, 0.5f);
        EXPECT_EQ(transport().take_seek_request(), std::nullopt);
    }
}

// A default state has no running worker, so play finds nobody to start a session and leaves the
// status at ready. Seek and stop still move the shown position, to 0.6 and then to the selection
// start at 0.25, and polling without a session is allowed.
TEST(TransportWithoutWorker, ChangesOnlyTheApplicationsFields) {
    StudioState state(false);
    state.playback.track = make_session_track(48'000, 0.1);
    state.selection = Passage{0.25f, 0.5f, -14.0f};
    toggle_playback(state);
    EXPECT_FALSE(state.playback.playing);
    EXPECT_EQ(state.files.status, kStatusReady);
    seek_to(state, 0.6f);
    EXPECT_EQ(state.playback.position, 0.6f);
    stop_transport(state);
    EXPECT_EQ(state.playback.position, 0.25f);
    poll_io_events(state);
    EXPECT_FALSE(state.playback.worker.session().has_value());
}

TEST(CurrentRenderSettings, FollowTheSelectionModesAndTheBlendedScenes) {
    StudioState state(false);
    state.selection = Passage{0.1f, 0.3f, -12.0f};
    state.compare = 1;
    state.listen_mode = 2;
    state.repeat = true;
    Program program = state.audition.main().current();
    // Only scene 1 gets the bass change, and the morph of 0.5 mixes it in. The settings must
    // therefore carry the blended patch, which the last check tells apart from scene 0 taken as it
    // is.
    set_patch_value(program.scenes[1].patch, ParamId::Bass, 6.0f);
    program.morph = 0.5f;
    ASSERT_TRUE(apply_program_edit(state.audition.main(), program));
    const RenderSettings settings = current_render_settings(state);
    EXPECT_EQ(settings.selection, state.selection);
    EXPECT_EQ(settings.compare, 1);
    EXPECT_EQ(settings.listen_mode, ListenMode::Side);
    EXPECT_EQ(settings.repeat, 1);
    EXPECT_EQ(settings.patch, effective_patch(program));
    EXPECT_NE(settings.patch, program.scenes[0].patch);
}

TEST_F(PlaybackControlTest, EachFramePublishesOnlyChangesAndCopiesTheTransport) {
    toggle_playback(state_);
    // Changing a field of the state publishes nothing by itself; the next poll compares and
    // publishes. The same poll copies playing and the playhead from the transport to the fields
    // the window reads.
    state_.compare = 1;
    transport().playhead.store(0.4f);
    poll_io_events(state_);
    EXPECT_EQ(control_.worker.session()->writer.published(), current_render_settings(state_));
    EXPECT_TRUE(control_.playing);
    EXPECT_EQ(control_.position, 0.4f);
    EXPECT_EQ(control_.live_view.analysis_mode, 0);
    {
        // The poll just before has already published compare = 1, so this one finds nothing new.
        // The counter covers just this scope, and zero allocations show that an idle frame makes
        // no new settings object.
        test_support::AllocationCounter counter;
        poll_io_events(state_);
        EXPECT_EQ(counter.allocations(), 0u) << "unchanged settings publish nothing";
    }

    // The null track replaces the playing session with live input. The playhead of 0.1 must not
    // overwrite the position of 0.7, and the analysis mode changes from 0 to 1.
    start_playback_session(control_.worker, control_.route, nullptr, settings_, control_.taps, 0.0f);
    control_.position = 0.7f;
    transport().playhead.store(0.1f);
    poll_io_events(state_);
    EXPECT_EQ(control_.position, 0.7f) << "live input has no playhead";
    EXPECT_EQ(control_.live_view.analysis_mode, 1);
}

// Generation 2 is gone once the stop and the new start have raised the counter to 4. Its failure
// is queued ahead of the valid start, so if it were applied it would end the current session and
// leave a failure text.
TEST_F(PlaybackControlTest, EventsSetTheTextsAndStaleOnesAreDropped) {
    toggle_playback(state_);  // generation 2
    toggle_playback(state_);
    stop_playback(control_.worker);  // 3
    start_playback_session(control_.worker, control_.route, control_.track, settings_, control_.taps, 0.0f);  // 4
    control_.capture_glitches = 9;
    say(2, io_event::StreamFailed{code_of(EngineError::Device), "Desk", "gone"});  // of a replaced session
    say(4, io_event::StreamStarted{44'100});
    poll_io_events(state_);
    EXPECT_TRUE(control_.worker.session().has_value());
    EXPECT_EQ(control_.device_rate, 44'100u);
    EXPECT_EQ(state_.files.status, kStatusReady);
    EXPECT_TRUE(state_.files.failure.empty());
    // A stream start sets the glitch count back to zero, so the 9 left from before is not shown
    // for the new stream. Later glitch events set the count again.
    EXPECT_EQ(control_.capture_glitches, 0u);

    say(4, io_event::CaptureGlitches{3});
    poll_io_events(state_);
    EXPECT_EQ(control_.capture_glitches, 3u);

    struct Case {
        uint64_t generation;
        EngineError error;
        std::string_view failure;
    };
    // The first failure carries the current generation and ends the session. The second carries 0,
    // which belongs to no session, and is still shown although no session is left by then;
    // dropping it as stale would hide the refusal from the user.
    for (const Case& c : {Case{4, EngineError::Device, kStatusDeviceUnavailable}, Case{0, EngineError::Busy, kStatusBusy}}) {
        // These fields are set again in each round, because the previous failure cleared them and
        // the checks below would otherwise pass without the event doing anything.
        state_.play_after_load = true;
        state_.audition.arm_mix_assist();
        state_.files.status = kStatusPreparing;
        say(c.generation, io_event::StreamFailed{code_of(c.error), "Desk", "audio output device is no longer available"});
        poll_io_events(state_);
        EXPECT_FALSE(control_.worker.session().has_value());
        EXPECT_EQ(state_.files.failure, c.failure);
        EXPECT_EQ(state_.files.failure_details, "Device: Desk\nCause: audio output device is no longer available");
        EXPECT_EQ(state_.files.status, kStatusReady);
        EXPECT_FALSE(state_.play_after_load);
        EXPECT_FALSE(state_.audition.mix_assist_armed());
        EXPECT_FALSE(control_.playing);
    }
}

TEST_F(PlaybackControlTest, TheDeviceLineShowsRateAndLatencyOnlyWhileAStreamRuns) {
    // Builds the whole view on each call, so every check sees the state as it is at that moment.
    const auto device_line = [&] { return build_studio_view(state_, ui_kit::language::English, std::nullopt).device_line; };
    // The time fits 384 frames at either rate: 384 / 48000 is 8.0 ms, and 384 / 44100 is about 8.7
    // ms further down.
    const std::string running = "48.0 kHz    \u00B7    8.0 ms";
    // The rate alone must not bring up the line. It is kept after a stream ends, so the view also
    // has to know whether a stream is running.
    control_.device_rate = 48'000;
    EXPECT_EQ(device_line(), "") << "no device has opened yet (a machine without one)";
    toggle_playback(state_);  // generation 2
    EXPECT_EQ(device_line(), "") << "asked for, not yet open";
    say(2, io_event::StreamStarted{48'000});
    poll_io_events(state_);
    EXPECT_EQ(device_line(), running);
    toggle_playback(state_);  // pause: the stream goes on, playing silence
    stop_transport(state_);
    EXPECT_EQ(device_line(), running);

    say(2, io_event::StreamFailed{code_of(EngineError::Device), "Desk", "gone"});
    poll_io_events(state_);
    EXPECT_EQ(state_.files.failure, kStatusDeviceUnavailable);
    EXPECT_EQ(device_line(), "") << "the device went away";

    // The failure ended the session without raising the generation, so this start is number 3 and
    // its events must carry 3 to be accepted.
    toggle_playback(state_);  // 3
    say(3, io_event::StreamStarted{44'100});
    poll_io_events(state_);
    EXPECT_EQ(device_line(), "44.1 kHz    \u00B7    8.7 ms");
    stop_playback(control_.worker);  // 4
    EXPECT_EQ(device_line(), "") << "the stream was closed";
    start_playback_session(control_.worker, control_.route, control_.track, settings_, control_.taps, 0.0f);  // 5
    say(5, io_event::StreamFailed{code_of(EngineError::Busy), "Desk", "busy"});
    poll_io_events(state_);
    EXPECT_EQ(device_line(), "");

    // No session exists at this point, yet the line returns with the last known rate of 44100,
    // because a hosted editor does not depend on a stream of its own.
    state_.hosted = true;
    EXPECT_EQ(device_line(), "44.1 kHz    \u00B7    8.7 ms") << "hosted, the host's stream always runs";
}

// The same StreamStarted event gives a different text by session kind: a session with a track
// becomes ready, one without a track shows live input.
TEST_F(PlaybackControlTest, ALiveSessionStartsWithTheLiveInputText) {
    start_playback_session(control_.worker, control_.route, nullptr, settings_, control_.taps, 0.0f);
    say(2, io_event::StreamStarted{48'000});
    poll_io_events(state_);
    EXPECT_EQ(state_.files.status, kStatusLiveInput);
}

// The second request is swallowed while the first is unanswered. Once the lists have arrived a new
// request goes out, and sent() again holds one command because the earlier call emptied it.
TEST_F(PlaybackControlTest, OneDeviceListRequestAtATime) {
    request_device_lists(state_);
    request_device_lists(state_);
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_FALSE(control_.device_lists_received);
    say(0, io_event::DeviceList{{"Mic"}, {"Desk", "Alpha"}});
    poll_io_events(state_);
    EXPECT_TRUE(control_.device_lists_received);
    EXPECT_EQ(control_.input_devices, std::vector<std::string>{"Mic"});
    EXPECT_EQ(control_.output_devices, (std::vector<std::string>{"Desk", "Alpha"}));
    request_device_lists(state_);
    EXPECT_EQ(sent().size(), 1u);
}

// A worker that was never spawned answers Busy at once instead of blocking or queuing. The refused
// start must leave no session behind, or later calls would write to a transport nobody reads.
TEST(IoWorkerNotRunning, RefusesEverything) {
    IoWorker worker;
    EXPECT_FALSE(worker.running());
    EXPECT_EQ(send_io_command(worker, IoCommand::list_devices()), code_of(EngineError::Busy));
    EXPECT_EQ(start_playback_session(worker, Route{}, nullptr, RenderSettings{}, create_analysis_taps(), 0.0f),
              code_of(EngineError::Busy));
    EXPECT_FALSE(worker.session().has_value());
    EXPECT_EQ(stop_playback(worker), code_of(EngineError::Busy));
    EXPECT_FALSE(try_recv_io_event(worker).has_value());
}

TEST_F(PlaybackControlTest, PickingARoute) {
    InMemoryPersistedMemory memory;
    toggle_playback(state_);  // generation 2, playing
    pick_route(state_, memory, Route{std::nullopt, std::nullopt, 512});
    EXPECT_FALSE(persisted_route(memory).has_value()) << "the same route changes nothing";
    EXPECT_EQ(control_.worker.generation(), 2u);

    // The 96 frames are normalised to 512, the size already in use, so only the input differs. The
    // route is stored, but a playing track does not use the input and needs no restart.
    pick_route(state_, memory, Route{"Mic", std::nullopt, 96});
    EXPECT_EQ(persisted_route(memory), (Route{"Mic", std::nullopt, 512}));
    EXPECT_EQ(control_.worker.generation(), 2u) << "a track keeps playing on an input change";

    // Written to the transport of the session about to be replaced. The check after the restart
    // reads the new session's transport, so 0.3 there shows that the position was carried over.
    transport().playhead.store(0.3f);
    (void)sent();
    pick_route(state_, memory, Route{"Mic", "Desk", 256});
    EXPECT_EQ(control_.route, (Route{"Mic", "Desk", 256}));
    const std::vector<IoCommand> restart = sent();
    ASSERT_EQ(restart.size(), 2u);
    EXPECT_EQ(restart[0].kind, IoCommand::Kind::StopPlayback);
    EXPECT_EQ(restart[1].kind, IoCommand::Kind::StartPlayback) << "the track plays on, on the new output";
    EXPECT_EQ(transport().playhead.load(), 0.3f) << "from where it was";
    EXPECT_EQ(restart[1].request->route, control_.route);

    toggle_playback(state_);  // paused: a restart does not start it again
    pick_route(state_, memory, Route{"Mic", "Desk", 2048});
    // One command, the stop: the new buffer size closes the paused stream, and the next press of
    // play will open one on the new route.
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_FALSE(control_.worker.session().has_value());

    start_playback_session(control_.worker, control_.route, nullptr, settings_, control_.taps, 0.0f);
    state_.live = true;
    pick_route(state_, memory, Route{"Line", "Desk", 2048});
    EXPECT_FALSE(control_.worker.session().has_value()) << "live input follows its input";
    EXPECT_FALSE(state_.live);

    // The empty route differs from the stored one, so it would be written if the hosted case did
    // not return first.
    state_.hosted = true;
    pick_route(state_, memory, Route{});
    EXPECT_EQ(persisted_route(memory), (Route{"Line", "Desk", 2048})) << "a hosted editor has no route";
}

TEST(StartupRoute, IsTheStoredRouteNormalisedOrTheDefault) {
    InMemoryPersistedMemory memory;
    EXPECT_EQ(startup_route(memory), (Route{std::nullopt, std::nullopt, 512}));
    // Stored without normalising, so the read has to do it: 4096 becomes 512 and the output name
    // survives. A stored value is checked at startup, not taken as it is.
    store_route(memory, Route{std::nullopt, "Desk", 4096});
    EXPECT_EQ(startup_route(memory), (Route{std::nullopt, "Desk", 512}));
}

// The reset has two halves: the values already copied to the view are cleared here, and a flag in
// the shared taps asks the renderer to restart its own loudness measurement. With the first half
// alone, the old figures would come back.
TEST_F(PlaybackControlTest, TheMeterResetClearsTheViewAndAsksTheRenderer) {
    control_.live_view.current_meters.momentary = -3.0f;
    control_.live_view.trace_history.resize(12);
    reset_meters(control_);
    EXPECT_EQ(control_.live_view.current_meters.momentary, MeterSnapshot{}.momentary);
    EXPECT_TRUE(control_.live_view.trace_history.empty());
    EXPECT_TRUE(control_.taps->loudness_reset_request.load());
}

// The real worker thread on fake devices, from spawn to shutdown.
TEST(IoWorkerThread, RunsNamedAndShutsDownWhilePlaying) {
    NullHostConfig config;
    config.devices[0].default_output_format = StreamFormat{2, 48'000, SampleFormat::F32, std::nullopt};
    auto host = std::make_shared<NullHost>(config);
    WakeHandle wake;
    IoWorkerSettings settings;
    settings.host = host;
    // Held in an optional so the test can destroy the worker at a chosen moment and look at the
    // host afterwards.
    std::optional<IoWorker> worker(std::move(spawn_io_worker(wake, settings).value()));
    ASSERT_TRUE(worker->running());

    EXPECT_TRUE(test_support::wait_for_thread_named("Veltrane I/O")) << "the thread names itself as it starts";

    ASSERT_EQ(start_playback_session(*worker, Route{}, make_session_track(48'000, 0.1), audible_settings(),
                                     create_analysis_taps(), 0.0f),
              kSuccessCode);
    std::optional<IoEvent> event;
    // Waits about one second at most, 500 rounds of 2 ms, so a worker that never answers fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 500 && !event; ++i) {
        event = try_recv_io_event(*worker);
        if (!event) std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(event.has_value());
    EXPECT_TRUE(std::holds_alternative<io_event::StreamStarted>(event->content));
    // Destroyed while the stream is still playing. The count is read right after, so the stream
    // must be closed by the time the destructor returns, not some time later.
    worker.reset();
    EXPECT_EQ(host->live_streams(), 0u);
}

// Replaced taps live on in the running stream, which lets go of them only once it has stopped, on its
// worker's thread: the audio callback never frees them.
TEST(IoWorkerThread, ReplacedTapsOutliveTheRunningStreamOnly) {
    NullHostConfig config;
    config.devices[0].default_output_format = StreamFormat{2, 48'000, SampleFormat::F32, std::nullopt};
    IoWorkerSettings settings;
    settings.host = std::make_shared<NullHost>(config);
    StudioState state(false);
    state.playback.worker = std::move(spawn_io_worker(WakeHandle(), settings).value());
    state.playback.track = make_session_track(48'000, 2.0);
    toggle_playback(state);
    // Play sets the status to preparing, so ready here means the worker's StreamStarted was polled
    // and the stream is really running. Replacing the taps earlier would not test a live stream.
    for (int i = 0; i < 500 && state.files.status != kStatusReady; ++i) {
        std::this_thread::sleep_for(2ms);
        poll_io_events(state);
    }
    ASSERT_EQ(state.files.status, kStatusReady);
    // A weak pointer watches the taps without keeping them alive; a shared one would stop them
    // from ever expiring.
    const std::weak_ptr<AnalysisTaps> replaced = state.playback.taps;
    reset_live_state(state);
    std::this_thread::sleep_for(50ms);  // the callback keeps running on the old taps
    EXPECT_FALSE(replaced.expired()) << "the running stream still holds its share";
    stop_transport(state);
    // stop_transport only pauses a track and leaves its stream open, so the stream is ended
    // explicitly. The worker handles that on its own thread, which is why the release is waited
    // for.
    stop_playback(state.playback.worker);
    for (int i = 0; i < 500 && !replaced.expired(); ++i) std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(replaced.expired()) << "released once the stream stopped";
}

TEST(IoWorkerThread, ShutsDownWhileBlockedOnAFullEventQueue) {
    IoWorkerSettings settings;
    settings.host = std::make_shared<NullHost>();
    std::optional<IoWorker> worker(std::move(spawn_io_worker(WakeHandle(), settings).value()));
    // Nobody takes the answers: after 16 device lists the worker waits for room in the event queue.
    size_t queued = 0;
    // The total counts each place a request can sit: answers filling the event queue, one more
    // held by the blocked worker, and a full command queue behind it. A refused send is retried
    // after 1 ms, giving the worker time to take commands out.
    for (int attempt = 0; attempt < 2000 && queued < kIoEventCapacity + kIoCommandCapacity + 1; ++attempt) {
        if (send_io_command(*worker, IoCommand::list_devices()) == kSuccessCode) {
            ++queued;
        } else {
            std::this_thread::sleep_for(1ms);
        }
    }
    EXPECT_EQ(queued, kIoEventCapacity + kIoCommandCapacity + 1);
    worker.reset();  // returns: the worker is let go before it is joined
}

}  // namespace
}  // namespace veltrane
