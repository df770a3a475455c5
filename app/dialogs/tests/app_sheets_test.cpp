// The project controller's sheets on a 1000 × 700 screen, checked on the frame's action list and the
// page's state; the program's start screen and the two settings pieces.
#include "app/dialogs/project_sheets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/settings_rows.h"
#include "app/dialogs/welcome_screen.h"
#include "app/testing/studio_fakes.h"
#include "app/views/preferences/settings_pieces.h"
#include "ui_kit/dialogs/tests/sheet_screen.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane {
namespace {

namespace tt = toolkit::testing;
using toolkit::Key;

// Runs the project sheets one frame at a time with scripted input and compares the queued
// UiActions and the PageState fields with what a button, Escape or a backdrop click should leave
// behind. SheetsRig owns the view, page and action list that a sheet reads and writes, and its
// sheet field picks which one is presented. A test sets up a rig, calls settle() so that the
// labels have positions, then sends input through show() or press_button() and reads the result.
// The tests for the program's settings rows, the settings pieces and the welcome screen draw
// through lambdas of their own.
enum class Sheet { Export, SaveChoice, Settings };

struct SheetsRig : ui_kit::testing::SheetScreen {
    StudioView view;
    PageState page;
    UiActions actions;
    // Starts at a value that the keep button does not write (0 or 1 in the cases below), so a test
    // can tell an untouched field from one that was set to 0.
    uint8_t keep_source = 9;
    Sheet sheet = Sheet::Export;

    veltrane::testing::StudioFakes fakes;

    // The page starts with the state for the three sheets already set, so changing the sheet field
    // is enough to present another one. The 0 has to differ from kNoSaveChoice, or show() would
    // skip the save choice.
    SheetsRig() {
        page.settings_open = true;
        page.export_open = true;
        page.pending_save_choice = 0;
    }
    // Presents the sheet while the page's state for it is set, as the controller does.
    void show(std::vector<toolkit::Event> events = {}) {
        // Emptied before the frame runs, so the list holds what this frame's input queued. Check
        // it before the next show().
        actions.clear();
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            ui_kit::install_theme(theme, ctx, false);
            ui_kit::set_active_language(ctx, language);
            view.language = language;
            ProjectSheetContext context{view, page, actions};
            // The page state is read again in each frame, so a sheet that clears its own flag is
            // still drawn in that frame and missing from the next.
            if (sheet == Sheet::Export && page.export_open) present_export_sheet(ctx, context, keep_source);
            if (sheet == Sheet::SaveChoice && page.pending_save_choice != kNoSaveChoice) present_save_choice_sheet(ctx, context);
            if (sheet == Sheet::Settings && page.settings_open) present_settings_sheet(ctx, view, page, actions, fakes.settings_rows());
        });
    }
    // Two frames with half a second on the harness clock between them, so that a test reads labels
    // and positions from a sheet that has been open for a while and not from its first frame.
    void settle() {
        show();
        harness.advance(0.5);
        show();
    }
    // Takes the position from the last frame, so settle() or show() has to come first. The pointer
    // moves there in a frame of its own, and the click's frame then clears the list again, which
    // leaves the click's actions alone. A negative x counts as label not found; the ASSERT leaves
    // this helper but not the calling test.
    void press_button(std::string_view label) {
        const toolkit::Vec2 at = centre_of(label);
        ASSERT_GE(at.x, 0.0f) << label;
        show({tt::move_to(at)});
        show(tt::click(at));
    }
};

TEST(ExportSheet, EachBitDepthOpensTheExportDialogAndClosesTheSheet) {
    const std::pair<const char*, DialogKind> depths[] = {
        {"16-bit", DialogKind::ExportWav16},
        {"24-bit", DialogKind::ExportWav24},
        {"32-bit float", DialogKind::ExportWavFloat32},
    };
    for (const auto& [label, depth] : depths) {
        SheetsRig rig;
        rig.settle();
        EXPECT_TRUE(rig.shows("Monitoring is excluded from the WAV."));
        EXPECT_TRUE(rig.shows("Export"));
        rig.press_button(label);
        EXPECT_EQ(rig.actions, (UiActions{ui_action::OpenDialog{depth}})) << label;
        EXPECT_FALSE(rig.page.export_open);
        // The click's frame still presented the sheet, because the flag was cleared while it ran.
        // The text can be missing from this further frame at the earliest.
        rig.show();
        EXPECT_FALSE(rig.shows("Monitoring is excluded from the WAV.")) << "gone on the next frame";
    }
}

