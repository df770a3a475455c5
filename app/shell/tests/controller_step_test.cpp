// The controller's frame step through the headless harness: scripted dialog outcomes, dropped files,
// focus changes, close requests and preset-library replies fed to `poll_controller`, checked on the
// application's fields, its status and failure texts, the window commands and the files the jobs write.

#include "app/shell/controller_step.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/shell/dialog_routing.h"
#include "app/shell/job_submission.h"
#include "app/shell/picker/open_file_dialog.h"
#include "app/shell/preset_requests.h"
#include "app/shell/studio_state.h"
#include "base/test_support/run_program.h"
#include "engine/audition/audition_session.h"
#include "toolkit/testing/harness.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace command = toolkit::viewport_command;
using toolkit::testing::FrameResult;
using toolkit::testing::Harness;

// Dialogs that finish when the test says so.
class ScriptedDialogs final : public DialogBackend {
public:
    // Keeps the slot of the latest dialog only; an earlier one can no longer be finished from the
    // test.
    std::unique_ptr<RunningDialog> start(const DialogDescription&, std::shared_ptr<DialogSlot> slot) override {
        slot_ = std::move(slot);
        return std::make_unique<RunningDialog>();
    }
    // A dialog must have been started first, otherwise there is no slot to finish.
    void finish(DialogOutcome outcome) { slot_->finish(std::move(outcome)); }

private:
    std::shared_ptr<DialogSlot> slot_;
};

// 4,800 frames in 2 channels at 48,000 are 0.1 s of sound, which keeps the jobs short.
SharedTrack short_track() {
    return track_from_interleaved(48000, std::vector<float>(2 * 4800, 0.1f)).value();
}

// Compares the command's type only; the values inside `wanted` play no part.
bool sends(const FrameResult& frame, const auto& wanted) {
    for (const toolkit::ViewportCommand& c : frame.platform.commands)
        if (std::holds_alternative<std::decay_t<decltype(wanted)>>(c)) return true;
    return false;
}

class ControllerStep : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder;
        // what an earlier process with the same id left behind is removed first.
        root_ = fs::temp_directory_path() / ("veltrane-controller-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        start(false);
    }
    void TearDown() override {
        // The application goes before the folder, since its jobs and its preset library write
        // there.
        app_.reset();
        fs::remove_all(root_);
    }

    // A fresh application with a real job worker and scripted dialogs. The window counts as focused
    // already, so no frame asks for the preset library unless a test wants it.
    void start(bool hosted) {
        app_ = std::make_unique<StudioState>(hosted);
        app_->jobs = JobQueue(std::move(spawn_job_worker(WakeHandle{}).value()));
        // The dialogs are rebuilt in place around the scripted backend. The two calls belong
        // together: the StudioState destroys this member again at its own end, so a live object
        // has to stand here by then.
        std::destroy_at(&app_->dialogs);
        std::construct_at(&app_->dialogs, dialogs_);
        app_->window_focused = true;
    }
    // The track exists only in memory and has no analysis; the path is just a name.
    void load_source() { app_->files.source = LoadedAudio{"/music/a.wav", "a.wav", short_track(), std::nullopt}; }

    FrameResult frame(std::vector<toolkit::Event> events = {}) {
        // Only the controller's step runs, without drawing a page, so whatever changes during a
        // frame comes from poll_controller or the jobs it serves.
        return harness_.run(std::move(events), [&](toolkit::Context& ctx) { poll_controller(*app_, ctx); });
    }
    // Frames until no job runs or waits, at most 15 s.
    void settle() {
        // 3000 rounds of 5 ms make the 15 s. Each round runs a frame because the controller has to
        // poll for finished work, and parked jobs count too, as they still wait for their turn.
        for (int i = 0; i < 3000 && (app_->jobs.busy() || app_->jobs.has_parked()); ++i) {
            frame();
            std::this_thread::sleep_for(5ms);
        }
        // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
        ASSERT_FALSE(app_->jobs.busy());
    }
    // Opens a dialog of `kind` and lets it end with `outcome`, then runs one frame.
    void finish_dialog(DialogKind kind, DialogOutcome outcome) {
        // The dialog has to open, or `finish` would reach an older dialog's slot or none at all.
        ASSERT_TRUE(open_file_dialog(*app_, kind, ui_kit::language::English));
        dialogs_->finish(std::move(outcome));
        frame();
    }
    std::string in_root(const char* name) const { return (root_ / name).string(); }

    Harness harness_;
    // One backend serves every application that start() makes, and the test keeps its own share so
    // that it can finish dialogs later.
    std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<StudioState> app_;
    fs::path root_;
};

