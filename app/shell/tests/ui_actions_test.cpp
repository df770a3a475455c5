// Carrying out the page's actions: the state before and after, the status and failure texts, and the
// messages the device, job and presets workers receive.

#include "app/shell/ui_actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/test_support/scratch_folder.h"
#include "app/shell/open_request.h"
#include "app/shell/tests/io_worker_double.h"
#include "app/shell/transport_actions.h"
#include "app/state/app_values.h"
#include "app/state/context_persisted_memory.h"
#include "app/state/library_key.h"
#include "app/state/route_persistence.h"
#include "engine/api/program.h"
#include "engine/jobs/offline_render.h"
#include "toolkit/testing/harness.h"

namespace veltrane {
namespace {

using toolkit::testing::Harness;
using namespace audition;

// 9,600 interleaved samples of 0.1 at 48 kHz: short enough to build afresh for each use, and not
// silent.
SharedTrack action_track() { return track_from_interleaved(48'000, std::vector<float>(2 * 4'800, 0.1f)).value(); }

// Three fresh histories give a session whose valid proposal indexes are 0 to 2, so index 3 is the
// first one that a selection has to turn down.
AuditionSession three_proposals() {
    return audition_session_from_proposals(
        AssistProposals{{create_program_history(), create_program_history(), create_program_history()}, 0, Patch{}});
}

// Builds an entry whose parts can be told apart: with id 1 the id bytes are 1 and the revision
// bytes are 2. The bass value marks the patch, so a test can see from the program alone which
// entry was applied.
LibraryEntry library_entry(std::string name, uint8_t id, float bass) {
    LibraryEntry entry{std::move(name), default_program().scenes[0].patch, Uuid{}, Uuid{}};
    entry.id.bytes.fill(id);
    entry.revision.bytes.fill(static_cast<uint8_t>(id + 1));
    set_patch_value(entry.patch, ParamId::Bass, bass);
    return entry;
}

// The application with its device worker played by the test, driven through one frame per action.
class UiActionRuns : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the folder is in place
    // before a fixture object and its StudioState exist. The last argument of setenv replaces a
    // value the caller's environment may already hold.
    static void SetUpTestSuite() {
        // The presets worker that a library lookup may start keeps its folder in the test's own data home.
        data_home_ = new test::ScratchFolder("ui-actions-data");
        ::setenv("XDG_DATA_HOME", data_home_->path().c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete data_home_;
        data_home_ = nullptr;
    }
    // Static because the suite-level functions run without a fixture object. The tests of the
    // suite share this one folder, so what one leaves there is still present for the next.
    static inline test::ScratchFolder* data_home_ = nullptr;

    // An action needs a toolkit context, which the harness hands out inside a frame. The callback
    // has run by the time this returns, so a test can check app_ and the worker's messages on the
    // next line.
    void run(const UiAction& action) {
        harness_.run([&](toolkit::Context& ctx) { run_ui_action(app_, ctx, action); });
    }

    // Puts the track in place by hand, the same shared track for the file and for playback.
    // Nothing is sent to the device worker, so a later count of messages covers just the action
    // under test. The missing analysis is deliberate input: the track counts as loaded but not yet
    // analysed.
    void load_track() {
        app_.files.source = LoadedAudio{"/music/take.wav", "take.wav", action_track(), std::nullopt};
        app_.playback.track = app_.files.source->track;
    }

    // Reads the user's own program, not the proposal on show. Comparing it with
    // effective_patch_of_selected tells which of the two an edit reached.
    float main_value(ParamId id) { return patch_value(effective_patch(app_.audition.main().current()), id); }

    Harness harness_;
    StudioState app_{false};
    // Built from app_.playback.worker, so it has to be declared after app_: members are
    // initialised in the order of declaration. Its sent() hands over the messages received since
    // the last call and empties the queue, which the tests rely on both for counting and for
    // making room.
    test::IoWorkerDouble worker_{app_.playback.worker};
};

// Both ends belong to the selection: 0.25 and 0.5 keep it, while 0.2499 and 0.5001 clear it. The
// position is taken as asked in either case.
TEST_F(UiActionRuns, ASeekOutsideTheSelectionClearsIt) {
    const Passage selection{0.25f, 0.5f, -14.0f};
    struct Case {
        float position;
        bool keeps;
    };
    for (const Case& c : {Case{0.25f, true}, Case{0.5f, true}, Case{0.4f, true}, Case{0.2499f, false}, Case{0.5001f, false}}) {
        // Set again for each case, because a case that clears the selection would otherwise leave
        // nothing for the next one to keep.
        app_.selection = selection;
        run(ui_action::Seek{c.position});
        EXPECT_EQ(app_.selection.has_value(), c.keeps) << c.position;
        EXPECT_EQ(app_.playback.position, c.position);
    }
}

// Setting a selection is also a transport action: the position jumps to its start, 0.3, and a
// single message to the device worker starts playback.
TEST_F(UiActionRuns, ASelectionMovesThereAndPlays) {
    load_track();
    run(ui_action::SetSelection{Passage{0.3f, 0.6f, -10.0f}});
    EXPECT_EQ(app_.playback.position, 0.3f);
    EXPECT_TRUE(app_.playback.playing);
    EXPECT_EQ(worker_.sent().size(), 1u);
    run(ui_action::SetSelection{std::nullopt});
    EXPECT_FALSE(app_.selection.has_value());
    EXPECT_EQ(app_.playback.position, 0.3f) << "clearing the selection moves nothing";
}

TEST_F(UiActionRuns, ARouteIsNormalisedAndStoredOnlyWhenItChanges) {
    // Reads the stored route back in a frame of its own, since the persisted memory is reached
    // through a context. An empty result means that no route has been stored so far.
    const auto stored = [&] {
        std::optional<Route> route;
        harness_.run([&](toolkit::Context& ctx) {
            ContextPersistedMemory memory(ctx);
            route = persisted_route(memory);
        });
        return route;
    };
    // A default route equals the one the application starts with, so this request is no change and
    // must leave the storage untouched.
    run(ui_action::SetRoute{Route{}});
    EXPECT_FALSE(stored().has_value()) << "the current route changes nothing";
    struct Case {
        uint32_t asked, kept;
    };
    // Sizes that are not accepted fall back to 512 and are not rounded to a neighbour: 100 becomes
    // 512, not 64. Each kept size differs from the one before it, so every case is a real change
    // that has to be stored. The last case leaves 512, which the hosted check below expects.
    for (const Case& c : {Case{100, 512}, Case{64, 64}, Case{4096, 512}, Case{2048, 2048}, Case{0, 512}}) {
        run(ui_action::SetRoute{Route{"Mic", "Desk", c.asked}});
        EXPECT_EQ(stored(), (Route{"Mic", "Desk", c.kept})) << c.asked;
    }
    app_.hosted = true;
    // The default route differs from the current one here, so the request would show in
    // playback.route if hosting did not block it.
    run(ui_action::SetRoute{Route{}});
    EXPECT_EQ(app_.playback.route, (Route{"Mic", "Desk", 512})) << "a hosted editor keeps the host's";
}

// The pending flag is what stops a second request: two actions in a row give one message. When the
// queue refuses the message the flag has to stay false, or later requests would be swallowed while
// no answer is on its way.
TEST_F(UiActionRuns, DeviceListsAreAskedForOnceAndARefusalIsShown) {
    run(ui_action::RequestDevices{});
    run(ui_action::RequestDevices{});
    ASSERT_EQ(worker_.sent().size(), 1u);
    EXPECT_TRUE(app_.playback.device_lists_pending);

    // Stands in for the worker's answer, so that the next request gets as far as sending.
    app_.playback.device_lists_pending = false;
    // Fills the command queue to its capacity, so the next send is refused. This works because the
    // sent() call above emptied the queue; a leftover message would make the last of these sends
    // fail.
    for (size_t i = 0; i < kIoCommandCapacity; ++i) ASSERT_EQ(send_io_command(app_.playback.worker, IoCommand::list_devices()), kSuccessCode);
    // Armed so that the check below can show that a failure also disarms the mix assistant.
    app_.audition.arm_mix_assist();
    run(ui_action::RequestDevices{});
    EXPECT_EQ(app_.files.failure, "Finish the current task first");
    EXPECT_FALSE(app_.audition.mix_assist_armed());
    EXPECT_FALSE(app_.playback.device_lists_pending);

    (void)worker_.sent();
    // Cleared so that an empty text at the end proves that neither of the next two requests failed
    // aloud. The queue has room again, so the hosted request is held back by hosting alone.
    app_.files.failure.clear();
    app_.hosted = true;
    run(ui_action::RequestDevices{});
    app_.hosted = false;
    app_.playback.worker = IoWorker();
    run(ui_action::RequestDevices{});
    EXPECT_TRUE(app_.files.failure.empty()) << "hosted, or without the worker, nothing happens";
    EXPECT_FALSE(app_.playback.device_lists_pending);
}

TEST_F(UiActionRuns, LiveInputStartsOnFreshTapsAndARefusalIsShown) {
    // Holding the old taps keeps them alive, so the new ones cannot be given the same address and
    // the comparison of the two pointers below is meaningful.
    const std::shared_ptr<AnalysisTaps> old_taps = app_.playback.taps;
    app_.audition.arm_mix_assist();
    run(ui_action::ToggleLiveInput{});
    // Kept in a variable because sent() empties the queue, and several fields of the one message
    // are checked.
    std::vector<IoCommand> sent = worker_.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, IoCommand::Kind::StartPlayback);
    EXPECT_EQ(sent[0].request->track, nullptr) << "live input has no track";
    // The worker and the application must share the same taps object, or the page would read
    // meters that the running audio does not feed.
    EXPECT_EQ(sent[0].request->taps, app_.playback.taps);
    EXPECT_NE(app_.playback.taps, old_taps);
    EXPECT_TRUE(app_.live);
    EXPECT_TRUE(app_.playback.playing);
    EXPECT_EQ(app_.files.status, "Preparing audio");
    EXPECT_FALSE(app_.audition.mix_assist_armed());

