// The unsaved-changes sheet and its file name chip, driven frame by frame: questions by kind, the footer
// with and without a direct save, the keys, and the sheet held open while saving.
#include "ui_kit/dialogs/unsaved_changes_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/popup.h"
#include "ui_kit/dialogs/file_name_chip.h"
#include "ui_kit/dialogs/tests/sheet_screen.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Key;
using toolkit::Modifiers;
using toolkit::Vec2;
using toolkit::testing::click;
using toolkit::testing::move_to;
using toolkit::testing::press;
using testing::kOnBackdrop;

TEST(UnsavedChangesSheet, QuestionsByKind) {
    struct Case {
        uint8_t kind;
        const char* english;
    };
    const Case cases[] = {
        {0, "Save changes before closing Veltrane?"},
        {1, "Save changes before opening another file?"},
        {2, "Save changes before starting a new document?"},
        {3, "Save changes before switching to “{max} Mix”?"},  // the name is inserted as it is
        {4, "Replace the session?"},
    };
    for (const Case& c : cases) {
        UnsavedChangesSheet sheet;
        sheet.kind = c.kind;
        sheet.name = c.kind == 3 ? "{max} Mix" : "Veltrane";
        sheet.custom_title = "Replace the session?";
        EXPECT_EQ(unsaved_changes_question(sheet, dialog_texts_for(language::English)), c.english);
    }
    UnsavedChangesSheet german;
    german.kind = 3;
    german.name = "Bus";
    const std::string question = unsaved_changes_question(german, dialog_texts_for(language::German));
    EXPECT_NE(question.find("Bus"), std::string::npos);
    EXPECT_EQ(question.find("{target}"), std::string::npos);
    EXPECT_NE(question, unsaved_changes_question(german, dialog_texts_for(language::English)));
}

struct UnsavedRig : testing::SheetScreen {
    UnsavedChangesSheet sheet;
    uint8_t decision = 0;
    std::vector<uint8_t> decisions;
    bool popup = false;

    UnsavedRig() {
        sheet.id = toolkit::WidgetId::from_text("vlt.unsaved");
        sheet.name = "Veltrane";
        sheet.document = "Unsaved";
        sheet.file_name = "Night Drive Master.WAV";
    }
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            set_active_language(ctx, language);
            if (popup) toolkit::open_popup(ctx, toolkit::WidgetId::from_text("menu"));
            decision = present_unsaved_changes_sheet(ctx, sheet);
        });
        decisions.push_back(decision);
    }
    void settle() {
        show();
        harness.advance(0.4);
        show();
    }
};

TEST(UnsavedChangesSheet, FooterAndKeysWithAndWithoutADirectSave) {
    struct Case {
        const char* what;
        bool can_save;
        std::vector<toolkit::Event> keys;
        uint8_t expected;
    };
    const Case cases[] = {
        {"Enter saves", true, {press(Key::Enter)}, 1},
        {"Ctrl+S saves", true, {press(Key::S, Modifiers::with_ctrl())}, 1},
        {"Escape keeps editing", true, {press(Key::Escape)}, 3},
        // The sheet opens with keep editing focused: a stray press never saves or discards.
        {"Shift+Enter presses the focused keep button", true, {press(Key::Enter, Modifiers::with_shift())}, 3},
        {"Shift+Enter without a save", false, {press(Key::Enter, Modifiers::with_shift())}, 3},
        {"without a save Enter keeps editing", false, {press(Key::Enter)}, 3},
        {"without a save Ctrl+S does nothing", false, {press(Key::S, Modifiers::with_ctrl())}, 0},
    };
    for (const Case& c : cases) {
        UnsavedRig rig;
        rig.sheet.can_save = c.can_save;
        rig.settle();
        EXPECT_EQ(rig.node("Save & Close") != nullptr, c.can_save) << c.what;
        ASSERT_NE(rig.node("Discard Changes"), nullptr) << c.what;
        ASSERT_NE(rig.node("Keep Editing"), nullptr) << c.what;
        const char* detail = c.can_save ? "Your edits will be permanently lost if you continue without saving."
                                        : "This workspace has unsaved edits. Continuing will discard them permanently.";
        EXPECT_TRUE(rig.shows(detail)) << c.what;
        rig.show(c.keys);
        EXPECT_EQ(rig.decision, c.expected) << c.what;
        rig.show();
        EXPECT_EQ(rig.decision, 0) << c.what;  // once
    }
}

