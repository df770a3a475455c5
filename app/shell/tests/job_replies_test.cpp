// What each job reply changes in the application, down to the texts the user reads, and the open-request
// protocol that holds opens and quitting back while a save runs or unsaved changes wait for an answer.

#include "app/shell/job_replies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>

#include "app/shell/job_submission.h"
#include "app/shell/studio_state.h"
#include "app/state/app_values.h"
#include "app/state/context_persisted_memory.h"
#include "core/mixbus/factory_presets.h"
#include "engine/api/program.h"
#include "engine/audition/audition_session.h"
#include "toolkit/testing/harness.h"

namespace veltrane {
namespace {

namespace command = toolkit::viewport_command;

// The generator has a fixed seed, so two calls with the same arguments give the same samples and a
// failing test repeats exactly. Samples are interleaved stereo, hence two floats per frame: 4800
// frames at the default 48000 Hz are 9600 floats, or 0.1 s of sound.
SharedTrack noise_track(std::size_t frames, uint32_t rate = 48000) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
    std::vector<float> samples(2 * frames);
    for (float& s : samples) s = uniform(random);
    return track_from_interleaved(rate, std::move(samples)).value();
}

// Only the integrated level is set. Its -14 serves as a mark by which a test can tell that this
// analysis, and not a default one, has reached the source.
TrackAnalysis some_analysis() {
    TrackAnalysis analysis;
    analysis.integrated = -14.0f;
    return analysis;
}

// Looks through all window commands the frame gave out, since a Close may stand behind other
// commands.
bool closes_window(const toolkit::testing::FrameResult& frame) {
    for (const toolkit::ViewportCommand& c : frame.platform.commands)
        if (std::holds_alternative<command::Close>(c)) return true;
    return false;
}

// An application without workers: submitted jobs are dropped, so only the replies fed here change it.
class JobReplies : public ::testing::Test {
protected:
    // Applies the reply inside a frame, whose window commands come back.
    toolkit::testing::FrameResult apply(JobReply reply) {
        // The reply is moved out inside the frame's body, so one call of apply can deliver it once
        // only. A test that needs the same reply again has to build it again.
        return harness_.run([&](toolkit::Context& ctx) { apply_job_reply(app_, ctx, std::move(reply)); });
    }
    // This is the main program's history, not that of the proposals: a change made through it
    // leaves an open audition session's own patches alone.
    ProgramHistory& history() { return app_.audition.main(); }
    // A file opened and analysed, as the worker reports it.
    void open_file(const char* path, SharedTrack track) {
        // The order is the worker's: the decoded track comes first and becomes the source without
        // an analysis, then the second reply brings the analysis for that same track. The last
        // argument is false because this is a file and not the demo.
        apply(reply::TrackDecoded{path, track});
        apply(reply::AudioOpened{path, track, some_analysis(), false});
    }
    // Flips a stage switch of the selected scene: a change every time.
    void edit_a_dial() {
        // The exclusive or turns 0 into 1 and 1 into 0, so the patch differs from the one before
        // without the test knowing its value. Two calls in a row cancel out, so a test that needs
        // a lasting difference must call this an odd number of times. A failed assertion here ends
        // only this helper, not the calling test.
        Patch patch = history().current().selected_scene().patch;
        patch.switches[0] ^= 1;
        ASSERT_TRUE(apply_scene_patch(history(), patch).ok());
    }
    // Mix Assist proposals: a session beside the main program.
    void show_proposals() { app_.audition.session() = load_factory_preset(history(), 7).value(); }