TEST(ExportSheet, ClosingClearsTheExportStateOnly) {
    // Two ways to dismiss the sheet, with a fresh rig for each because the first one leaves
    // export_open false.
    for (const auto& close : std::vector<std::vector<toolkit::Event>>{{tt::press(Key::Escape)}, tt::click(ui_kit::testing::kOnBackdrop)}) {
        SheetsRig rig;
        rig.settle();
        rig.show(close);
        EXPECT_FALSE(rig.page.export_open);
        EXPECT_TRUE(rig.actions.empty());
    }
}

TEST(ExportSheet, WhileAMixIsPreviewedTheChoiceReplacesIt) {
    struct Case {
        const char* button;
        bool my_version;
        UiActions expected;
        // The value expected after the click; 9 means the button must leave the rig's starting
        // value alone.
        uint8_t keep_source;
    };
    // Keeping the sound records which side is heard: my_version false gives 0, true gives 1.
    // Exporting one's own version closes the assist instead and leaves keep_source at 9.
    const Case cases[] = {
        {"Keep this sound", false, {ui_action::KeepProposal{}}, 0},
        {"Keep this sound", true, {ui_action::KeepProposal{}}, 1},
        {"Export my version", false, {ui_action::CloseMixAssist{}}, 9},
    };
    for (const Case& c : cases) {
        SheetsRig rig;
        // A present proposals value is what makes the export sheet offer the preview choice in
        // place of the bit depths.
        rig.view.proposals.emplace();
        rig.view.my_version = c.my_version;
        rig.settle();
        EXPECT_TRUE(rig.shows("You’re previewing a mix."));
        EXPECT_FALSE(rig.shows("16-bit"));
        rig.press_button(c.button);
        EXPECT_EQ(rig.actions, c.expected) << c.button;
        EXPECT_EQ(rig.keep_source, c.keep_source) << c.button;
        EXPECT_TRUE(rig.page.export_open) << "the format sheet follows once the preview has ended";
        // Ends the preview by hand, since the rig records actions without carrying them out. With
        // export_open still true, the same sheet now offers the bit depths.
        rig.view.proposals.reset();
        rig.settle();
        EXPECT_NE(rig.node("16-bit"), nullptr);
    }
}

TEST(SaveChoiceSheet, ChoicesContinueTheSaveAndClosingCancelsIt) {
    struct Case {
        const char* what;
        // A function of the rig and not a ready event list, because a button's position is known
        // only after the sheet has been laid out.
        std::vector<toolkit::Event> (*input)(const SheetsRig&);
        UiActions expected;
    };
    // The number in ContinueSave carries the choice: 1 keeps the previewed sound, 0 saves one's
    // own version. Escape and the backdrop both have to queue CancelPending, unlike the export
    // sheet, where closing queues nothing.
    const Case cases[] = {
        {"Keep this sound", [](const SheetsRig& r) { return tt::click(r.centre_of("Keep this sound")); }, {ui_action::ContinueSave{1}}},
        {"Save my version", [](const SheetsRig& r) { return tt::click(r.centre_of("Save my version")); }, {ui_action::ContinueSave{0}}},
        {"Escape", [](const SheetsRig&) { return std::vector<toolkit::Event>{tt::press(Key::Escape)}; }, {ui_action::CancelPending{}}},
        {"backdrop", [](const SheetsRig&) { return tt::click(ui_kit::testing::kOnBackdrop); }, {ui_action::CancelPending{}}},
    };
    for (const Case& c : cases) {
        SheetsRig rig;
        rig.sheet = Sheet::SaveChoice;
        rig.settle();
        EXPECT_TRUE(rig.shows("Which mix should the project keep?"));
        EXPECT_TRUE(rig.shows("Save project"));
        // The input is worked out before show() replaces the frame, so the click uses the
        // positions from settle().
        rig.show(c.input(rig));
        EXPECT_EQ(rig.actions, c.expected) << c.what;
    }
}

