// The application object from start-up to shutdown: what it reads of the stored settings, the workers it
// starts, the first job it submits, and the order it lets go of its workers, on fake devices.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <chrono>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "base/test_support/scratch_folder.h"
#include "app/shell/job_submission.h"
#include "app/shell/studio_app.h"
#include "app/shell/transport_actions.h"
#include "app/state/app_values.h"
#include "app/state/context_persisted_memory.h"
#include "app/state/route_persistence.h"
#include "app/state/studio_palette.h"
#include "base/test_support/process_threads.h"
#include "engine/api/program.h"
#include "engine/devices/tests/session_fixture.h"
#include "platform/audio/alsa_host.h"
#include "platform/audio/null_host.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
using toolkit::testing::Harness;
using session_testing::audible_settings;
using session_testing::make_session_track;
using AppResult = Result<std::unique_ptr<StudioApp>, std::string>;

std::string startup_fixture(const char* name) { return std::string(VELTRANE_SOURCE_DIR) + "/tests/fixtures/audio/" + name; }

NullHostConfig stereo_output() {
    NullHostConfig config;
    // The format is fixed at stereo, 48,000 Hz and 32-bit float, so sessions on the fake device do
    // not depend on the machine's sound hardware.
    config.devices[0].default_output_format = StreamFormat{2, 48'000, SampleFormat::F32, std::nullopt};
    return config;
}

class StudioStartup : public ::testing::Test {
protected:
    StudioStartup() {
        settings_.host = host_;
        // A fixed language list makes the start choose German whatever the locale of the machine
        // that runs the tests.
        settings_.preferred_languages = [] { return std::vector<std::string>{"de-DE"}; };
    }

    // new_app in a frame of the test's context, as the window's creator runs it.
    AppResult start(bool hosted, std::optional<std::string> start_file) {
        std::optional<AppResult> result;
        // The result is built inside the frame, where the context is active, and moved out once
        // the frame has ended.
        harness_.run([&](toolkit::Context&) { result.emplace(new_app(harness_.handle(), hosted, start_file, settings_)); });
        return std::move(*result);
    }

    std::unique_ptr<StudioApp> started(std::optional<std::string> start_file = std::nullopt) {
        AppResult result = start(false, std::move(start_file));
        // A failed start is recorded here and answered with null, so a test that goes on to use
        // the application depends on this having succeeded.
        EXPECT_TRUE(result.ok());
        return result.ok() ? std::move(*result) : nullptr;
    }

    // Runs the window's frame step until `done` holds, at most 15 s.
    template <typename Done>
    void frames_until(StudioApp& app, Done done) {
        // 3000 turns of 5 ms make up the 15 s. The frames are needed and not just the waiting,
        // because the workers' replies reach the state through frame_logic.
        for (int i = 0; i < 3000 && !done(); ++i) {
            harness_.run([&](toolkit::Context& ctx) { app.frame_logic(ctx); });
            if (!done()) std::this_thread::sleep_for(5ms);
        }
        // A failed assertion leaves this helper but not the test that called it, so the lines
        // after the call still run.
        ASSERT_TRUE(done()) << "not within 15 s";
    }

    // Each call makes a new view of the same context's memory. What a test stores through one is
    // what the next start reads, and it stays for later starts in the same test.
    ContextPersistedMemory memory() { return ContextPersistedMemory(harness_.context()); }

    // Declared first and so destroyed last, after the host and the settings.
    Harness harness_;
    std::shared_ptr<NullHost> host_ = std::make_shared<NullHost>(stereo_output());
    AppSettings settings_;
};

TEST_F(StudioStartup, TheDefaultStateStartsFromTheStoredStars) {
    auto stored = memory();
    // The list comes back sorted and without the duplicate, and 80 is not kept: 5, 3, 5, 80
    // becomes 3, 5. The entries stored on the next line are strings and keep their order.
    store_stars(stored, {5, 3, 5, 80});
    store_voice(stored, {"42", "7"});
    for (const bool hosted : {false, true}) {
        SCOPED_TRACE(hosted ? "hosted" : "standalone");
        harness_.run([&](toolkit::Context& ctx) {
            // This way of building the application starts no worker and reads no route, which the
            // checks on jobs, playback and route below confirm. A full start goes through new_app
            // instead.
            const std::unique_ptr<StudioApp> app = default_app_state(ctx, hosted);
            const StudioState& state = app->state();
            EXPECT_EQ(ui_kit::theme_for_ctx(ctx), build_studio_palette(true));
            EXPECT_EQ(state.page.starred_presets, (std::vector<uint64_t>{3, 5}));
            EXPECT_EQ(state.page.starred_library_entries, (std::vector<std::string>{"42", "7"}));
            EXPECT_EQ(state.audition.main().current(), hosted ? default_program() : default_history_program());
            // The standalone program differs from the plain default, yet there is no undo entry,
            // so the user cannot undo back past the start.
            EXPECT_TRUE(state.audition.main().undo_entries().empty());
            EXPECT_EQ(state.files.status, hosted ? "Host input" : "Ready");
            EXPECT_FALSE(state.jobs.running());
            EXPECT_FALSE(state.playback.worker.running());
            EXPECT_EQ(state.playback.route, Route{});
            EXPECT_EQ(state.playback.device_rate, 48'000u);
            EXPECT_EQ(state.pending_preset_operation.kind, PendingPresetOperation::None);
        });
    }
}

TEST_F(StudioStartup, TheFirstJobFollowsTheStartFile) {
    // The project extension is recognised in either case and at the end of the name alone:
    // "song.VTPROJECT" opens as a project, while "x.vtproject.wav" is analysed as audio. The files
    // need not exist, as the checks look at the state right after the start.
    const struct {
        std::optional<std::string> file;
        bool welcome_stored;
        const char* status;
        std::optional<std::string_view> caption;
        bool welcome_open;
    } rows[] = {
        {std::nullopt, false, "Analyzing", std::nullopt, true},  // the demo
        {std::nullopt, true, "Analyzing", std::nullopt, false},
        {"song.vtproject", false, "Open project", "Open project", false},
        {"song.VTPROJECT", false, "Open project", "Open project", false},
        {"song.wav", false, "Analyzing", std::nullopt, false},
        {"x.vtproject.wav", false, "Analyzing", std::nullopt, false},
    };
    // In order: the welcome flag stored by the second row stays for the rest.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file.value_or("(none)"));
        if (row.welcome_stored) {
            auto stored = memory();
            store_welcome_flag(stored);
        }
        const std::unique_ptr<StudioApp> app = started(row.file);
        ASSERT_NE(app, nullptr);
        const StudioState& state = app->state();
        EXPECT_EQ(ui_kit::active_language(harness_.context()), ui_kit::language::German);
        // The status is still English although German is active. The state keeps the English text
        // as the key, and the translation happens when the status line is built.
        EXPECT_EQ(state.files.status, row.status);
        EXPECT_EQ(state.progress_caption, row.caption);
        EXPECT_TRUE(state.jobs.busy()) << "the window opens with a job running";
        EXPECT_FALSE(app->settled());
        EXPECT_EQ(state.page.welcome_open, row.welcome_open);
        // A start file begins from the plain default program, while the demo brings its own.
        EXPECT_EQ(state.audition.main().current(), row.file ? default_program() : default_history_program());
        EXPECT_TRUE(state.playback.worker.running());
    }
}

TEST_F(StudioStartup, TheStartFileOpensExactlyAsGivenAndTheDemoWithout) {
    const test::ScratchFolder scratch("studio-startup");
    const std::string dir = scratch.path().string();
    // The space and the non-ASCII letter show that the path is neither split nor re-encoded on its
    // way to the job and back into the source's name.
    const std::string named = dir + "/Mix ünd Master.wav";
    std::filesystem::copy_file(startup_fixture("ramp_s16_stereo.wav"), named, std::filesystem::copy_options::overwrite_existing);

    const std::unique_ptr<StudioApp> app = started(named);
    const StudioState& state = app->state();
    // Settled includes the analysis, so the source and its analysis can be checked straight after
    // this wait.
    frames_until(*app, [&] { return app->settled(); });
    EXPECT_EQ(state.files.status, "Ready");
    ASSERT_TRUE(state.files.source.has_value());
    EXPECT_EQ(state.files.source->path, named);
    EXPECT_EQ(state.files.source->name, "Mix ünd Master.wav");
    EXPECT_TRUE(state.files.source->analysis.has_value());

    // The start itself succeeds with a missing file. The error comes later as the job's reply, so
    // frames have to run before it shows in the state.
    const std::unique_ptr<StudioApp> missing = started(dir + "/not there.wav");
    frames_until(*missing, [&] { return missing->settled(); });
    EXPECT_EQ(missing->state().files.status, "File error");
    EXPECT_EQ(missing->state().files.failure, "File error");
}

TEST_F(StudioStartup, StoredRouteAndRecentProjectsComeBackCleaned) {
    // A frame count that is not accepted becomes 512 and not the nearest accepted one: 4096 turns
    // into 512 although 2048 is allowed.
    const struct {
        uint32_t stored;
        uint32_t started;
    } frames[] = {{500, 512}, {4096, 512}, {64, 64}, {2048, 2048}};
    for (const auto& row : frames) {
        SCOPED_TRACE(row.stored);
        auto stored = memory();
        store_route(stored, Route{"In", "Out", row.stored});
        std::vector<std::string> recent;
        for (int i = 0; i < 10; ++i) recent.push_back("/p/" + std::to_string(i) + ".vtproject");
        // The two audio files sit among the first eight of twelve entries on purpose. Filtering
        // before cutting leaves projects 0 to 7, while cutting to eight first would leave projects
        // 0 to 5.
        recent.insert(recent.begin() + 2, "/a/b.wav");
        recent.insert(recent.begin() + 5, "/a/c.wav");
        store_recent_projects(stored, recent);
        const std::unique_ptr<StudioApp> app = started();
        EXPECT_EQ(app->state().playback.route, (Route{"In", "Out", row.started}));
        std::vector<std::string> first_eight;
        for (int i = 0; i < 8; ++i) first_eight.push_back("/p/" + std::to_string(i) + ".vtproject");
        EXPECT_EQ(app->state().recent_projects, first_eight);
    }
}

TEST_F(StudioStartup, HostedHasNoDevicesWelcomeRecentListOrFirstJob) {
    auto stored = memory();
    // A recent list and a route are stored so that the empty list and the default route below show
    // they were not taken over, and not merely that nothing was there.
    store_recent_projects(stored, {"/p/a.vtproject"});
    store_route(stored, Route{"In", "Out", 256});
    AppResult result = start(true, std::nullopt);
    ASSERT_TRUE(result.ok());
    const StudioState& state = (*result)->state();
    // The job worker runs but has nothing to do. Running is about the thread and busy about a job,
    // and a hosted start has the first without the second.
    EXPECT_TRUE(state.jobs.running());
    EXPECT_FALSE(state.jobs.busy());
    EXPECT_FALSE(state.playback.worker.running());
    EXPECT_EQ(state.playback.route, Route{});
    EXPECT_FALSE(state.page.welcome_open);
    EXPECT_TRUE(state.recent_projects.empty());
    EXPECT_EQ(state.files.status, "Host input");
    EXPECT_TRUE((*result)->settled());
}

TEST_F(StudioStartup, AThreadThatCannotStartFailsTheStart) {
    // It takes any arguments, so the one lambda serves both thread hooks, whose parameters differ.
    const auto refuse = [](auto&&...) { return fail(ThreadStartError{"Cannot start a thread: refused"}); };
    for (const bool job_worker : {true, false}) {
        SCOPED_TRACE(job_worker ? "job worker" : "device worker");
        // A copy is changed and swapped in for the one start, then swapped back, so the second
        // round refuses the device worker alone and not the job worker as well.
        AppSettings settings = settings_;
        if (job_worker) {
            settings.start_job_worker = [&](WakeHandle wake) -> Result<std::unique_ptr<JobWorker>, ThreadStartError> {
                return refuse(wake);
            };
        } else {
            settings.start_io_worker = [&](WakeHandle wake, IoWorkerSettings io) -> Result<IoWorker, ThreadStartError> {
                return refuse(wake, io);
            };
        }
        std::swap(settings, settings_);
        const AppResult result = start(false, std::nullopt);
        std::swap(settings, settings_);
        ASSERT_FALSE(result.ok());
        // The thread's message comes through word for word as the error of the whole start.
        EXPECT_EQ(result.error(), "Cannot start a thread: refused");
    }
}

TEST_F(StudioStartup, TheWorkersRunUnderTheirNames) {
    const std::unique_ptr<StudioApp> app = started();
    // Waits for the name and does not look just once, because a new thread may not carry its name
    // yet. Linux allows 15 characters for a thread name, and "Veltrane files" uses 14.
    EXPECT_TRUE(test_support::wait_for_thread_named("Veltrane files"));
    EXPECT_TRUE(test_support::wait_for_thread_named("Veltrane I/O"));
}

// Every drop returns, however busy the workers are, and no wake reaches the window afterwards.
TEST_F(StudioStartup, PlayOnAStoredRouteWithoutItsOutputDeviceFails) {
    {
        auto stored = memory();
        // The host has no output of this name. The start accepts the stored route all the same,
        // and the missing device shows when playback asks for it.
        store_route(stored, Route{std::nullopt, "Nowhere", 512});
    }
    std::unique_ptr<StudioApp> app = started();
    StudioState& state = app->state();
    // The demo's job has to finish first, so that the unsettled state after the toggle can be put
    // down to the starting session.
    frames_until(*app, [&] { return app->settled(); });
    state.playback.track = make_session_track(48'000, 1.0);
    toggle_playback(state);
    EXPECT_EQ(state.files.status, "Preparing audio");
    EXPECT_FALSE(app->settled()) << "a session is starting";
    frames_until(*app, [&] { return !state.files.failure.empty(); });
    EXPECT_EQ(state.files.failure, "Device unavailable");
    // The failure is kept apart from the status, which leaves "Preparing audio" and returns to
    // "Ready". No session stays behind, so the application is settled and playback can be tried
    // again.
    EXPECT_EQ(state.files.status, "Ready");
    EXPECT_FALSE(state.playback.playing);
    EXPECT_FALSE(state.playback.worker.session().has_value());
    EXPECT_TRUE(app->settled());
}

// The program as it runs: a tone opened from a file plays through ALSA's default device, here a `file` PCM
// over `null` that keeps the raw samples the stream wrote.
TEST_F(StudioStartup, PlaysAnOpenedToneThroughAlsa) {
    if (!AlsaHost().supported_output_formats(AudioDevice{"null"}).ok()) GTEST_SKIP() << "no ALSA null PCM";
    // The process id keeps the folders of test runs on the same machine apart.
    const auto dir = std::filesystem::temp_directory_path() / ("veltrane_play_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string tone = (dir / "tone.wav").string(), raw = (dir / "out.raw").string();
    // Three seconds of a 440 Hz sine at half scale, in stereo and at the rate the checks expect.
    // That is longer than the test plays, so the tone does not run out before the pause.
    ASSERT_EQ(std::system(("sox -n -r 48000 -c 2 -b 16 " + tone + " synth 3 sine 440 vol 0.5").c_str()), 0);
    const auto conf = dir / "default.conf";
    // The exclamation mark makes ALSA replace its own default device instead of merging the two
    // definitions.
    std::ofstream(conf) << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" << raw
                        << "\"\n  format \"raw\"\n}\n";
    // The standard configuration comes first because it defines what the second file builds on.
    // The later file then overrides the default device.
    setenv("ALSA_CONFIG_PATH", ("/usr/share/alsa/alsa.conf:" + conf.string()).c_str(), 1);
    // Replaces the fake host, and has to happen before the start, which takes the host from these
    // settings.
    settings_.host = std::make_shared<AlsaHost>();
    std::unique_ptr<StudioApp> app = started(tone);
    StudioState& state = app->state();
    frames_until(*app, [&] { return app->settled() && state.files.source && state.files.source->analysis; });
    EXPECT_EQ(state.files.status, "Ready");
    state.playback.track = state.files.source->track;  // the reply table hands it over in the full program

    toggle_playback(state);
    EXPECT_EQ(state.files.status, "Preparing audio");
    frames_until(*app, [&] { return state.files.status == "Ready"; });
    // The clock starts once the status has left "Preparing audio", so the time needed to open the
    // stream is not counted as played.
    const auto started_at = std::chrono::steady_clock::now();
    EXPECT_TRUE(state.playback.playing);
    EXPECT_EQ(state.playback.device_rate, 48'000u);
    // Frames keep running for the second, because the position and the meters reach the state
    // through them.
    frames_until(*app, [&] { return std::chrono::steady_clock::now() - started_at > 1s; });
    EXPECT_GT(state.playback.position, 0.0f);
    EXPECT_GT(state.playback.live_view.current_meters.momentary, -120.0f);

    toggle_playback(state);
    const auto paused_at = std::chrono::steady_clock::now();
    // The first 100 ms let position updates already under way arrive. The position is read then
    // and again 300 ms after the pause, so a playhead still moving would show in the 200 ms
    // between.
    frames_until(*app, [&] { return std::chrono::steady_clock::now() - paused_at > 100ms; });
    const float paused = state.playback.position;
    frames_until(*app, [&] { return std::chrono::steady_clock::now() - paused_at > 300ms; });
    EXPECT_EQ(state.playback.position, paused) << "pause holds the position";
    seek_to(state, 0.5f);
    // The seek is visible at once, without a frame in between, and so is the stop below.
    EXPECT_EQ(state.playback.position, 0.5f);
    stop_transport(state);
    EXPECT_EQ(state.playback.position, 0.0f);
    const double played = std::chrono::duration<double>(paused_at - started_at).count();
    // The application goes first, which ends the stream, so the raw file is complete before it is
    // read.
    app.reset();
    unsetenv("ALSA_CONFIG_PATH");

    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    // The raw file has no header, so the layout is taken as interleaved 32-bit float stereo. One
    // second is 48,000 x 2 x 4 = 384,000 bytes, or 96,000 floats, which the division by 2 and by
    // 48,000 turns back into 1 s.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    const double seconds = static_cast<double>(samples.size()) / 2.0 / 48'000.0;
    // For 1.0 s of play the file may hold between 0.8 s and 2.0 s. The lower bound catches a
    // stream that stalls, the upper one a stream that writes as fast as the device accepts data.
    EXPECT_GT(seconds, played * 0.8) << "real-time pace";
    EXPECT_LT(seconds, played + 1.0);
    // The tone peaks at 0.5, so a limit of 0.05 leaves room for what the processing does to the
    // level and still rules out silence.
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](float x) { return std::fabs(x) > 0.05f; }));
}

TEST_F(StudioStartup, DroppingTheObjectStopsEveryWorker) {
    enum class Moment { JobJustSent, TrackDecoded, RepliesWaiting, TrackPlaying };
    for (const Moment moment : {Moment::JobJustSent, Moment::TrackDecoded, Moment::RepliesWaiting, Moment::TrackPlaying}) {
        SCOPED_TRACE(static_cast<int>(moment));
        // Atomic because a worker's wake can run the repaint callback on that worker's thread
        // while the test goes on with its own.
        std::atomic<int> wakes_after_drop = 0;
        std::atomic<bool> dropped = false;
        harness_.context().set_repaint_callback([&] {
            if (dropped) ++wakes_after_drop;
        });
        std::unique_ptr<StudioApp> app = started();
        StudioState& state = app->state();
        JobProgress& progress = *state.jobs.progress();
        // This copy of the handle outlives the application, as one held by a worker might, and is
        // called after the drop.
        const WakeHandle kept = state.wake;
        switch (moment) {
            case Moment::JobJustSent: break;
            case Moment::TrackDecoded:  // the demo's analysis runs on
                // Polls the progress without running frames, so no reply is taken and the drop
                // falls in the middle of the work.
                for (int i = 0; i < 3000 && progress.progress() < 0.2f; ++i) std::this_thread::sleep_for(5ms);
                break;
            case Moment::RepliesWaiting:  // the demo's two replies fill the reply channel; nobody takes them
                for (int i = 0; i < 3000 && progress.progress() < 1.0f; ++i) std::this_thread::sleep_for(5ms);
                // Full progress may be reported shortly before the last reply is sent, so the
                // short wait lets the replies arrive. The drop must then return although nobody
                // has emptied the channel.
                std::this_thread::sleep_for(50ms);
                break;
            case Moment::TrackPlaying: {
                frames_until(*app, [&] { return app->settled(); });
                // A long track, so that it is still playing when the application is dropped.
                state.playback.track = make_session_track(48'000, 30.0);
                toggle_playback(state);
                // The host's own count of streams shows that one is really open. The status alone
                // would not prove that.
                frames_until(*app, [&] { return host_->live_streams() == 1 && state.files.status == "Ready"; });
                break;
            }
        }
        app.reset();
        // Set after the drop has returned, so wakes during the shutdown are allowed and just those
        // that come later are counted.
        dropped = true;
        kept();  // a worker's wake after the drop
        EXPECT_EQ(wakes_after_drop, 0);
        // The stream must be closed by the time the drop returns, not at some later moment.
        EXPECT_EQ(host_->live_streams(), 0u);
        // The callback refers to this round's local counters, so it is removed before they go out
        // of scope.
        harness_.context().set_repaint_callback({});
    }
}

}  // namespace
}  // namespace veltrane