TEST_F(ControllerStep, ADroppedFileOpensByItsExtensionUnlessTheUserIsAnsweringSomething) {
    enum Outcome { Nothing, Audio, Reference, Preset };
    const struct {
        const char* name;
        std::vector<std::string> paths;
        bool hosted;
        UnsavedPrompt prompt;
        // 0 is a real choice that is showing; only kNoSaveChoice means that none is.
        uint8_t save_choice;
        Outcome outcome;
    } rows[] = {
        {"preset file", {"/d/my.VELTRANE"}, false, UnsavedPrompt::None, kNoSaveChoice, Preset},
        {"audio", {"/d/mix.wav"}, false, UnsavedPrompt::None, kNoSaveChoice, Audio},
        {"first with a path", {"", "/d/mix.wav", "/d/x.veltrane"}, false, UnsavedPrompt::None,
         kNoSaveChoice, Audio},
        {"hosted audio", {"/d/mix.wav"}, true, UnsavedPrompt::None, kNoSaveChoice, Reference},
        {"prompt shows", {"/d/mix.wav"}, false, UnsavedPrompt::ForOpen, kNoSaveChoice, Nothing},
        {"save choice shows", {"/d/mix.wav"}, false, UnsavedPrompt::None, 0, Nothing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        start(row.hosted);
        // A track is loaded beforehand, so the audio rows open over existing work, the case in
        // which the caption is expected.
        load_source();
        app_->page.welcome_open = true;
        app_->page.unsaved_prompt = row.prompt;
        app_->page.pending_save_choice = row.save_choice;
        // The checks that follow read the state after this single frame, before settle() lets the
        // job end and change the status.
        frame({toolkit::FilesDroppedEvent{row.paths}});
        EXPECT_EQ(app_->jobs.busy(), row.outcome != Nothing) << "ignored, not queued";
        // Audio and reference both show "Analyzing", so this is what tells the two apart: hosted,
        // the same dropped file becomes the reference instead of the source.
        EXPECT_EQ(app_->jobs.running_open_type(), row.outcome == Audio);
        EXPECT_EQ(app_->files.status, row.outcome == Preset ? "Load preset"
                                      : row.outcome == Nothing ? "Ready"
                                                               : "Analyzing");
        EXPECT_EQ(app_->progress_caption.has_value(), row.outcome == Audio) << "\"Open audio\" over a loaded track";
        // The welcome page closes just when the drop is accepted; an ignored drop leaves it open.
        EXPECT_EQ(app_->page.welcome_open, row.outcome == Nothing);
        settle();
        EXPECT_EQ(app_->page.unsaved_prompt, row.prompt);
    }

    // While a file dialog is open.
    start(false);
    // Neither a prompt nor a save choice shows here, so the open dialog alone has to hold the drop
    // back.
    ASSERT_TRUE(open_file_dialog(*app_, DialogKind::OpenAudio, ui_kit::language::English));
    frame({toolkit::FilesDroppedEvent{{"/d/mix.wav"}}});
    EXPECT_FALSE(app_->jobs.busy());
}

TEST_F(ControllerStep, AChosenPathBecomesTheJobOfItsDialog) {
    // A name without an extension gets the one of its kind, as "mix" becomes "mix.wav". A name
    // that has one stays as chosen, even in capitals or with another ending, as "kept.preset"
    // does.
    const struct {
        DialogKind kind;
        const char* chosen;
        const char* written;  // none: nothing is written
        bool with_source;
    } rows[] = {
        {DialogKind::ExportWav16, "mix", "mix.wav", true},
        {DialogKind::ExportWavFloat32, "loud.WAV", "loud.WAV", true},
        {DialogKind::ExportWav24, "never", nullptr, false},
        {DialogKind::SavePreset, "bright", "bright.veltrane", true},
        {DialogKind::SavePreset, "kept.preset", "kept.preset", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosen);
        start(false);
        if (row.with_source) load_source();
        finish_dialog(row.kind, DialogOutcome::chosen(in_root(row.chosen)));
        EXPECT_EQ(app_->jobs.busy(), row.written != nullptr) << "export without a source does nothing";
        settle();
        // Without a source the export must not leave a trace in the status either.
        if (row.written == nullptr) {
            EXPECT_EQ(app_->files.status, "Ready");
            continue;
        }
        EXPECT_EQ(app_->files.status, "Saved");
        EXPECT_TRUE(fs::exists(root_ / row.written));
    }
    // sox reads the exports back with the format the kind asked for.
    EXPECT_EQ(test::run_program({"soxi", "-b", in_root("mix.wav")}).output, "16\n");
    // The files come from earlier rows; start() replaces the application but leaves the folder
    // alone.
    EXPECT_EQ(test::run_program({"soxi", "-e", in_root("loud.WAV")}).output, "Floating Point PCM\n");
}

TEST_F(ControllerStep, SavingTheProjectAsksForAPathOnceThenSavesThere) {
    load_source();
    // The last argument tells Save (false) from Save as (true).
    save_project_now(*app_, ui_kit::language::English, false);
    ASSERT_TRUE(app_->dialogs.pending()) << "no project path yet";
    dialogs_->finish(DialogOutcome::chosen(in_root("song.vtproject")));
    frame();
    // The status names the job while it runs and turns to "Saved" only once settle() has seen it
    // end.
    EXPECT_EQ(app_->files.status, "Save project");
    settle();
    EXPECT_EQ(app_->files.status, "Saved");
    ASSERT_TRUE(app_->project_path.has_value());
    // Checks the path that the application remembers, which is also the one the recent list must
    // hold.
    EXPECT_TRUE(fs::exists(*app_->project_path));
    EXPECT_EQ(app_->recent_projects, std::vector<std::string>{*app_->project_path});
    EXPECT_FALSE(has_unsaved_work(*app_));

    // A change, then Save: straight to the known path; Save as asks again.
    app_->repeat = !app_->repeat;
    save_project_now(*app_, ui_kit::language::English, false);
    EXPECT_FALSE(app_->dialogs.pending());
    // `saving` is set as soon as the job is handed over, before a frame runs, and no dialog opens
    // because the path is known.
    EXPECT_TRUE(app_->saving);
    settle();
    EXPECT_FALSE(has_unsaved_work(*app_));
    save_project_now(*app_, ui_kit::language::English, true);
    EXPECT_TRUE(app_->dialogs.pending());
}

TEST_F(ControllerStep, AFailedOrCancelledDialogDropsWhatWaitedForIt) {
    // The open request waits for unsaved work to be dealt with. Cancelling the save therefore
    // drops it, while cancelling an ordinary open dialog leaves it in place.
    const struct {
        const char* name;
        DialogKind kind;
        DialogOutcome outcome;
        bool request_kept;
        const char* failure;
    } rows[] = {
        {"failed", DialogKind::OpenAudio, DialogOutcome::failed(), false, "File error"},
        {"save cancelled", DialogKind::SaveProject, DialogOutcome::cancelled(), false, ""},
        {"open cancelled", DialogKind::OpenAudio, DialogOutcome::cancelled(), true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        start(false);
        app_->pending_open = open_request::Path{"/p/next.vtproject"};
        app_->page.unsaved_prompt = UnsavedPrompt::ForOpen;
        // Only the row with a failure text goes on to check the status, the disarmed mix assist
        // and the cleared caption.
        const bool fails = *row.failure != '\0';
        if (fails) app_->audition.arm_mix_assist();  // unarmed otherwise: a run without signal sets its own text
        app_->progress_caption = "Open audio";
        finish_dialog(row.kind, row.outcome);
        EXPECT_EQ(app_->pending_open.has_value(), row.request_kept);
        EXPECT_EQ(app_->files.failure, row.failure);
        if (fails) {
            EXPECT_EQ(app_->files.status, row.failure);
            EXPECT_FALSE(app_->audition.mix_assist_armed());
            EXPECT_FALSE(app_->progress_caption.has_value());
        }
    }
}

TEST_F(ControllerStep, ClosingWithUnsavedWorkKeepsTheWindowOpenAndAsks) {
    enum Setup { Clean, Unsaved, Saving, Hosted, Quitting };
    const struct {
        const char* name;
        Setup setup;
        bool intercepted;
    } rows[] = {{"clean", Clean, false},     {"unsaved", Unsaved, true},    {"saving", Saving, true},
                {"hosted", Hosted, false},   {"quitting", Quitting, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        start(row.setup == Hosted);
        load_source();
        // The snapshot has to be taken before `repeat` is flipped; taken afterwards it would
        // contain the change, and no row would have unsaved work.
        app_->files.saved_project = build_project_snapshot(*app_);
        if (row.setup != Clean) app_->repeat = !app_->repeat;  // an unsaved change
        app_->saving = row.setup == Saving;
        app_->quitting = row.setup == Quitting;
        harness_.base_input().viewport.close_requested = true;
        // The close request stays up for two frames, and each of them has to cancel it anew, or
        // the window would close on the second.
        for (int again = 0; again < 2; ++again) {
            const FrameResult result = frame();
            EXPECT_EQ(sends(result, command::CancelClose{}), row.intercepted);
            EXPECT_FALSE(sends(result, command::Close{}));
        }
        harness_.base_input().viewport.close_requested = false;
        // Only unsaved work brings up the prompt. While a save runs the close is held back too,
        // but without a question.
        EXPECT_EQ(app_->page.unsaved_prompt, row.setup == Unsaved ? UnsavedPrompt::ForQuit : UnsavedPrompt::None)
            << "closing again while the prompt shows only shows it again";
        // A close that is held back is remembered as the pending request, with or without the
        // prompt.
        EXPECT_EQ(app_->pending_open.has_value(), row.intercepted);
        EXPECT_EQ(app_->quitting, row.setup == Quitting);
    }
}

TEST_F(ControllerStep, TheLibraryIsReloadedOnTheFirstFrameAndWheneverTheWindowRegainsTheFocus) {
    // Clears the focus that start() sets, so that the next frame counts as the first.
    app_->window_focused.reset();
    app_->presets = spawn_preset_worker(root_ / "Presets", WakeHandle{}).value();
    // Returns whether this one frame asked for the library. It then waits up to 10 s (2000 rounds
    // of 5 ms) for the reply, so that the next call starts with an idle worker and `busy` can only
    // mean a new request.
    const auto frame_with_focus = [&](bool focused) {
        harness_.base_input().viewport.focused = focused;
        frame();
        const bool asked = app_->presets->busy();
        for (int i = 0; i < 2000 && app_->presets->busy(); ++i) {
            std::this_thread::sleep_for(5ms);
            frame();
        }
        return asked;
    };
    EXPECT_TRUE(frame_with_focus(false)) << "the first frame asks, focused or not";
    EXPECT_FALSE(frame_with_focus(false));
    EXPECT_TRUE(frame_with_focus(true)) << "focus regained";
    EXPECT_FALSE(frame_with_focus(true));
    // The focus is lost first, so the next frame is a true regain and only the open sheet can hold
    // the request back.
    frame_with_focus(false);
    app_->page.preset_sheet_mode = PendingPresetOperation::Rename;
    EXPECT_FALSE(frame_with_focus(true)) << "not while the preset name sheet is open";
}

TEST_F(ControllerStep, ALibraryReplyShowsTheSavedPresetOrReopensTheSheet) {
    app_->presets = spawn_preset_worker(root_ / "Presets", WakeHandle{}).value();
    // Sets up the pending operation as the name sheet leaves it, with the sheet closed, so that a
    // sheet found open afterwards was opened by the reply.
    const auto save = [&](const char* name, std::array<uint8_t, 32> key) {
        app_->pending_preset_operation = {PendingPresetOperation::SaveNew, key};
        app_->page.preset_sheet_mode = PendingPresetOperation::None;
        ASSERT_TRUE(ensure_preset_worker(*app_, library_request::Save{name}).ok());
        for (int i = 0; i < 2000 && app_->presets->busy(); ++i) {
            std::this_thread::sleep_for(5ms);
            frame();
        }
        EXPECT_EQ(app_->pending_preset_operation.kind, PendingPresetOperation::None);
    };
    // Each of these settings could keep the new preset out of sight: a hidden library, a search,
    // another section, favourites only. The reply to a successful save has to undo them all.
    app_->page.library_hidden = true;
    app_->page.search_text = "warm";
    app_->page.section = 5;
    app_->page.favourites_only = true;
    app_->page.search_open = true;
    save("Warm", {});
    EXPECT_EQ(app_->files.status, "Saved");
    ASSERT_EQ(app_->library_entries.size(), 1u);
    // The new entry also becomes the current preset, matched by its id rather than its name.
    EXPECT_EQ(app_->current_library_preset, app_->library_entries[0].id.bytes);
    EXPECT_FALSE(app_->page.library_hidden);
    EXPECT_EQ(app_->page.search_text, "");
    EXPECT_EQ(app_->page.section, PageState::kMyPresetsSection);
    EXPECT_FALSE(app_->page.favourites_only);
    EXPECT_FALSE(app_->page.search_open);
    EXPECT_EQ(app_->files.failure, "");

    std::array<uint8_t, 32> key{};
    key[3] = 9;
    // The name is taken by the first save, so this one must fail. Name and list stay as they were,
    // and the key returns with the sheet, which ties the reopened sheet to the operation that
    // failed.
    save("Warm", key);
    EXPECT_EQ(app_->page.preset_sheet_mode, PendingPresetOperation::SaveNew) << "the sheet comes back";
    EXPECT_EQ(app_->page.preset_sheet_key, key);
    EXPECT_EQ(app_->files.failure, "Name already in use");
    EXPECT_EQ(app_->library_entries.size(), 1u);
}

TEST_F(ControllerStep, ThePageResetBlockIsResetOncePerRequest) {
    PageResetBlock& block = app_->page.reset_block;
    // The generation starts at 7 and must count up to 8 rather than return to 0, while the items
    // and both counts are cleared.
    block = {true, {1, 2}, 3, 4, 7, 0};
    frame();
    EXPECT_FALSE(block.requested);
    EXPECT_TRUE(block.items.empty());
    EXPECT_EQ(block.first_count, 0u);
    EXPECT_EQ(block.second_count, 0u);
    EXPECT_EQ(block.generation, 8u);
    EXPECT_EQ(block.state, PageResetBlock::kIdle);
    // The first frame took the request back, so a second one must leave the generation at 8.
    frame();
    EXPECT_EQ(block.generation, 8u) << "no request, no reset";
}

TEST_F(ControllerStep, HostedTheDeviceRateFollowsTheHostsRate) {
    start(true);
    // The rate is stored in the shared taps, as the audio side would do it; one frame has to carry
    // it over to the device rate.
    app_->playback.taps->rate.store(44100);
    frame();
    EXPECT_EQ(app_->playback.device_rate, 44100u);
}

}  // namespace
}  // namespace veltrane