    // The same action stops live input when it is on. Reading the messages here also empties the
    // queue, which the fill below depends on.
    run(ui_action::ToggleLiveInput{});
    EXPECT_FALSE(app_.live);
    EXPECT_EQ(worker_.sent().back().kind, IoCommand::Kind::StopPlayback);

    for (size_t i = 0; i < kIoCommandCapacity; ++i) ASSERT_EQ(send_io_command(app_.playback.worker, IoCommand::list_devices()), kSuccessCode);
    // A refused start has to leave live off, so that the page does not show live input while none
    // is running.
    run(ui_action::ToggleLiveInput{});
    EXPECT_FALSE(app_.live);
    EXPECT_EQ(app_.files.failure, "Finish the current task first");

    app_.files.failure.clear();
    // A missing worker differs from a full queue: the action does nothing and reports no failure.
    app_.playback.worker = IoWorker();
    run(ui_action::ToggleLiveInput{});
    EXPECT_FALSE(app_.live);
    EXPECT_TRUE(app_.files.failure.empty());
}

TEST_F(UiActionRuns, AuditionEditsTheProgramOrTheProposalOnShow) {
    app_.audition.arm_mix_assist();
    // The assistant is disarmed even though the command changes nothing, and a command without
    // effect leaves no undo entry.
    run(ui_action::Audition{LoadFactoryPreset{72}});
    EXPECT_FALSE(app_.audition.mix_assist_armed());
    EXPECT_EQ(app_.audition.main().undo_entries().size(), 0u) << "factory preset 72 does not exist";

    run(ui_action::Audition{SetValue{3.0f, ParamId::Bass}});
    EXPECT_EQ(main_value(ParamId::Bass), 3.0f);
    // A value that is not a number is refused with a status text, and the earlier 3.0 stays.
    run(ui_action::Audition{SetValue{NAN, ParamId::Bass}});
    EXPECT_EQ(app_.files.status, "File error");
    EXPECT_EQ(main_value(ParamId::Bass), 3.0f);

    // From here on a session is open, so edits go to the selected proposal and the main program
    // keeps its 3.0. The two values, 3.0 and -2.0, show which side was written.
    app_.audition.session() = three_proposals();
    run(ui_action::Audition{SetValue{-2.0f, ParamId::Bass}});
    EXPECT_EQ(main_value(ParamId::Bass), 3.0f) << "the proposal on show takes the edit";
    EXPECT_EQ(patch_value(effective_patch_of_selected(*app_.audition.session()), ParamId::Bass), -2.0f);

    commit_selected_edit(*app_.audition.session(), true);  // the user's own version plays
    run(ui_action::Audition{SetValue{-4.0f, ParamId::Bass}});
    EXPECT_EQ(patch_value(effective_patch_of_selected(*app_.audition.session()), ParamId::Bass), -2.0f)
        << "refused while the user's own version plays";
    // Bypass is the exception to the refusal above: the -4.0 for bass was dropped, while bypass
    // first unfreezes the session and is then written to the proposal.
    run(ui_action::Audition{SetValue{1.0f, ParamId::Bypass}});
    EXPECT_FALSE(app_.audition.session()->frozen) << "bypass returns to the proposal first";
    EXPECT_EQ(patch_value(effective_patch_of_selected(*app_.audition.session()), ParamId::Bypass), 1.0f);

    run(ui_action::Audition{SelectScene{SceneSlot::B}});
    EXPECT_FALSE(app_.audition.session().has_value()) << "a scene change ends the proposals";
    EXPECT_EQ(app_.audition.main().current().selected, SceneSlot::B);
}