TEST(ProjectSheets, GermanTexts) {
    SheetsRig rig;
    // Set before settle(), because show() passes the language on to both the context and the view
    // when a frame is drawn.
    rig.language = ui_kit::language::German;
    rig.settle();
    EXPECT_TRUE(rig.shows("Exportieren"));
    EXPECT_TRUE(rig.shows("Die Abhöreinstellungen landen nicht in der WAV-Datei."));
    EXPECT_NE(rig.node("32 Bit Gleitkomma"), nullptr);
    SheetsRig save;
    save.sheet = Sheet::SaveChoice;
    save.language = ui_kit::language::German;
    save.settle();
    EXPECT_TRUE(save.shows("Welchen Mix soll das Projekt behalten?"));
    EXPECT_NE(save.node("Meine Version speichern"), nullptr);
    EXPECT_NE(save.node("Diesen Klang behalten"), nullptr);
}

TEST(SettingsSheet, TitleBodyAndClosing) {
    for (const ui_kit::LanguageCode language : {ui_kit::language::English, ui_kit::language::German}) {
        SheetsRig rig;
        rig.sheet = Sheet::Settings;
        rig.language = language;
        rig.settle();
        EXPECT_TRUE(rig.shows(language == ui_kit::language::German ? "Einstellungen" : "Settings"));
        // The version line is expected to read the same in both languages.
        EXPECT_TRUE(rig.shows("Veltrane  0.1.1"));
        rig.show({tt::press(Key::Escape)});
        EXPECT_FALSE(rig.page.settings_open);
        EXPECT_TRUE(rig.actions.empty());
    }
}

// The program's own rows in the Settings sheet: the buttons that start something close the sheet.
TEST(SettingsSheet, TheProgramsRowsActAndClose) {
    struct Case {
        const char* button;
        bool live;
        UiActions expected;
    };
    // Live input is one toggle with two labels: with view.live true the button reads Stop, and
    // both labels queue the same ToggleLiveInput.
    const Case cases[] = {
        {"Live input", false, {ui_action::ToggleLiveInput{}}},
        {"Stop", true, {ui_action::ToggleLiveInput{}}},
        {"Demo", false, {ui_action::TryDemo{}}},
        {"Reset mix", false, {ui_action::Audition{audition::ResetProgram{}}}},
    };
    for (const Case& c : cases) {
        SheetsRig rig;
        rig.harness.base_input().screen_rect = {{0, 0}, {1000, 1000}};  // the whole body in view
        rig.sheet = Sheet::Settings;
        rig.view.live = c.live;
        // These are the program's real rows. SheetsRig::show() would present the fake ones, so
        // this test needs its own show and spells out the pointer move and click that
        // press_button() does elsewhere.
        const SettingsSheetRows rows = program_settings_rows(rig.page);
        const auto show = [&](std::vector<toolkit::Event> events) {
            rig.actions.clear();
            rig.frame = rig.harness.run(std::move(events), [&](toolkit::Context& ctx) {
                ui_kit::install_theme(rig.theme, ctx, false);
                if (rig.page.settings_open) present_settings_sheet(ctx, rig.view, rig.page, rig.actions, rows);
            });
        };
        show({});
        rig.harness.advance(0.5);
        show({});
        EXPECT_TRUE(rig.shows("Audio devices")) << c.button;
        const toolkit::Vec2 at = rig.centre_of(c.button);
        ASSERT_GE(at.x, 0.0f) << c.button;
        show({tt::move_to(at)});
        show(tt::click(at));
        EXPECT_EQ(rig.actions, c.expected) << c.button;
        EXPECT_FALSE(rig.page.settings_open) << c.button;
    }
}

