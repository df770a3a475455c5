// Which sheet the program shows over the page and what each answer does, with recording stand-ins for the
// kit's presenters: page-state combinations against the presenters that ran, every answer against the
// actions it pushed and the flags it cleared, and the texts, ids and widths each sheet is handed.
#include "app/dialogs/app_modals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/picker/dialog_request.h"
#include "app/shell/studio_app.h"
#include "app/shell/ui_actions.h"
#include "app/state/library_key.h"
#include "app/testing/studio_fakes.h"
#include "app/text/app_catalog.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/dialogs/tests/sheet_screen.h"

namespace veltrane {
namespace {

using ui_kit::language::English;
using ui_kit::language::German;

// The id recorded for a presenter that is handed none.
const toolkit::WidgetId kNoId = toolkit::WidgetId::from_text("no id");

// One presenter call as the stand-ins saw it.
struct Shown {
    std::string sheet;  // "failure", "unsaved", "preset", "progress", "welcome" or the project sheet's id
    toolkit::WidgetId id;
    float width = 0.0f;
    std::vector<std::string> texts;
};

// Finds the readable name by comparing ids, since expectations are written as text. An id that is
// not in the list gives a text no case expects, so a new project sheet has to be added here.
std::string project_sheet_name(toolkit::WidgetId id) {
    for (const char* name : {"vlt.preferences", "vlt.export", "vlt.export.choice", "vlt.save.choice"}) {
        if (id == toolkit::WidgetId::from_text(name)) return name;
    }
    return "unknown project sheet";
}

// Stand-ins that record what they were handed and answer what the test scripted.
struct RecordingPresenters {
    // One entry for each presenter call, in call order, which is how the tests see that Settings
    // comes before Export.
    std::vector<Shown> shown;
    // Kept for the plain values such as `can_save` and `kind`. The texts are checked through
    // `shown`, which holds its own copies of them.
    std::optional<ui_kit::UnsavedChangesSheet> unsaved_sheet;
    // Empty before any progress sheet was shown as well as for one without a fraction, so a test
    // has to check `shown` too.
    std::optional<float> progress_fraction;
    // Zero stands for no answer yet here and in the two fields below: the sheet stays and nothing
    // is pushed.
    uint8_t failure_answer = 0;
    uint8_t unsaved_answer = 0;
    uint8_t progress_answer = 0;
    // Left as it is, this keeps the popup open and pushes nothing.
    ui_kit::StartOutcome welcome_answer;
    // One answer for whichever project sheet is presented; with Settings and Export both open it
    // would close both.
    bool project_close = false;