// Follows one session through its life: select, compare, edit, keep. Keeping copies the proposal's
// edit to the main program, while closing simply drops the session.
TEST_F(UiActionRuns, ProposalsAreChosenComparedKeptAndClosed) {
    run(ui_action::SelectProposal{1});  // no session: nothing
    app_.audition.session() = three_proposals();
    run(ui_action::SelectProposal{2});
    EXPECT_EQ(app_.audition.session()->selected, std::optional<uint8_t>(2));
    run(ui_action::SelectProposal{3});
    EXPECT_EQ(app_.audition.session()->selected, std::optional<uint8_t>(2)) << "there is no fourth proposal";

    run(ui_action::CompareMyVersion{1});
    EXPECT_TRUE(app_.audition.session()->frozen);
    // Needed before the edit below as well, since value edits are refused while the session is
    // frozen.
    run(ui_action::SelectProposal{0});
    EXPECT_FALSE(app_.audition.session()->frozen) << "choosing a proposal leaves the user's own version";

    // Written to proposal 0, so finding 5.0 in the main program afterwards shows that keeping
    // carried it over.
    run(ui_action::Audition{SetValue{5.0f, ParamId::Air}});
    run(ui_action::KeepProposal{});
    EXPECT_FALSE(app_.audition.session().has_value());
    EXPECT_EQ(main_value(ParamId::Air), 5.0f);

    run(ui_action::ToggleMixAssist{});
    EXPECT_FALSE(app_.audition.mix_assist_armed()) << "armed, and without a track or live input disarmed again";
    EXPECT_EQ(app_.files.failure, "No signal to analyze");
    // Armed directly, because without a signal the toggle cannot leave it armed, as the lines
    // above show. The next toggle then takes the disarming path.
    app_.audition.arm_mix_assist();  // waiting for the analysis
    run(ui_action::ToggleMixAssist{});
    EXPECT_FALSE(app_.audition.mix_assist_armed());
    app_.audition.session() = three_proposals();
    run(ui_action::CloseMixAssist{});
    EXPECT_FALSE(app_.audition.session().has_value());
}