TEST(UnsavedChangesSheet, ButtonsGiveTheirDecisions) {
    struct Case {
        bool can_save;
        const char* button;
        uint8_t expected;
    };
    const Case cases[] = {
        {true, "Save & Continue", 1}, {true, "Discard Changes", 2}, {true, "Keep Editing", 3},
        {false, "Discard Changes", 2}, {false, "Keep Editing", 3},
    };
    for (const Case& c : cases) {
        UnsavedRig rig;
        rig.sheet.kind = 1;
        rig.sheet.can_save = c.can_save;
        rig.settle();
        const Vec2 at = rig.centre_of(c.button);
        rig.show({move_to(at)});
        rig.show(click(at));
        EXPECT_EQ(rig.decision, c.expected) << c.button;
    }
}

TEST(UnsavedChangesSheet, WhileSavingOnlyTheCallerEndsTheSheet) {
    UnsavedRig rig;
    rig.sheet.can_save = true;
    rig.sheet.saving = true;
    rig.settle();
    EXPECT_TRUE(rig.shows("Saving changes…"));
    EXPECT_EQ(rig.node("Keep Editing", toolkit::AccessRole::Button) != nullptr, true);  // the footer's, not a close
    rig.show({press(Key::Escape)});
    rig.show({press(Key::Enter)});
    rig.show({press(Key::S, Modifiers::with_ctrl())});
    rig.show({move_to(kOnBackdrop)});
    rig.show(click(kOnBackdrop));
    for (const uint8_t d : rig.decisions) EXPECT_EQ(d, 0);
    rig.sheet.saving = false;
    rig.show({press(Key::Escape)});
    EXPECT_EQ(rig.decision, 3);
}

TEST(UnsavedChangesSheet, AnOpenMenuKeepsTheKeys) {
    UnsavedRig rig;
    rig.sheet.can_save = true;
    rig.popup = true;
    rig.settle();
    rig.show({press(Key::S, Modifiers::with_ctrl())});
    rig.show({press(Key::Enter)});
    EXPECT_EQ(rig.decisions.at(rig.decisions.size() - 2), 0);  // Ctrl+S stays with the menu
    // Enter is the menu's, or the focused keep button's; never save or discard.
    for (const uint8_t d : rig.decisions) EXPECT_TRUE(d == 0 || d == 3);
}

TEST(UnsavedChangesSheet, EnterOnAButtonTheUserFocusedPressesIt) {
    UnsavedRig rig;
    rig.sheet.can_save = true;
    rig.settle();
    const toolkit::WidgetId discard = rig.node("Discard Changes")->id;
    for (int tab = 0; tab < 8 && toolkit::focused_id(rig.harness.context()) != discard; ++tab) {
        rig.show({press(Key::Tab)});
    }
    ASSERT_EQ(toolkit::focused_id(rig.harness.context()), discard);
    rig.show({press(Key::Enter)});
    EXPECT_EQ(rig.decision, 2);
}

TEST(FileNameChip, GlyphByEndingNameShortenedAndTheBadgeAtTheEnd) {
    UnsavedRig rig;
    rig.settle();
    EXPECT_TRUE(rig.shows("Night Drive Master.WAV"));  // room enough: whole
    EXPECT_TRUE(rig.shows("Unsaved"));

    rig.sheet.file_name = "A very long file name for a mix that goes on and on and on and on and on.wav";
    rig.show();
    bool shortened = false;
    for (const auto& text : rig.texts()) {
        const std::string& shown = text.galley->job.text;
        if (shown.starts_with("A very long") && shown.ends_with("…")) shortened = true;
    }
    EXPECT_TRUE(shortened);

    // Without a file name the badge stands alone.
    rig.sheet.file_name.reset();
    rig.show();
    EXPECT_TRUE(rig.shows("Unsaved"));
}

}  // namespace
}  // namespace veltrane::ui_kit