    // The functions hold a pointer to this object, so it has to stay in place while they are in
    // use. `ModalRig` asks for a new set each frame.
    ModalPresenters presenters() {
        ModalPresenters p;
        p.failure = [this](toolkit::Context&, const ui_kit::FailureSheetSpec& spec) {
            shown.push_back({"failure", spec.id, spec.width,
                             {std::string(spec.product), std::string(spec.version), std::string(spec.message)}});
            return failure_answer;
        };
        p.unsaved = [this](toolkit::Context&, const ui_kit::UnsavedChangesSheet& sheet) {
            // A missing file name or document is recorded as an empty text, so these entries do
            // not tell unset from empty.
            shown.push_back({"unsaved", sheet.id, 0.0f, {std::string(sheet.name), std::string(sheet.file_name.value_or("")),
                              std::string(sheet.document.value_or(""))}});
            unsaved_sheet = sheet;
            return unsaved_answer;
        };
        // This presenter returns nothing and gets no spec, so the record holds only that it ran.
        p.preset_name = [this](toolkit::Context&, const StudioView&, PageState&, UiActions&) {
            shown.push_back({"preset", kNoId, 0.0f, {}});
        };
        p.progress = [this](toolkit::Context&, const ui_kit::ProgressSheet& sheet) {
            shown.push_back({"progress", sheet.id, 0.0f, {std::string(sheet.title), std::string(sheet.status)}});
            // Assigned even when empty, so that a sheet without a fraction overwrites the amount
            // of an earlier frame.
            progress_fraction = sheet.fraction;
            EXPECT_TRUE(sheet.cancellable);
            return progress_answer;
        };
        p.welcome = [this](toolkit::Context&, std::span<const std::string> recent) {
            shown.push_back({"welcome", kNoId, 0.0f, {recent.begin(), recent.end()}});
            return welcome_answer;
        };
        // The body is left unused, so the buttons inside the project sheets are not exercised by
        // these tests; only their closing is.
        p.project_sheet = [this](toolkit::Context&, const ui_kit::SheetSpec& spec, ui_kit::ContentRef<void(toolkit::Ui&)>) {
            shown.push_back({project_sheet_name(spec.sheet_id), spec.sheet_id, spec.width, {std::string(spec.title)}});
            return project_close;
        };
        return p;
    }
    std::vector<std::string> sheets() const {
        std::vector<std::string> names;
        for (const Shown& s : shown) names.push_back(s.sheet);
        return names;
    }
};

// Everything `show_app_modals` reads or changes, kept between frames. A test sets the members,
// calls `frame` and then looks at the same members.
struct ModalRig {
    toolkit::testing::Harness harness;
    StudioView view = veltrane::testing::fake_studio_view(English);
    PageState page;
    std::string failure;
    UiActions actions;
    std::vector<std::string> recent{"/mixes/a.vtproject", "/mixes/b.vtproject"};
    RecordingPresenters fakes;
    veltrane::testing::StudioFakes studio_fakes;