TEST_F(UiActionRuns, LibraryPresetsAreFoundByTheirWholeKey) {
    app_.library_entries = {library_entry("Warm", 1, 4.0f), library_entry("Bright", 7, -3.0f)};
    const LibraryKey warm = library_key(app_.library_entries[0]);
    LibraryKey stale = warm;
    // Same preset, one bit of the last byte changed. A lookup that compared only part of the key
    // could still find the entry and act on a version the user has not seen.
    stale[31] ^= 1;  // the entry was written again since

    // Given a value other than None beforehand, so the check shows that a failed lookup closes an
    // open sheet.
    app_.page.preset_sheet_mode = PendingPresetOperation::Rename;
    run(ui_action::ApplyLibraryPreset{stale});
    EXPECT_EQ(app_.files.failure, "This preset changed in another window");
    EXPECT_EQ(app_.page.preset_sheet_mode, PendingPresetOperation::None);
    EXPECT_FALSE(app_.current_library_preset.has_value());

    app_.audition.session() = three_proposals();
    run(ui_action::ApplyLibraryPreset{warm});
    EXPECT_EQ(main_value(ParamId::Bass), 4.0f);
    // Only the id is remembered, not the whole key with its revision.
    EXPECT_EQ(app_.current_library_preset, app_.library_entries[0].id.bytes);
    EXPECT_FALSE(app_.audition.session().has_value());

    app_.files.failure.clear();
    // The sheet starts with the name of the entry found, and the last argument, 9, is passed
    // through to it.
    run(ui_action::OpenPresetSheet{PendingPresetOperation::Rename, library_key(app_.library_entries[1]), 9});
    EXPECT_EQ(app_.page.preset_sheet_mode, PendingPresetOperation::Rename);
    EXPECT_EQ(app_.page.preset_sheet_name, "Bright");
    EXPECT_EQ(app_.page.preset_sheet_extra, 9);
    // The rename sheet from above is still open here, so this also shows that a stale key closes
    // the sheet instead of leaving the earlier one up.
    run(ui_action::OpenPresetSheet{PendingPresetOperation::Delete, stale, 0});
    EXPECT_EQ(app_.page.preset_sheet_mode, PendingPresetOperation::None);
    EXPECT_EQ(app_.files.failure, "This preset changed in another window");

    app_.audition.session() = three_proposals();
    // Saving as new starts from an empty name, not from the "Bright" of the earlier rename.
    run(ui_action::OpenPresetSheet{PendingPresetOperation::SaveNew, LibraryKey{}, 0});
    EXPECT_FALSE(app_.audition.session().has_value()) << "saving keeps the proposal first";
    EXPECT_EQ(app_.page.preset_sheet_mode, PendingPresetOperation::SaveNew);
    EXPECT_EQ(app_.page.preset_sheet_name, "");
}