    toolkit::testing::Harness harness_;
    // False makes this the standalone program and not the plug-in's studio. The fixture is built
    // anew for each test, so no state passes from one test to the next, while rows inside a test
    // do share it.
    StudioState app_{false};
};

// Each row first fills the state with leftovers of an earlier session and then feeds the two
// replies of an open, checking after each. A row without a path stands for the demo, which has an
// empty name and repeats.
TEST_F(JobReplies, OpenedAudioStartsAFreshSessionThatCountsAsSaved) {
    const struct {
        std::optional<std::string> path;
        const char* name;
        bool repeat;
    } rows[] = {{"/music/mix.wav", "mix.wav", false}, {std::nullopt, "", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        app_.files.level_measurement = LevelAdjustment{};
        app_.selection = Passage{0.2f, 0.4f, -12.0f};
        app_.playback.position = 0.5f;
        // Starts as the opposite of what the row expects, so the check below passes only if the
        // reply itself sets it.
        app_.repeat = !row.repeat;
        app_.project_path = "/p/old.vtproject";
        app_.progress_caption = "Open audio";
        show_proposals();
        // The rate differs from the helper's default of 48000, so the device rate checked below
        // must come from this track.
        const SharedTrack track = noise_track(4410, 44100);
        apply(reply::TrackDecoded{row.path, track});
        ASSERT_TRUE(app_.files.source.has_value());
        EXPECT_EQ(app_.files.source->track, track);
        EXPECT_EQ(app_.playback.track, track) << "playable before its analysis arrives";
        EXPECT_EQ(app_.files.source->name, row.name);
        EXPECT_FALSE(app_.files.source->analysis.has_value());
        EXPECT_EQ(app_.files.status, "Analyzing");
        EXPECT_EQ(app_.repeat, row.repeat) << "the demo loops, a file does not";
        EXPECT_EQ(app_.playback.device_rate, 44100u);
        EXPECT_EQ(app_.playback.position, 0.0f);
        EXPECT_FALSE(app_.selection.has_value());
        EXPECT_FALSE(app_.files.level_measurement.has_value());
        EXPECT_FALSE(app_.audition.session().has_value()) << "proposals closed";
        EXPECT_FALSE(app_.project_path.has_value());
        EXPECT_FALSE(app_.progress_caption.has_value());
        EXPECT_FALSE(has_unsaved_work(app_)) << "a freshly opened file has no unsaved changes";

        // The same track is handed over again, now with its analysis. The flag is true just for
        // the row without a path, the demo.
        apply(reply::AudioOpened{row.path, track, some_analysis(), !row.path});
        ASSERT_TRUE(app_.files.source->analysis.has_value());
        EXPECT_EQ(app_.files.source->analysis->integrated, -14.0f);
        EXPECT_EQ(app_.files.status, "Ready");
        // Besides proving that an edit counts as unsaved, this leaves the history changed for the
        // next row, whose open must then start from a clean session all the same.
        edit_a_dial();
        EXPECT_TRUE(has_unsaved_work(app_));
        app_.playback.position = 0.9f;
    }
}

// The program starts fresh rings for each opened file; the plug-in's studio keeps the rings the host's
// processing fills, or its meters would stop at the first file it opens.
TEST(HostedJobReplies, OpenedAudioKeepsTheHostsRings) {
    toolkit::testing::Harness harness;
    for (const bool hosted : {false, true}) {
        StudioState app(hosted);
        // The copy keeps the first rings alive through the reply. Without it they could be freed
        // and new ones placed at the same address, and the pointer comparison below would take
        // them for the old ones.
        const std::shared_ptr<AnalysisTaps> taps = app.playback.taps;
        harness.run([&](toolkit::Context& ctx) {
            apply_job_reply(app, ctx, reply::TrackDecoded{"/music/mix.wav", noise_track(480)});
        });
        // The expected result is the flag itself: the standalone program must have other rings
        // afterwards, the plug-in must still have the same ones.
        EXPECT_EQ(app.playback.taps == taps, hosted) << hosted;
    }
}

// A cancel and a real failure both release whatever was waiting, but only the failure puts its
// text into the sheet as well as the status. The state is therefore loaded with a waiting open, a
// prompt, a running save and an armed Mix Assist before the cancel arrives.
TEST_F(JobReplies, FailuresShowTheirTextsAndDropTheWaitingRequest) {
    const SharedTrack track = noise_track(4800);
    open_file("/music/mix.wav", track);
    app_.pending_open = open_request::Demo{};
    app_.page.unsaved_prompt = UnsavedPrompt::ForOpen;
    app_.saving = true;
    app_.audition.arm_mix_assist();
    apply(reply::JobFailed{EngineError::Cancelled, {}, {}});
    EXPECT_EQ(app_.files.status, "Ready");
    EXPECT_EQ(app_.files.failure, "") << "no error sheet for a cancel";
    EXPECT_EQ(app_.files.source->track, track) << "the decoded track stays";
    EXPECT_FALSE(app_.pending_open.has_value());
    EXPECT_EQ(app_.page.unsaved_prompt, UnsavedPrompt::None);
    EXPECT_FALSE(app_.saving);
    EXPECT_FALSE(app_.audition.mix_assist_armed());

    const struct {
        EngineError error;
        const char* text;
    } rows[] = {{EngineError::Decode, "File error"},
                {EngineError::Project, "Invalid project"},
                {EngineError::Device, "Device unavailable"},
                {EngineError::Busy, "Finish the current task first"}};
    for (const auto& row : rows) {
        // Set again for each row because the reply of the row before has already dropped it.
        app_.pending_open = open_request::Quit{};
        apply(reply::JobFailed{row.error, {}, {}});
        EXPECT_EQ(app_.files.status, row.text);
        EXPECT_EQ(app_.files.failure, row.text);
        EXPECT_FALSE(app_.pending_open.has_value());
    }
}

TEST_F(JobReplies, ALevelAdjustmentAppliesOnlyToTheMixItMeasured) {
    // The reply carries the patch that was measured next to the adjusted one. The result may be
    // applied only while the current effective patch still equals the measured one, so the tests
    // below vary that patch, the proposals and live input one at a time.
    const Patch measured = effective_patch(history().current());
    LevelAdjustment adjustment;
    adjustment.target = -14.0f;
    adjustment.patch = measured;
    set_patch_value(adjustment.patch, ParamId::Gain, 2.5f);

    // The user moved a dial meanwhile: the result is dropped.
    edit_a_dial();
    const Program moved = history().current();
    apply(reply::LevelAdjusted{measured, adjustment});
    EXPECT_EQ(app_.files.status, kMixChangedStatus);
    EXPECT_EQ(history().current(), moved);
    EXPECT_FALSE(app_.files.level_measurement.has_value());

    // The same mix, but proposals are shown or live input runs: dropped too.
    const Patch current = effective_patch(history().current());
    // Rebuilt on the mix as it is after the edit, so the patch comparison now holds and the open
    // proposals are the only reason left to drop the result.
    adjustment.patch = current;
    set_patch_value(adjustment.patch, ParamId::Gain, 2.5f);
    show_proposals();
    apply(reply::LevelAdjusted{current, adjustment});
    EXPECT_EQ(app_.files.status, kMixChangedStatus);
    // The proposals must go before live input is switched on, or the next drop could not be put
    // down to live input alone.
    app_.audition.close_session();
    app_.live = true;
    apply(reply::LevelAdjusted{current, adjustment});
    EXPECT_EQ(app_.files.status, kMixChangedStatus);
    EXPECT_EQ(history().current(), moved);
    app_.live = false;

    // Still the same mix: the adjusted Patch becomes the scene's, as one undo step.
    const std::size_t undo_steps = history().undo_entries().size();
    // The very reply that was dropped twice now lands, which shows that the proposals and live
    // input were what held it back. Gain becomes 2.5 and the undo list grows by exactly one entry.
    apply(reply::LevelAdjusted{current, adjustment});
    EXPECT_EQ(app_.files.status, "Measured");
    EXPECT_EQ(patch_value(effective_patch(history().current()), ParamId::Gain), 2.5f);
    EXPECT_EQ(history().undo_entries().size(), undo_steps + 1);
    ASSERT_TRUE(app_.files.level_measurement.has_value());

    // A result the history cannot take.
    LevelAdjustment broken = adjustment;
    // A switch value of 7 is what the history refuses here. The measured patch is read afresh
    // below because the gain has changed since, so the mix comparison passes and the failure comes
    // from applying the patch.
    broken.patch.switches[0] = 7;
    apply(reply::LevelAdjusted{effective_patch(history().current()), broken});
    EXPECT_EQ(app_.files.status, "File error");
}

TEST_F(JobReplies, PresetsAndProjectsChangeTheProgram) {
    const Patch preset = factory_preset_patches()[9];
    show_proposals();
    apply(reply::PresetLoaded{preset});
    EXPECT_EQ(history().current().selected_scene().patch, preset);
    EXPECT_FALSE(app_.audition.session().has_value()) << "a loaded preset closes the proposals";

    ProjectSnapshot snapshot;
    // The project's track runs at 96000 Hz and its reference at the default 48000, so the device
    // rate checked below shows that it follows the source and not the reference.
    snapshot.source = {"mix.wav", noise_track(4800, 96000)};
    snapshot.reference = SnapshotAudio{"ref.wav", noise_track(2400)};
    snapshot.selection = Passage{0.1f, 0.3f, -10.0f};
    snapshot.play_position = 0.25f;
    snapshot.repeat = true;
    snapshot.program = default_history_program();
    snapshot.program.morph = 0.5f;
    // Comparison, listening mode, play on arrival and the welcome page belong to the session
    // before and are not in the snapshot. They are given values other than those expected, so that
    // the checks see the reply reset them.
    app_.compare = 1;
    app_.listen_mode = 3;
    app_.play_after_load = true;
    app_.page.welcome_open = true;
    apply(reply::ProjectOpened{"/p/session.vtproject", snapshot, some_analysis(), some_analysis()});
    EXPECT_EQ(history().current(), snapshot.program);
    EXPECT_TRUE(history().undo_entries().empty()) << "an opened project starts a fresh history";
    EXPECT_EQ(app_.files.source->track, snapshot.source.audio);
    EXPECT_EQ(app_.files.source->name, "mix.wav");
    EXPECT_EQ(app_.playback.device_rate, 96000u);
    ASSERT_TRUE(app_.files.reference.has_value());
    EXPECT_TRUE(app_.files.reference->analysis.has_value());
    EXPECT_EQ(app_.selection, snapshot.selection);
    EXPECT_EQ(app_.playback.position, 0.25f);
    EXPECT_TRUE(app_.repeat);
    EXPECT_EQ(app_.compare, 0);
    EXPECT_EQ(app_.listen_mode, 0);
    EXPECT_FALSE(app_.play_after_load);
    EXPECT_FALSE(app_.page.welcome_open);
    EXPECT_EQ(app_.files.status, "Ready");
    EXPECT_EQ(app_.project_path, "/p/session.vtproject");
    EXPECT_EQ(app_.recent_projects, std::vector<std::string>{"/p/session.vtproject"});
    ASSERT_TRUE(app_.files.saved_project.has_value());
    EXPECT_TRUE(program_equals(*app_.files.saved_project, snapshot));
    EXPECT_FALSE(has_unsaved_work(app_));

    // A project whose Program the history refuses changes nothing else and drops the waiting request.
    ProjectSnapshot broken = snapshot;
    // A different track next to the refused Program: if the reply took over the audio before it
    // checked the Program, the source check below would find this track instead of the first
    // project's.
    broken.source.audio = noise_track(100);
    broken.program.morph = std::numeric_limits<float>::quiet_NaN();
    app_.pending_open = open_request::Demo{};
    app_.audition.arm_mix_assist();
    app_.saving = true;
    app_.progress_caption = "Open project";
    apply(reply::ProjectOpened{"/p/broken.vtproject", broken, some_analysis(), {}});
    EXPECT_EQ(app_.files.status, "Invalid project");
    EXPECT_EQ(app_.files.failure, "Invalid project");
    EXPECT_EQ(app_.files.source->track, snapshot.source.audio);
    EXPECT_EQ(app_.project_path, "/p/session.vtproject");
    EXPECT_FALSE(app_.pending_open.has_value());
    EXPECT_FALSE(app_.audition.mix_assist_armed());
    EXPECT_FALSE(app_.saving);
    EXPECT_FALSE(app_.progress_caption.has_value());
}

TEST_F(JobReplies, ASavedProjectIsRememberedAndReleasesTheWaitingRequest) {
    open_file("/music/mix.wav", noise_track(4800));
    edit_a_dial();
    ASSERT_TRUE(has_unsaved_work(app_));
    // Closing while the save runs waits for its reply.
    app_.saving = true;
    // With a save running the request is kept without a prompt, since the save may well take the
    // unsaved changes and make the question needless.
    harness_.run([&](toolkit::Context& ctx) { request_open(app_, ctx, open_request::Quit{}); });
    EXPECT_FALSE(app_.quitting);
    EXPECT_EQ(app_.page.unsaved_prompt, UnsavedPrompt::None) << "no prompt while the save runs";

    // Taken after the edit, so it holds everything the application has. When the reply makes it
    // the saved state nothing differs any more, and the waiting quit can run in that same frame.
    const ProjectSnapshot saved = *build_project_snapshot(app_);
    const auto frame = apply(reply::ProjectSaved{"/p/song.vtproject", saved});
    EXPECT_EQ(app_.files.status, "Saved");
    EXPECT_FALSE(app_.saving);
    EXPECT_EQ(app_.project_path, "/p/song.vtproject");
    EXPECT_EQ(app_.recent_projects, std::vector<std::string>{"/p/song.vtproject"});
    EXPECT_TRUE(app_.quitting) << "the save took the unsaved changes, so the quit runs";
    EXPECT_TRUE(closes_window(frame));
}

TEST_F(JobReplies, AnOpenWaitingForASaveStillFacesTheUnsavedChangesMadeMeanwhile) {
    open_file("/music/mix.wav", noise_track(4800));
    app_.saving = true;
    // Taken before the edit below, so the saved state lacks one flipped switch. The reply then
    // finds a difference and asks, with the open still waiting, instead of replacing the session.
    const ProjectSnapshot saved = *build_project_snapshot(app_);
    harness_.run([&](toolkit::Context& ctx) { request_open(app_, ctx, open_request::Path{"/music/b.wav"}); });
    edit_a_dial();  // after the save took its snapshot
    apply(reply::ProjectSaved{"/p/song.vtproject", saved});
    EXPECT_EQ(app_.page.unsaved_prompt, UnsavedPrompt::ForOpen);
    ASSERT_TRUE(app_.pending_open.has_value());
    EXPECT_EQ(std::get<open_request::Path>(*app_.pending_open).path, "/music/b.wav");
}

TEST_F(JobReplies, ASaveOfTheChosenProposalClosesTheProposals) {
    open_file("/music/mix.wav", noise_track(4800));
    const struct {
        bool same_choice;
        bool closed;
    } rows[] = {{true, true}, {false, false}};
    for (const auto& row : rows) {
        // Opened again for each row, because the first row's reply closes the proposals.
        show_proposals();
        Patch remembered = effective_patch_of_selected(*app_.audition.session());
        // A changed gain stands for a user who altered or switched the proposal after choosing to
        // save. The save then no longer covers what is shown, so the proposals stay open, yet the
        // remembered patch is forgotten either way.
        if (!row.same_choice) set_patch_value(remembered, ParamId::Gain, 1.0f);
        app_.remembered_proposal_patch = remembered;
        apply(reply::ProjectSaved{"/p/song.vtproject", *build_project_snapshot(app_)});
        EXPECT_EQ(!app_.audition.session().has_value(), row.closed);
        EXPECT_FALSE(app_.remembered_proposal_patch.has_value());
    }
}

TEST_F(JobReplies, OpenRequestsWaitForTheAnswerToUnsavedChanges) {
    EXPECT_FALSE(has_unsaved_work(app_)) << "nothing loaded";
    open_file("/music/mix.wav", noise_track(4800));
    edit_a_dial();
    EXPECT_TRUE(session_differs_from_saved(app_));
    // Moved off the saved position on purpose: the check after the history reset shows that this
    // difference alone is no unsaved work.
    app_.playback.position = 0.7f;
    const struct {
        OpenRequest request;
        UnsavedPrompt prompt;
    } rows[] = {{open_request::Path{"/music/b.wav"}, UnsavedPrompt::ForOpen},
                {open_request::Demo{}, UnsavedPrompt::ForOpen},
                {open_request::Quit{}, UnsavedPrompt::ForQuit}};
    for (const auto& row : rows) {
        const auto frame = harness_.run([&](toolkit::Context& ctx) { request_open(app_, ctx, row.request); });
        EXPECT_EQ(app_.page.unsaved_prompt, row.prompt);
        // The variant's index tells which kind of request waits. Each row replaces the request of
        // the row before, so requests do not queue up.
        EXPECT_EQ(app_.pending_open->index(), row.request.index()) << "the newest request waits";
        EXPECT_FALSE(app_.quitting);
        EXPECT_FALSE(closes_window(frame));
    }
    app_.page.pending_save_choice = 0;
    app_.remembered_proposal_patch = Patch{};
    cancel_pending_request(app_);
    EXPECT_FALSE(app_.pending_open.has_value());
    EXPECT_FALSE(app_.remembered_proposal_patch.has_value());
    EXPECT_EQ(app_.page.unsaved_prompt, UnsavedPrompt::None);
    EXPECT_EQ(app_.page.pending_save_choice, kNoSaveChoice);

    // Unsaved edits inside the proposals count too, except in the plug-in, which has nothing to lose.
    ASSERT_TRUE(reset_program_history(history(), app_.files.saved_project->program).ok());
    EXPECT_FALSE(has_unsaved_work(app_)) << "the play position is not an unsaved change";
    show_proposals();
    EXPECT_FALSE(has_unsaved_work(app_));
    AuditionSession& proposals = *app_.audition.session();
    ASSERT_TRUE(apply_patch_to_selected(proposals, factory_preset_patches()[2]).ok());
    EXPECT_TRUE(has_unsaved_work(app_));
    StudioState hosted(true);
    // The hosted studio gets the same source and saved project and an equally edited proposal, so
    // only the hosted flag can explain the different answer.
    hosted.files = app_.files;
    hosted.audition.session() = load_factory_preset(hosted.audition.main(), 7).value();
    ASSERT_TRUE(apply_patch_to_selected(*hosted.audition.session(), factory_preset_patches()[2]).ok());
    EXPECT_FALSE(has_unsaved_work(hosted));

    // Quitting without unsaved work closes the window; afterwards every request is dropped.
    app_.audition.close_session();
    const auto frame = harness_.run([&](toolkit::Context& ctx) { request_open(app_, ctx, open_request::Quit{}); });
    EXPECT_TRUE(app_.quitting);
    EXPECT_TRUE(closes_window(frame));
    // With an unsaved edit a request would normally wait behind a prompt. Nothing waiting and no
    // play on arrival, which running the demo would set, show that after a quit the request is
    // neither kept nor run.
    edit_a_dial();
    harness_.run([&](toolkit::Context& ctx) { request_open(app_, ctx, open_request::Demo{}); });
    EXPECT_FALSE(app_.pending_open.has_value());
    EXPECT_FALSE(app_.play_after_load);
}

TEST_F(JobReplies, RunningAnOpenSetsWhetherItPlaysOnArrival) {
    app_.play_after_load = true;
    // Calling this directly passes over the check for unsaved changes that request_open makes. The
    // flag was set to true first, so the false after a file is the call's own doing.
    harness_.run([&](toolkit::Context& ctx) { run_open_request(app_, ctx, open_request::Path{"/a.wav"}); });
    EXPECT_FALSE(app_.play_after_load);
    harness_.run([&](toolkit::Context& ctx) { run_open_request(app_, ctx, open_request::Demo{}); });
    EXPECT_TRUE(app_.play_after_load);
}

TEST_F(JobReplies, RecentProjectsKeepOneEntryPerPathNewestFirst) {
    toolkit::Context& ctx = harness_.context();
    // Nine paths, 0 to 8, go into a list that holds eight, which leaves 8 down to 1.
    for (int i = 0; i < 9; ++i) update_recent_projects(app_, ctx, "/p/" + std::to_string(i) + ".vtproject");
    ASSERT_EQ(app_.recent_projects.size(), 8u);
    EXPECT_EQ(app_.recent_projects.front(), "/p/8.vtproject");
    EXPECT_EQ(app_.recent_projects.back(), "/p/1.vtproject") << "a ninth path drops the oldest";

    // A path already listed moves to the front and pushes nothing out: 8 7 6 5 4 3 2 1 becomes 4 8
    // 7 6 5 3 2 1.
    update_recent_projects(app_, ctx, "/p/4.vtproject");
    EXPECT_EQ(app_.recent_projects.front(), "/p/4.vtproject");
    EXPECT_EQ(std::count(app_.recent_projects.begin(), app_.recent_projects.end(), "/p/4.vtproject"), 1);
    EXPECT_EQ(app_.project_path, "/p/4.vtproject");

    // The byte 0xff occurs in no valid UTF-8 text, so this path cannot be kept as text and the
    // list must stay as it was.
    update_recent_projects(app_, ctx, std::string("/p/\xff.vtproject"));
    EXPECT_EQ(app_.recent_projects.front(), "/p/4.vtproject") << "not valid UTF-8: not listed";
    ContextPersistedMemory memory(ctx);
    EXPECT_EQ(persisted_recent_projects(memory), app_.recent_projects);

    // No path means clearing the list, and the stored copy in the context has to be emptied with
    // it.
    update_recent_projects(app_, ctx, std::nullopt);
    EXPECT_TRUE(app_.recent_projects.empty());
    EXPECT_EQ(persisted_recent_projects(memory), std::vector<std::string>{});
}

// Works in a fresh folder as the current directory, and goes back to the earlier one afterwards.
class InFreshFolder {
public:
    InFreshFolder() : earlier_(std::filesystem::current_path()) {
        // The process id keeps test processes that run side by side out of each other's folder.
        // What an earlier process with the same id left behind is removed before the folder is
        // made.
        folder_ = std::filesystem::temp_directory_path() / ("veltrane-recent-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "media");
        // Resolving needs an existing folder, so it comes after the creation. It takes symbolic
        // links out of the temporary path itself, without which the expected absolute paths could
        // differ from the resolved ones.
        folder_ = std::filesystem::canonical(folder_);
        std::filesystem::current_path(folder_);
    }
    ~InFreshFolder() {
        // The current directory is put back first, so that the process does not stand in a folder
        // that is being removed.
        std::filesystem::current_path(earlier_);
        std::filesystem::remove_all(folder_);
    }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path earlier_;
    std::filesystem::path folder_;
};

TEST_F(JobReplies, RecentProjectsHoldEachFileOnceByItsAbsolutePath) {
    const InFreshFolder here;
    std::filesystem::create_directory_symlink(here.folder() / "media", here.folder() / "linked");
    // Only the media folder exists, x.vtproject is never written. Each spelling below must
    // therefore be resolved through its folder, without the file being there.
    const std::string absolute = (here.folder() / "media" / "x.vtproject").string();
    toolkit::Context& ctx = harness_.context();
    for (const std::string& spelling :
         {std::string("media/x.vtproject"), absolute, std::string("./media/../media//x.vtproject"),
          std::string("linked/x.vtproject"), (here.folder() / "linked" / "." / "x.vtproject").string()}) {
        // Relative, absolute, dotted and linked spellings all lead to the one path, so the list
        // stays at a single entry through all five rounds.
        update_recent_projects(app_, ctx, spelling);
        EXPECT_EQ(app_.recent_projects, std::vector<std::string>{absolute}) << spelling;
        EXPECT_EQ(app_.project_path, absolute) << spelling;
    }
    update_recent_projects(app_, ctx, std::string("media/y.vtproject"));
    EXPECT_EQ(app_.recent_projects,
              (std::vector<std::string>{(here.folder() / "media" / "y.vtproject").string(), absolute}))
        << "a file not written yet is spelled the same way";
    ContextPersistedMemory memory(ctx);
    EXPECT_EQ(persisted_recent_projects(memory), app_.recent_projects);
}

}  // namespace
}  // namespace veltrane