TEST(SettingsPieces, RescanButtonAndVersionLine) {
    // Pins the icon's number, so a reordering of the enum that moves it fails here.
    EXPECT_EQ(static_cast<int>(ui_kit::IconId::RotateClockwise), 93);
    for (const bool enabled : {true, false}) {
        tt::Harness harness;
        UiActions actions;
        const auto draw = [&](std::vector<toolkit::Event> events) {
            return harness.run(std::move(events), [&](toolkit::Context& ctx) {
                toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {400, 100}}));
                rescan_devices_button(ui, enabled, actions, ui_kit::language::English);
                version_line(ui);
            });
        };
        tt::FrameResult frame = draw({});
        // Points into frame.access.nodes, so frame must not be reassigned while it is in use. The
        // click below therefore drops the result of its draw, and the version check still reads
        // the first frame.
        const toolkit::AccessNode* rescan = nullptr;
        for (const auto& n : frame.access.nodes) {
            if (n.label == "Rescan devices") rescan = &n;
        }
        ASSERT_NE(rescan, nullptr);
        EXPECT_EQ(rescan->enabled, enabled);
        const toolkit::Rect rect = frame.response(rescan->id)->rect;
        EXPECT_FLOAT_EQ(rect.height(), 28.0f);
        draw(tt::click(toolkit::rect_center(rect)));
        // The list is not cleared between the two draws, so one RequestDevices also shows that
        // drawing alone queues nothing. The same click on the disabled button must leave it empty.
        EXPECT_EQ(actions, enabled ? UiActions{ui_action::RequestDevices{}} : UiActions{});
        bool version = false;
        for (const auto& t : ui_kit::testing::only<toolkit::TextShape>(ui_kit::testing::frame_shapes(frame))) {
            version |= t.galley->job.text == "Veltrane  0.1.1";
        }
        EXPECT_TRUE(version);
    }
}

TEST(WelcomeScreen, TheProgramsTextsActionsAndId) {
    for (const ui_kit::LanguageCode language : {ui_kit::language::English, ui_kit::language::German}) {
        const bool german = language == ui_kit::language::German;
        ui_kit::testing::SheetScreen screen;
        // One path that should appear as two texts: the file name song.vtproject and its folder,
        // with the home part shortened to ~/Mixes.
        const std::vector<std::string> recent{"/home/anna/Mixes/song.vtproject"};
        ui_kit::StartOutcome outcome;
        const auto show = [&](std::vector<toolkit::Event> events) {
            screen.frame = screen.harness.run(std::move(events), [&](toolkit::Context& ctx) {
                ui_kit::set_active_language(ctx, language);
                // Overwritten on every frame, so it has to be compared before the next show().
                outcome = present_welcome_screen(ctx, recent);
            });
        };
        show({});
        show({});
        for (const char* text : {german ? "Einen Mix beginnen" : "Start a mix", german ? "Stereomix hier ablegen" : "Drop a stereo mix here",
                                 "Veltrane", "song.vtproject", "~/Mixes"}) {
            EXPECT_TRUE(screen.shows(text)) << text;
        }
        for (const char* button : {german ? "Audio öffnen" : "Open audio", german ? "Demo ausprobieren" : "Try the demo",
                                   german ? "Schließen" : "Close"}) {
            EXPECT_NE(screen.node(button), nullptr) << button;
        }
        // The cards are found by an id built from the popup's name and an index, so the test fails
        // if the name or the order changes: 0 answers audio, 1 answers project.
        const toolkit::WidgetId audio = toolkit::WidgetId::from_text("vlt.welcome.popup").child_indexed("action", 0);
        ASSERT_NE(screen.frame.response(audio), nullptr);
        const toolkit::Rect card = screen.frame.response(audio)->rect;
        show(tt::click(toolkit::rect_center(card)));
        EXPECT_EQ(outcome, (ui_kit::StartOutcome{ui_kit::kStartAction, "audio"}));
        const toolkit::WidgetId project = toolkit::WidgetId::from_text("vlt.welcome.popup").child_indexed("action", 1);
        // The lambda presents the screen whatever the last outcome was, so the second card can be
        // clicked without opening the screen again.
        show(tt::click(toolkit::rect_center(screen.frame.response(project)->rect)));
        EXPECT_EQ(outcome, (ui_kit::StartOutcome{ui_kit::kStartAction, "project"}));
        // The sheet is 588 wide: the card row spans its content.
        EXPECT_GT(card.width(), 200.0f);
    }
}

}  // namespace
}  // namespace veltrane