TEST_F(UiActionRuns, MeterResetDropsTheMeasurementAndRestartsTheLoudness) {
    // The fields start at values that differ from their resting ones, so each check below can fail
    // if the reset misses its field.
    app_.files.level_measurement = LevelAdjustment{};
    app_.playback.live_view.current_meters.integrated = -9.0f;
    app_.playback.live_view.current_meters.match_gain = 2.0f;
    app_.playback.live_view.trace_history.resize(600);
    run(ui_action::ResetMeters{});
    EXPECT_FALSE(app_.files.level_measurement.has_value());
    const MeterSnapshot& meters = app_.playback.live_view.current_meters;
    EXPECT_EQ(meters.integrated, -120.0f);
    EXPECT_EQ(meters.compressor_detector, -120.0f) << "the detector, not the match gain, rests at -120";
    EXPECT_EQ(meters.match_gain, 0.0f);
    EXPECT_TRUE(app_.playback.live_view.trace_history.empty());
    // The loudness restart is a request left on the shared taps, not something done at once. It is
    // still set here because no audio is running to take it up.
    EXPECT_TRUE(app_.playback.taps->loudness_reset_request.load());
}

// The reference minus the source gives +6, 0, 0 and -6 for the four levels, so bass has to rise
// and air has to fall. The test checks the direction and not the amount.
TEST_F(UiActionRuns, MatchToneMovesTheToneStageTowardTheReference) {
    TrackAnalysis source{};
    TrackAnalysis reference{};
    source.average.tone_levels = {-20.0f, -20.0f, -20.0f, -20.0f};
    reference.average.tone_levels = {-14.0f, -20.0f, -20.0f, -26.0f};
    run(ui_action::MatchTone{});  // no reference: nothing
    EXPECT_EQ(app_.audition.main().undo_entries().size(), 0u);

    // Both files carry an analysis, since the match is worked out from their average tone levels.
    app_.files.source = LoadedAudio{std::nullopt, "take.wav", action_track(), source};
    app_.files.reference = LoadedAudio{std::nullopt, "ref.wav", action_track(), reference};
    run(ui_action::MatchTone{});
    EXPECT_GT(main_value(ParamId::Bass), 0.0f);
    EXPECT_LT(main_value(ParamId::Air), 0.0f);

    run(ui_action::RemoveReference{});
    EXPECT_FALSE(app_.files.reference.has_value());
}