    // Both records are emptied first, so what a test sees afterwards comes from the latest frame
    // alone. The page, the failure and the scripted answers carry over.
    void frame() {
        fakes.shown.clear();
        actions.clear();
        // Handed over again each frame, so that a change a test makes to `recent` reaches the
        // view.
        view.recent_projects = recent;
        const SettingsSheetRows rows = studio_fakes.settings_rows();
        const ModalPresenters presenters = fakes.presenters();
        harness.run([&](toolkit::Context& ctx) {
            // The frame holds references to the rig's members; clearing a flag or the failure
            // through it is what the test later checks.
            AppModalFrame modal{view, page, failure, actions, rows};
            show_app_modals(ctx, modal, presenters);
        });
    }
};

// Each case raises the condition of one sheet together with conditions of lower rank and expects
// the presenters that ran, in order. The answers keep their defaults, so no flag changes and no
// action may appear.
TEST(AppModals, ThePrecedenceOfTheSheets) {
    struct Case {
        const char* what;
        void (*set_up)(ModalRig&);
        std::vector<std::string> sheets;
    };
    const Case cases[] = {
        {"nothing open", [](ModalRig&) {}, {}},
        {"a failure outranks everything",
         [](ModalRig& r) {
             r.failure = "File error";
             r.page.unsaved_prompt = UnsavedPrompt::ForQuit;
             r.page.welcome_open = r.page.settings_open = true;
         },
         {"failure"}},
        {"the unsaved prompt outranks the preset sheet",
         [](ModalRig& r) {
             r.page.unsaved_prompt = UnsavedPrompt::ForOpen;
             // Zero is a real mode, below `None`, so the preset sheet would show if the prompt did
             // not come first.
             r.page.preset_sheet_mode = 0;
             // Zero is a pending choice as well, not the absence of one; that is `kNoSaveChoice`.
             r.page.pending_save_choice = 0;
         },
         {"unsaved"}},
        {"the preset sheet outranks the progress",
         [](ModalRig& r) {
             // The highest mode that still opens the sheet, one below the closed mode in the last
             // case.
             r.page.preset_sheet_mode = 3;
             r.view.job_caption = "Open audio";
             r.page.welcome_open = true;
         },
         {"preset"}},
        {"the progress outranks the welcome popup",
         [](ModalRig& r) {
             r.view.job_caption = "Open project";
             r.page.welcome_open = r.page.export_open = true;
         },
         {"progress"}},
        {"the welcome popup outranks the studio's sheets",
         [](ModalRig& r) { r.page.welcome_open = r.page.settings_open = r.page.export_open = true; },
         {"welcome"}},
        {"settings and export in one frame",
         [](ModalRig& r) { r.page.settings_open = r.page.export_open = true; },
         {"vlt.preferences", "vlt.export"}},
        {"the export choice while proposals are shown",
         [](ModalRig& r) {
             r.page.export_open = true;
             // An empty value is enough: the export sheet asks whether proposals are there, not
             // what they contain.
             r.view.proposals.emplace();
         },
         {"vlt.export.choice"}},
        {"a pending save choice keeps settings and export back",
         [](ModalRig& r) {
             r.page.settings_open = r.page.export_open = true;
             // The choice shows alone although both flags are set, because `show_project_sheets`
             // returns after it.
             r.page.pending_save_choice = 1;
         },
         {"vlt.save.choice"}},
        {"a closed preset sheet (mode 4) shows nothing",
         [](ModalRig& r) { r.page.preset_sheet_mode = PendingPresetOperation::None; }, {}},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so that flags and answers do not leak into the next one.
        ModalRig rig;
        c.set_up(rig);
        rig.frame();
        EXPECT_EQ(rig.fakes.sheets(), c.sheets) << c.what;
        EXPECT_TRUE(rig.actions.empty()) << c.what << ": nothing answered, nothing pushed";
    }
}

// Runs in German so that a text passed on without translation would show up. One rig goes through
// failure, Settings with Export, the export choice and the save choice, and a second one checks
// the progress sheet.
TEST(AppModals, SheetIdsWidthsAndTexts) {
    ModalRig rig;
    rig.view.language = German;
    // The English key is stored, and the expectation below translates it, as `show_failure` has
    // to.
    rig.failure = "Finish the current task first";
    rig.frame();
    ASSERT_EQ(rig.fakes.shown.size(), 1u);
    const Shown failure = rig.fakes.shown[0];
    EXPECT_EQ(failure.id, toolkit::WidgetId::from_text("vlt.failure"));
    EXPECT_EQ(failure.width, 520.0f);
    // Name and version are written out here, so changing the product version means changing this
    // line.
    EXPECT_EQ(failure.texts, (std::vector<std::string>{"Veltrane", "0.1.1",
                                                       std::string(translate_app_text(German, "Finish the current task first"))}));

    // Without this the failure would keep outranking the sheets tested next.
    rig.failure.clear();
    rig.page.settings_open = rig.page.export_open = true;
    rig.frame();
    ASSERT_EQ(rig.fakes.shown.size(), 2u);
    EXPECT_EQ(rig.fakes.shown[0].width, 490.0f);
    EXPECT_EQ(rig.fakes.shown[0].texts[0], "Einstellungen");
    EXPECT_EQ(rig.fakes.shown[1].width, 454.0f);
    EXPECT_EQ(rig.fakes.shown[1].texts[0], translate_app_text(German, "Export"));

    // With Settings closed, the export sheet is the only entry and stands at index 0.
    rig.page.settings_open = false;
    rig.view.proposals.emplace();
    rig.frame();
    EXPECT_EQ(rig.fakes.shown.at(0).width, 454.0f);
    // `export_open` is still true; the pending choice alone is what replaces the export sheet.
    rig.page.pending_save_choice = 0;
    rig.frame();
    EXPECT_EQ(rig.fakes.shown.at(0).width, 454.0f);
    EXPECT_EQ(rig.fakes.shown.at(0).texts[0], translate_app_text(German, "Save project"));

    ModalRig progress;
    progress.view.language = German;
    progress.view.job_caption = "Open project";
    progress.view.progress = 0.25f;
    // The caption stays set in both rounds, so the sheet shows either way. With the job active the
    // fraction is 0.25, otherwise it is empty even though the view's progress is unchanged.
    for (const bool active : {true, false}) {
        progress.view.job_active = active;
        progress.frame();
        EXPECT_EQ(progress.fakes.shown.at(0).id, toolkit::WidgetId::from_text("vlt.restore"));
        EXPECT_EQ(progress.fakes.shown.at(0).texts,
                  (std::vector<std::string>{std::string(translate_app_text(German, "Open project")),
                                            std::string(translate_app_text(German, "Checking audio"))}));
        EXPECT_EQ(progress.fakes.progress_fraction, active ? std::optional<float>(0.25f) : std::nullopt)
            << "indeterminate while the job reports no progress";
    }
}

// Each case gives a title, a duration and a job state and expects the name, the save offer and the
// question. The titles cover a marked, an unmarked and a wrongly spaced name and the mark alone;
// the last two cases take saving away, one by a zero duration and one by a running job.
TEST(AppModals, TheUnsavedPromptNamesTheDocumentAndOffersSavingOnlyWhenItCan) {
    using Question = ui_kit::UnsavedQuestion;
    struct Case {
        std::string title;
        float duration;
        bool job_active;
        UnsavedPrompt prompt;
        // The expected name without its mark, which reaches the sheet as `file_name`; the sheet's
        // own `document` field carries the word for unsaved.
        std::string document;
        bool can_save;
        ui_kit::UnsavedQuestion kind;
    };
    const Case cases[] = {
        {"My song  \u2022", 12.0f, false, UnsavedPrompt::ForOpen, "My song", true, Question::Opening},
        {"My song", 12.0f, false, UnsavedPrompt::ForQuit, "My song", true, Question::Closing},
        {"My song \u2022", 12.0f, false, UnsavedPrompt::ForOpen, "My song \u2022", true, Question::Opening},  // one space: kept
        {"  \u2022", 12.0f, false, UnsavedPrompt::ForOpen, "", true, Question::Opening},
        {"Demo  \u2022", 0.0f, false, UnsavedPrompt::ForOpen, "Demo", false, Question::Opening},
        {"Demo  \u2022", 12.0f, true, UnsavedPrompt::ForQuit, "Demo", false, Question::Closing},
    };
    for (const Case& c : cases) {
        ModalRig rig;
        rig.view.title = c.title;
        rig.view.duration = c.duration;
        rig.view.job_active = c.job_active;
        rig.page.unsaved_prompt = c.prompt;
        rig.frame();
        // Stops the test before the dereference below if the prompt was not presented.
        ASSERT_TRUE(rig.fakes.unsaved_sheet) << c.title;
        const ui_kit::UnsavedChangesSheet& sheet = *rig.fakes.unsaved_sheet;
        EXPECT_EQ(sheet.id, toolkit::WidgetId::from_text("vlt.unsaved"));
        EXPECT_EQ(sheet.name, "Veltrane");
        EXPECT_EQ(rig.fakes.shown[0].texts[1], c.document) << c.title;
        // The sheet draws its framed box only with a document text: the name's chip carries the unsaved mark.
        EXPECT_EQ(rig.fakes.shown[0].texts[2], "Unsaved") << c.title;
        EXPECT_EQ(sheet.can_save, c.can_save) << c.title;
        EXPECT_EQ(sheet.kind, c.kind) << c.title;
    }
}

// Scripts one answer per case, runs a single frame and compares the whole action list, so an extra
// action fails as much as a missing one.
TEST(AppModals, AnswersPushActionsAndClearFlags) {
    struct Case {
        const char* what;
        void (*set_up)(ModalRig&);
        // Empty for answers that only change the page or the failure text.
        UiActions pushed;
        // Null where the answer is not meant to change any flag here, as with the unsaved prompt
        // and the progress sheet, which only push actions.
        bool (*flags_after)(const ModalRig&);  // what the answer leaves of the page's flags
    };
    // The answers are plain numbers instead of the kit's constants, so a renumbering in the kit
    // would fail here. For the welcome popup they run from 1 for an action through 2 recent, 3
    // clear and 4 demo to 5 dismissed. A recent answer with the second path is expected as
    // `OpenRecent{1}`, as positions count from zero.
    const Case cases[] = {
        {"failure dismissed", [](ModalRig& r) { r.failure = "File error"; r.fakes.failure_answer = 1; }, {},
         [](const ModalRig& r) { return r.failure.empty(); }},
        {"failure still open", [](ModalRig& r) { r.failure = "File error"; }, {},
         [](const ModalRig& r) { return r.failure == "File error"; }},
        {"unsaved: save", [](ModalRig& r) { r.page.unsaved_prompt = UnsavedPrompt::ForOpen; r.fakes.unsaved_answer = 1; },
         {ui_action::SaveProject{0}}, nullptr},
        {"unsaved: do not save", [](ModalRig& r) { r.page.unsaved_prompt = UnsavedPrompt::ForQuit; r.fakes.unsaved_answer = 2; },
         {ui_action::DiscardAndContinue{}}, nullptr},
        {"unsaved: cancel", [](ModalRig& r) { r.page.unsaved_prompt = UnsavedPrompt::ForOpen; r.fakes.unsaved_answer = 3; },
         {ui_action::CancelPending{}}, nullptr},
        {"unsaved: another answer", [](ModalRig& r) { r.page.unsaved_prompt = UnsavedPrompt::ForOpen; r.fakes.unsaved_answer = 7; },
         {}, nullptr},
        {"progress: cancel", [](ModalRig& r) { r.view.job_caption = "Open audio"; r.fakes.progress_answer = 1; },
         {ui_action::CancelJob{}}, nullptr},
        {"welcome: Open project", [](ModalRig& r) { r.page.welcome_open = true; r.fakes.welcome_answer = {1, "project"}; },
         {ui_action::OpenDialog{DialogKind::OpenProject}},
         [](const ModalRig& r) { return !r.page.welcome_open; }},
        {"welcome: Open audio", [](ModalRig& r) { r.page.welcome_open = true; r.fakes.welcome_answer = {1, "audio"}; },
         {ui_action::OpenDialog{DialogKind::OpenAudio}},
         [](const ModalRig& r) { return !r.page.welcome_open; }},
        {"welcome: any other action id opens audio",
         [](ModalRig& r) { r.page.welcome_open = true; r.fakes.welcome_answer = {1, "Project"}; },
         {ui_action::OpenDialog{DialogKind::OpenAudio}},
         [](const ModalRig& r) { return !r.page.welcome_open; }},
        {"welcome: a recent project",
         [](ModalRig& r) { r.page.welcome_open = true; r.fakes.welcome_answer = {2, "/mixes/b.vtproject"}; },
         {ui_action::OpenRecent{1}}, [](const ModalRig& r) { return !r.page.welcome_open; }},
        {"welcome: a recent project no longer listed only closes",
         [](ModalRig& r) { r.page.welcome_open = true; r.fakes.welcome_answer = {2, "/mixes/gone.vtproject"}; }, {},
         [](const ModalRig& r) { return !r.page.welcome_open; }},
        {"welcome: clear keeps the popup open",
         [](ModalRig& r) { r.page.welcome_open = true; r.fakes.welcome_answer = {3, ""}; }, {ui_action::ClearRecent{}},
         [](const ModalRig& r) { return r.page.welcome_open; }},
        {"welcome: try the demo", [](ModalRig& r) { r.page.welcome_open = true; r.fakes.welcome_answer = {4, ""}; },
         {ui_action::TryDemo{}}, [](const ModalRig& r) { return !r.page.welcome_open; }},
        {"welcome: closed", [](ModalRig& r) { r.page.welcome_open = true; r.fakes.welcome_answer = {5, ""}; }, {},
         [](const ModalRig& r) { return !r.page.welcome_open; }},
        {"welcome: nothing yet", [](ModalRig& r) { r.page.welcome_open = true; }, {},
         [](const ModalRig& r) { return r.page.welcome_open; }},
        {"settings closed", [](ModalRig& r) { r.page.settings_open = true; r.fakes.project_close = true; }, {},
         [](const ModalRig& r) { return !r.page.settings_open; }},
        {"export closed", [](ModalRig& r) { r.page.export_open = true; r.fakes.project_close = true; }, {},
         [](const ModalRig& r) { return !r.page.export_open; }},
        {"save choice closed drops the pending request",
         [](ModalRig& r) { r.page.pending_save_choice = 1; r.fakes.project_close = true; }, {ui_action::CancelPending{}},
         [](const ModalRig& r) { return r.page.pending_save_choice == kNoSaveChoice; }},
    };
    for (const Case& c : cases) {
        ModalRig rig;
        c.set_up(rig);
        rig.frame();
        // The list belongs to this one frame, because `frame` empties it before presenting.
        EXPECT_EQ(rig.actions, c.pushed) << c.what;
        if (c.flags_after) {
            EXPECT_TRUE(c.flags_after(rig)) << c.what;
        }
    }
}

// Follows one popup through four states: shown, covered by a failure, back after the dismissal,
// and shown with an empty list. The welcome flag is never set again in between, so its return
// proves that the failure left it alone.
TEST(AppModals, AFailureHidesTheWelcomePopupUntilDismissed) {
    ModalRig rig;
    rig.page.welcome_open = true;
    rig.frame();
    EXPECT_EQ(rig.fakes.sheets(), std::vector<std::string>{"welcome"});
    EXPECT_EQ(rig.fakes.shown[0].texts, rig.recent) << "the recent projects reach the popup";

    rig.failure = "This preset changed in another window";
    rig.frame();
    EXPECT_EQ(rig.fakes.sheets(), std::vector<std::string>{"failure"});
    // The failure is still presented in the next frame and only then cleared. `show_app_modals`
    // has returned by that point, so the popup needs one more frame to appear.
    rig.fakes.failure_answer = 1;
    rig.frame();
    EXPECT_TRUE(rig.failure.empty());
    EXPECT_TRUE(rig.page.welcome_open);
    rig.frame();
    EXPECT_EQ(rig.fakes.sheets(), std::vector<std::string>{"welcome"}) << "the popup returns";

    // An empty list must not hide the popup; it is presented with no entries.
    rig.recent.clear();  // what ClearRecent leaves behind
    rig.frame();
    EXPECT_EQ(rig.fakes.sheets(), std::vector<std::string>{"welcome"});
    EXPECT_TRUE(rig.fakes.shown[0].texts.empty());
}

// The program's frames over the real presets worker on a fresh data home: a preset saved through the sheet
// reaches the library list, and renaming another to that name in capitals is refused as it is typed.
class PresetSheetEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembered before it is overwritten. An empty `saved_` means the variable was not set,
        // and `TearDown` then removes it instead of setting it to an empty text.
        if (const char* saved = std::getenv("XDG_DATA_HOME")) saved_ = saved;
        // The process id keeps test processes running at the same time out of each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("veltrane-sheet-" + std::to_string(::getpid()));
        // An earlier run with the same process id may have left presets behind, and the test
        // counts the entries from zero.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
        // The app is created only after the variable points to the new folder, and inside a
        // harness frame because it needs a context.
        screen_.harness.run([&](toolkit::Context& ctx) { app_ = default_app_state(ctx, false); });
    }
    void TearDown() override {
        app_.reset();  // joins the presets worker before its folder goes
        if (saved_) ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(root_);
    }