TEST_F(UiActionRuns, SettingsSheetsAndPromptFlags) {
    run(ui_action::ToggleRepeat{});
    EXPECT_TRUE(app_.repeat);
    run(ui_action::SetMonitoring{1, 3});
    EXPECT_EQ(app_.compare, 1);
    EXPECT_EQ(app_.listen_mode, 3);
    run(ui_action::OpenExport{});
    EXPECT_TRUE(app_.page.export_open);

    app_.page.unsaved_prompt = UnsavedPrompt::ForOpen;
    // Without a track there is nothing to save, yet the prompt must still close, and no save
    // choice may be left pending.
    run(ui_action::SaveProject{1});  // no track
    EXPECT_EQ(app_.page.unsaved_prompt, UnsavedPrompt::None);
    EXPECT_EQ(app_.page.pending_save_choice, kNoSaveChoice);
    load_track();
    app_.audition.session() = three_proposals();
    // With a session open, saving is held back and the action's argument, 1, is kept as the
    // pending choice until it is continued or cancelled.
    run(ui_action::SaveProject{1});
    EXPECT_EQ(app_.page.pending_save_choice, 1) << "the save-choice sheet asks which version to save";
    app_.page.unsaved_prompt = UnsavedPrompt::ForQuit;
    run(ui_action::CancelPending{});
    EXPECT_EQ(app_.page.pending_save_choice, kNoSaveChoice);
    EXPECT_EQ(app_.page.unsaved_prompt, UnsavedPrompt::None);

    // The track and the session are still in place, so the same action would ask for a choice if
    // the editor were not hosted.
    app_.hosted = true;
    run(ui_action::SaveProject{0});
    EXPECT_EQ(app_.page.pending_save_choice, kNoSaveChoice) << "a hosted editor saves no project";
}

TEST_F(UiActionRuns, TheRecentListIsClearedAndStored) {
    app_.recent_projects = {"/a.vtproject", "/b.vtproject"};
    run(ui_action::ClearRecent{});
    EXPECT_TRUE(app_.recent_projects.empty());
    // Read in a later frame than the action, so the result comes from the persisted memory and not
    // from app_.
    harness_.run([&](toolkit::Context& ctx) {
        ContextPersistedMemory memory(ctx);
        EXPECT_EQ(persisted_recent_projects(memory), std::vector<std::string>{});
    });
}

TEST_F(UiActionRuns, JobsAreCancelledAndLevelAdjustmentsSubmitted) {
    run(ui_action::CancelJob{});  // no worker: nothing
    run(ui_action::AdjustLevel{-14.0f});
    EXPECT_EQ(app_.files.status, "Ready");

    // A real job worker, unlike the played device worker. The checks look at the queue's state
    // right after submission and do not wait for a result.
    app_.jobs = JobQueue(std::move(spawn_job_worker(WakeHandle{}).value()));
    app_.audition.session() = three_proposals();
    run(ui_action::AdjustLevel{-14.0f});
    EXPECT_FALSE(app_.audition.session().has_value()) << "the proposal on show is kept first";
    EXPECT_FALSE(app_.jobs.busy()) << "without a track nothing is measured";

    load_track();
    run(ui_action::AdjustLevel{-14.0f});
    EXPECT_TRUE(app_.jobs.busy());
    run(ui_action::CancelJob{});
    // Cancelling raises a flag on the job's progress; the job itself has to notice it.
    EXPECT_TRUE(app_.jobs.progress()->cancel_requested());
}

TEST_F(UiActionRuns, TheDemoOpensOrPlaysOrWaitsForTheJobWorker) {
    // The wish to play is recorded even though no job could be started, so it is not lost before a
    // worker exists.
    run(ui_action::TryDemo{});  // no track, no job worker: it waits
    EXPECT_TRUE(app_.play_after_load);
    EXPECT_FALSE(app_.jobs.busy());

    app_.jobs = JobQueue(std::move(spawn_job_worker(WakeHandle{}).value()));
    // Reset by hand, so that the check below proves that this second action sets the flag again.
    app_.play_after_load = false;
    load_track();  // a file of the user's
    run(ui_action::TryDemo{});
    EXPECT_TRUE(app_.jobs.busy()) << "the demo is opened";
    EXPECT_TRUE(app_.play_after_load) << "and plays once it arrives";
    EXPECT_EQ(app_.files.status, "Analyzing");

    // An empty name is what marks the loaded file as the demo. With "take.wav" the action opened
    // the demo; with the same track under an empty name it goes straight to playback.
    app_.files.source->name.clear();  // the demo is loaded
    app_.play_after_load = false;
    (void)worker_.sent();
    run(ui_action::TryDemo{});
    EXPECT_FALSE(app_.play_after_load);
    ASSERT_EQ(worker_.sent().size(), 1u) << "paused, it starts playing";
    EXPECT_TRUE(app_.playback.playing);
    run(ui_action::TryDemo{});
    EXPECT_TRUE(worker_.sent().empty()) << "playing, nothing changes";
    EXPECT_TRUE(app_.playback.playing);
}

TEST_F(UiActionRuns, RecentProjectsOpenThroughTheGateAndTheQuitClosesTheWindow) {
    app_.jobs = JobQueue(std::move(spawn_job_worker(WakeHandle{}).value()));
    // The files need not exist: a busy queue shows that the open was submitted, not that it
    // succeeded.
    app_.recent_projects = {"/nowhere/a.vtproject", "/nowhere/b.vtproject"};
    // Indexes count from 0, so with two entries 2 is the first one out of range and 1 is the last
    // valid one.
    run(ui_action::OpenRecent{2});
    EXPECT_FALSE(app_.jobs.busy()) << "past the end of the list: nothing";
    run(ui_action::OpenRecent{1});
    EXPECT_TRUE(app_.jobs.busy());
    EXPECT_EQ(app_.files.status, "Open project");

    bool close_sent = false;
    // Calls the harness directly instead of run(), because the request to close the window is
    // found in the frame's platform commands, which run() discards.
    const auto frame = harness_.run([&](toolkit::Context& ctx) { run_ui_action(app_, ctx, ui_action::Quit{}); });
    for (const auto& command : frame.platform.commands)
        close_sent = close_sent || std::holds_alternative<toolkit::viewport_command::Close>(command);
    EXPECT_TRUE(close_sent);
    EXPECT_TRUE(app_.quitting);
}

TEST_F(UiActionRuns, ThePromptIsAnsweredByDiscardingOrCancelling) {
    app_.jobs = JobQueue(std::move(spawn_job_worker(WakeHandle{}).value()));
    app_.pending_open = open_request::Path{"/nowhere/take.wav"};
    app_.page.unsaved_prompt = UnsavedPrompt::ForOpen;
    // 0 is a real choice, distinct from kNoSaveChoice, so cancelling has something to clear.
    app_.page.pending_save_choice = 0;
    run(ui_action::CancelPending{});
    EXPECT_FALSE(app_.pending_open.has_value());
    EXPECT_EQ(app_.page.unsaved_prompt, UnsavedPrompt::None);
    EXPECT_EQ(app_.page.pending_save_choice, kNoSaveChoice);
    // Cancelling has dropped the waiting request, so discarding now finds nothing to open.
    run(ui_action::DiscardAndContinue{});
    EXPECT_FALSE(app_.jobs.busy()) << "nothing was waiting";

    app_.pending_open = open_request::Path{"/nowhere/take.wav"};
    app_.page.unsaved_prompt = UnsavedPrompt::ForOpen;
    run(ui_action::DiscardAndContinue{});
    EXPECT_FALSE(app_.pending_open.has_value());
    EXPECT_EQ(app_.page.unsaved_prompt, UnsavedPrompt::None);
    EXPECT_TRUE(app_.jobs.busy()) << "the waiting file is opened";
}

TEST_F(UiActionRuns, TheSaveChoiceSavesTheUsersVersionOrTheProposal) {
    app_.jobs = JobQueue(std::move(spawn_job_worker(WakeHandle{}).value()));
    load_track();
    const test::ScratchFolder scratch("save-choice");
    // Gives the project a path beforehand, so the save has a destination inside the scratch
    // folder.
    app_.project_path = (scratch / "choice.vtproject").string();
    run(ui_action::ContinueSave{0});
    EXPECT_FALSE(app_.saving) << "no choice is pending";

    app_.audition.session() = three_proposals();
    // With proposals on show this only records the pending choice; the save itself begins with
    // ContinueSave, which does nothing unless a choice is pending.
    run(ui_action::SaveProject{0});
    ASSERT_EQ(app_.page.pending_save_choice, 0);
    run(ui_action::ContinueSave{0});
    EXPECT_EQ(app_.page.pending_save_choice, kNoSaveChoice);
    EXPECT_TRUE(app_.audition.session().has_value()) << "the proposals stay on screen";
    // The proposal's patch at the time of saving is remembered beside the session that stays open.
    EXPECT_EQ(app_.remembered_proposal_patch, effective_patch_of_selected(*app_.audition.session()));
    EXPECT_TRUE(app_.saving);
}

}  // namespace
}  // namespace veltrane