    StudioState& state() { return app_->state(); }
    // Runs the app's logic and then its sheets in one harness frame. The result is kept in
    // `screen_.frame` for the checks on what the screen shows.
    void frame(std::vector<toolkit::Event> events = {}) {
        screen_.frame = screen_.harness.run(std::move(events), [&](toolkit::Context& ctx) {
            app_->frame_logic(ctx);
            app_->frame_ui(ctx);
        });
    }
    void open_sheet(ui_action::OpenPresetSheet request) {
        // The request is run as an action in a harness frame of its own, so the sheet is first
        // drawn by the frame after it.
        screen_.harness.run([&](toolkit::Context& ctx) { run_ui_action(state(), ctx, request); });
        frame();
        // The clock moves on between two drawn frames, so that input sent afterwards meets a sheet
        // that has been open for a while.
        screen_.harness.advance(0.5);
        frame();
    }
    // Frames until the worker's reply is in the library list, at most 10 s.
    bool wait_for_entry(std::string_view name) {
        // 2000 rounds with a sleep of 5 ms each make the 10 s. Every round runs an app frame
        // before looking at the list, since sleeping alone would not bring the reply into the
        // state.
        for (int i = 0; i < 2000; ++i) {
            frame();
            for (const LibraryEntry& entry : state().library_entries) {
                if (entry.name == name) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Saves a preset the way a user does: open the sheet, type the name, press Enter. A failed
    // wait leaves only this helper and not the test calling it, which is why the test checks the
    // number of entries afterwards.
    void save_new(const std::string& name) {
        open_sheet({PendingPresetOperation::SaveNew, {}, 0});
        // Text and Enter go in separate frames, so the name is in the page's state before it is
        // confirmed.
        frame({toolkit::TextEvent{name}});
        frame({toolkit::testing::press(toolkit::Key::Enter)});
        ASSERT_TRUE(wait_for_entry(name)) << name;
        // The sheet has to have closed by itself once the preset was saved.
        EXPECT_EQ(state().page.preset_sheet_mode, PendingPresetOperation::None);
    }

    ui_kit::testing::SheetScreen screen_;
    std::unique_ptr<StudioApp> app_;

private:
    std::filesystem::path root_;
    // The data home from before the test, or empty if there was none.
    std::optional<std::string> saved_;
};

// Saves two presets, opens the rename sheet for the second and types the first one's name in
// capitals. The message must be absent while the preset's own name stands in the field and present
// once "WARM" meets the saved "Warm".
TEST_F(PresetSheetEndToEnd, SavedPresetsJoinTheListAndACapitalisedNameIsInUse) {
    frame();
    save_new("Warm");
    save_new("Cool");
    ASSERT_EQ(state().library_entries.size(), 2u);

    // Points into the library list, so it is good only until the next frame may change that list;
    // the key is taken from it before `open_sheet` runs any.
    const LibraryEntry* cool = nullptr;
    for (const LibraryEntry& entry : state().library_entries) {
        if (entry.name == "Cool") cool = &entry;
    }
    ASSERT_NE(cool, nullptr);
    open_sheet({PendingPresetOperation::Rename, library_key(*cool), 0});
    // The rename sheet starts with the current name, which is what the Backspaces below remove.
    EXPECT_EQ(state().page.preset_sheet_name, "Cool");
    EXPECT_FALSE(screen_.shows("Name already in use"));
    // Four presses, one for each letter of "Cool"; another preset name here needs another count.
    std::vector<toolkit::Event> erase(4, toolkit::testing::press(toolkit::Key::Backspace));
    frame(std::move(erase));
    frame({toolkit::TextEvent{"WARM"}});
    // One more frame without input, so that the check below looks at a sheet drawn after the name
    // was typed.
    frame();
    EXPECT_EQ(state().page.preset_sheet_name, "WARM");
    EXPECT_TRUE(screen_.shows("Name already in use"));
}

}  // namespace
}  // namespace veltrane
