// The unsaved-changes sheet and its file name chip, driven frame by frame: questions by kind, the footer
// with and without a direct save, the keys, and the sheet held open while saving.
#include "ui_kit/dialogs/unsaved_changes_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/popup.h"
#include "ui_kit/dialogs/file_name_chip.h"
#include "ui_kit/dialogs/tests/region_rig.h"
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

// Every case sets a custom title, so the kinds other than Custom also prove that they ignore it.
// The name for Switching looks like a placeholder itself, which shows that inserted text is not
// expanded a second time.
TEST(UnsavedChangesSheet, QuestionsByKind) {
    struct Case {
        UnsavedQuestion kind;
        const char* english;
    };
    const Case cases[] = {
        {UnsavedQuestion::Closing, "Save changes before closing Veltrane?"},
        {UnsavedQuestion::Opening, "Save changes before opening another file?"},
        {UnsavedQuestion::NewDocument, "Save changes before starting a new document?"},
        {UnsavedQuestion::Switching, "Save changes before switching to “{max} Mix”?"},  // the name is inserted as it is
        {UnsavedQuestion::Custom, "Replace the session?"},
    };
    for (const Case& c : cases) {
        UnsavedChangesSheet sheet;
        sheet.kind = c.kind;
        sheet.name = c.kind == UnsavedQuestion::Switching ? "{max} Mix" : "Veltrane";
        sheet.custom_title = "Replace the session?";
        EXPECT_EQ(unsaved_changes_question(sheet, dialog_texts_for(language::English)), c.english);
    }
    UnsavedChangesSheet german;
    german.kind = UnsavedQuestion::Switching;
    german.name = "Bus";
    const std::string question = unsaved_changes_question(german, dialog_texts_for(language::German));
    EXPECT_NE(question.find("Bus"), std::string::npos);
    // The placeholder must be gone from the translated sentence, and the sentence must differ from
    // the English one; finding the name alone would not show either.
    EXPECT_EQ(question.find("{target}"), std::string::npos);
    EXPECT_NE(question, unsaved_changes_question(german, dialog_texts_for(language::English)));
}

// Presents one sheet frame by frame on the shared test screen and records what it returns. Tests
// change the sheet's fields directly between frames, and the next shown frame picks them up.
struct UnsavedRig : testing::SheetScreen {
    UnsavedChangesSheet sheet;
    // The sheet's answer for the latest frame: 0 for none yet, 1 to save, 2 to discard, 3 to keep
    // editing.
    uint8_t decision = 0;
    // One entry for each shown frame, the two of settle included, so a test can prove that no
    // earlier frame decided anything.
    std::vector<uint8_t> decisions;
    bool popup = false;

    UnsavedRig() {
        sheet.id = toolkit::WidgetId::from_text("vlt.unsaved");
        sheet.name = "Veltrane";
        sheet.document = "Unsaved";
        sheet.file_name = "Night Drive Master.WAV";
    }
    // Runs one frame with the given events. The theme and language are set before the sheet is
    // presented, as it draws from them. The menu, when wanted, is opened again in each frame and
    // ahead of the sheet, so the sheet meets it already open when the keys arrive.
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            set_active_language(ctx, language);
            if (popup) toolkit::open_popup(ctx, toolkit::WidgetId::from_text("menu"));
            decision = present_unsaved_changes_sheet(ctx, sheet);
        });
        decisions.push_back(decision);
    }
    // Shows the sheet, lets 0.4 seconds pass and shows it again, so that tests act on a sheet that
    // has been up for a while and not on its first frame.
    void settle() {
        show();
        harness.advance(0.4);
        show();
    }
    // Knows the spinner only by its looks: a path of 25 points stroked in the muted text colour.
    // Keep this in step with how the spinner is drawn, since tests also rely on it to tell that
    // the spinner has gone.
    bool spinner_drawn() const {
        for (const auto& path : testing::only<toolkit::PathShape>(testing::frame_shapes(frame))) {
            if (path.points.size() == 25 && path.stroke.color == theme.text_muted) return true;
        }
        return false;
    }
    // Tabs until the button holds the focus; false when it never does. The focus is read as the last
    // frame left it: asking the toolkit between frames would start a pass of its own.
    bool tab_to(std::string_view button) {
        // The button must be in the last frame, as its node is used without a check. Its id is
        // taken once, before any Tab.
        const toolkit::WidgetId id = node(button)->id;
        const auto focused = [&] { return toolkit::last_ui_state(harness.context())->focus.focused; };
        // Each Tab gets a frame of its own, so the focus is read again after every step. No Tab is
        // sent when the button already holds the focus, and eight are the limit, so an unreachable
        // button ends in false and not in an endless loop.
        for (int tab = 0; tab < 8 && focused() != id; ++tab) show({press(Key::Tab)});
        return focused() == id;
    }
};

TEST(UnsavedChangesSheet, FooterAndKeysWithAndWithoutADirectSave) {
    struct Case {
        const char* what;
        bool can_save;
        std::vector<toolkit::Event> keys;
        uint8_t expected;
    };
    // With a save available, plain Enter saves although keep editing holds the focus, as long as
    // the user has not moved it. Shift+Enter goes to the focused button instead. Without a save
    // both end in keep editing.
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
        // A new rig for each case, so no focus, decision or open sheet carries over from the one
        // before.
        UnsavedRig rig;
        rig.sheet.can_save = c.can_save;
        rig.settle();
        // The rig leaves the kind at its default, for which the save button reads "Save & Close".
        // With the kind set to Opening the same button reads "Save & Continue".
        EXPECT_EQ(rig.node("Save & Close") != nullptr, c.can_save) << c.what;
        ASSERT_NE(rig.node("Discard Changes"), nullptr) << c.what;
        ASSERT_NE(rig.node("Keep Editing"), nullptr) << c.what;
        const char* detail = c.can_save ? "Your edits will be permanently lost if you continue without saving."
                                        : "This workspace has unsaved edits. Continuing will discard them permanently.";
        EXPECT_TRUE(rig.shows(detail)) << c.what;
        rig.show(c.keys);
        EXPECT_EQ(rig.decision, c.expected) << c.what;
        // A frame without events follows, to show that the decision is given in a single frame and
        // not repeated while the sheet is still being presented.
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
        rig.sheet.kind = UnsavedQuestion::Opening;
        rig.sheet.can_save = c.can_save;
        rig.settle();
        const Vec2 at = rig.centre_of(c.button);
        // The pointer arrives one frame before the press, so the button is already under it when
        // the click comes.
        rig.show({move_to(at)});
        rig.show(click(at));
        EXPECT_EQ(rig.decision, c.expected) << c.button;
    }
}

TEST(UnsavedChangesSheet, WhileSavingOnlyTheCallerEndsTheSheet) {
    UnsavedRig rig;
    // A direct save is allowed here so that each key below would otherwise decide something:
    // Escape 3, Enter and Ctrl+S 1. A 0 then shows that saving holds them back.
    rig.sheet.can_save = true;
    rig.sheet.saving = true;
    rig.settle();
    EXPECT_TRUE(rig.shows("Saving changes…"));
    EXPECT_TRUE(rig.spinner_drawn());
    EXPECT_NE(rig.frame.repaint_delay, toolkit::kNoRepaint) << "the spinner keeps turning";
    EXPECT_EQ(rig.node("Keep Editing", toolkit::AccessRole::Button) != nullptr, true);  // the footer's, not a close
    rig.show({press(Key::Escape)});
    rig.show({press(Key::Enter)});
    rig.show({press(Key::S, Modifiers::with_ctrl())});
    rig.show({move_to(kOnBackdrop)});
    rig.show(click(kOnBackdrop));
    // Looks at all frames so far, the two of settle and the five with input, since a decision in
    // any of them would have ended the sheet early.
    for (const uint8_t d : rig.decisions) EXPECT_EQ(d, 0);
    // The same sheet goes on once the caller clears the flag, and Escape counts again in the very
    // next frame.
    rig.sheet.saving = false;
    rig.show({press(Key::Escape)});
    EXPECT_EQ(rig.decision, 3);
    EXPECT_FALSE(rig.shows("Saving changes…"));
    EXPECT_FALSE(rig.spinner_drawn());
}

TEST(UnsavedChangesSheet, AnOpenMenuKeepsTheKeys) {
    UnsavedRig rig;
    rig.sheet.can_save = true;
    rig.popup = true;
    rig.settle();
    rig.show({press(Key::S, Modifiers::with_ctrl())});
    rig.show({press(Key::Enter)});
    // Settling gives two entries and the keys two more, so the last but one of the four belongs to
    // Ctrl+S.
    EXPECT_EQ(rig.decisions.at(rig.decisions.size() - 2), 0);  // Ctrl+S stays with the menu
    // Enter is the menu's, or the focused keep button's; never save or discard.
    for (const uint8_t d : rig.decisions) EXPECT_TRUE(d == 0 || d == 3);
}

// Once Tab has moved the focus, plain Enter belongs to the focused button: on discard it gives 2,
// where the untouched sheet would give 1. Escape and Ctrl+S keep their meaning wherever the focus
// is.
TEST(UnsavedChangesSheet, AfterTheUserMovesTheFocusEnterPressesThatButtonAndTheShortcutsStillHold) {
    struct Case {
        const char* what;
        const char* focus;
        bool can_save;
        toolkit::Event key;
        uint8_t expected;
    };
    const Case cases[] = {
        {"Enter on discard discards", "Discard Changes", true, press(Key::Enter), 2},
        {"Enter on save saves", "Save & Close", true, press(Key::Enter), 1},
        {"Ctrl+S from discard saves", "Discard Changes", true, press(Key::S, Modifiers::with_ctrl()), 1},
        {"Escape from discard keeps editing", "Discard Changes", true, press(Key::Escape), 3},
        {"without a save, Enter on discard discards", "Discard Changes", false, press(Key::Enter), 2},
        {"without a save, Ctrl+S from discard does nothing", "Discard Changes", false,
         press(Key::S, Modifiers::with_ctrl()), 0},
    };
    for (const Case& c : cases) {
        // Names the case in every failure below, including those from checks that carry no message
        // of their own.
        SCOPED_TRACE(c.what);
        UnsavedRig rig;
        rig.sheet.can_save = c.can_save;
        rig.settle();
        ASSERT_TRUE(rig.tab_to(c.focus));
        // Covers the settling frames and each Tab frame, before the key under test is sent.
        for (const uint8_t d : rig.decisions) EXPECT_EQ(d, 0) << "moving the focus decides nothing";
        rig.show({c.key});
        EXPECT_EQ(rig.decision, c.expected);
        rig.show();
        EXPECT_EQ(rig.decision, 0);
    }
}

TEST(UnsavedChangesSheet, GermanTextsComeFromTheRecord) {
    const DialogTexts& texts = dialog_texts_for(language::German);
    for (const bool can_save : {true, false}) {
        UnsavedRig rig;
        rig.language = language::German;
        rig.sheet.kind = UnsavedQuestion::Switching;
        rig.sheet.name = "Bus";
        rig.sheet.can_save = can_save;
        // Ties saving to the direct save, so the two passes cover the saving line both shown and
        // absent.
        rig.sheet.saving = can_save;
        rig.settle();
        UnsavedChangesSheet german = rig.sheet;
        EXPECT_TRUE(rig.shows(unsaved_changes_question(german, texts)));
        EXPECT_TRUE(rig.shows(texts[can_save ? DialogText::EditsWillBeLost : DialogText::WorkspaceHasUnsavedEdits]));
        EXPECT_EQ(rig.node(texts[DialogText::SaveAndContinue]) != nullptr, can_save);
        EXPECT_NE(rig.node(texts[DialogText::DiscardChanges]), nullptr);
        EXPECT_NE(rig.node(texts[DialogText::KeepEditing]), nullptr);
        EXPECT_EQ(rig.shows(texts[DialogText::SavingChanges]), can_save);
    }
    // Without this, a German record that merely repeated the English texts would pass everything
    // above.
    EXPECT_NE(texts[DialogText::KeepEditing], dialog_texts_for(language::English)[DialogText::KeepEditing]);
}

// In every language the footer's buttons stand in one row or, when that row does not fit, in one column of
// equal widths: Russian once left "Discard changes" alone on a second row.
TEST(UnsavedChangesSheet, TheFooterButtonsShareOneRowOrOneColumn) {
    for (const LanguageCode code : SUPPORTED_LANGUAGES) {
        for (const bool can_save : {true, false}) {
            UnsavedRig rig;
            rig.language = code;
            rig.sheet.can_save = can_save;
            rig.settle();
            const DialogTexts& texts = dialog_texts_for(code);
            std::vector<toolkit::Rect> buttons;
            // The order matters: the column check below expects each button to lie under the one
            // before it in this list.
            for (const DialogText label : {DialogText::SaveAndClose, DialogText::KeepEditing, DialogText::DiscardChanges}) {
                if (label == DialogText::SaveAndClose && !can_save) continue;
                // The corner button shares keep editing's name: the footer's is the lowest.
                std::optional<toolkit::Rect> lowest;
                for (const toolkit::AccessNode& n : rig.frame.access.nodes) {
                    const auto response = rig.frame.response(n.id);
                    if (n.role != toolkit::AccessRole::Button || n.label != texts[label] || !response) continue;
                    // A larger y is further down, so the footer's button replaces the corner one
                    // whichever comes first in the list.
                    if (!lowest || response->rect.min.y > lowest->min.y) lowest = response->rect;
                }
                ASSERT_TRUE(lowest) << language_tag(code) << " " << texts[label];
                buttons.push_back(*lowest);
            }
            const auto same = [](float a, float b) { return std::abs(a - b) < 0.5f; };
            // Compares the top edges only, with half a point of tolerance for rounding in the
            // layout.
            const bool one_row = std::all_of(buttons.begin(), buttons.end(),
                                             [&](const toolkit::Rect& r) { return same(r.min.y, buttons[0].min.y); });
            bool one_column = true;
            // A column needs equal widths, equal left edges and no vertical overlap. Tops at 700,
            // 700 and 740 fail both checks: the third button breaks the row, and the second does
            // not start below the first.
            for (size_t i = 1; i < buttons.size(); ++i) {
                one_column = one_column && same(buttons[i].width(), buttons[0].width()) &&
                             same(buttons[i].min.x, buttons[0].min.x) && buttons[i].min.y >= buttons[i - 1].max.y;
            }
            EXPECT_TRUE(one_row || one_column) << language_tag(code) << (can_save ? ", can save" : ", cannot save");
            // A single row that ran off the side would still count as one row, so the horizontal
            // bounds are checked apart from the arrangement.
            for (const toolkit::Rect& r : buttons) {
                EXPECT_LE(r.max.x, 1000.0f) << language_tag(code);
                EXPECT_GE(r.min.x, 0.0f) << language_tag(code);
            }
        }
    }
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
        // This is the string that was laid out, so a shortened name shows up here with its "…" and
        // without its ending.
        const std::string& shown = text.galley->job.text;
        if (shown.starts_with("A very long") && shown.ends_with("…")) shortened = true;
    }
    EXPECT_TRUE(shortened);

    // Without a file name the badge stands alone.
    rig.sheet.file_name.reset();
    rig.show();
    EXPECT_TRUE(rig.shows("Unsaved"));
}

// The chip alone in a 300-point row, its pointer resting on the name for `hover` seconds first.
toolkit::testing::FrameResult show_chip(const std::string& name, double hover = 0.0) {
    // The harness is local, so every call starts fresh and no pointer or hover time is left over
    // from another chip. Frames from separate calls can therefore be compared directly.
    toolkit::testing::Harness harness;
    const toolkit::Rect row{{0, 0}, {300, 20}};
    const auto chip = [&](toolkit::Ui& region) {
        file_name_chip(region, name, dark_theme().text, dark_theme().text_muted, 120.0f, "Unsaved");
    };
    auto frame = testing::run_in_region(harness, row, chip, toolkit::Layout::left_to_right());
    if (hover <= 0.0) return frame;
    // The pointer comes to rest in its own frame before the clock moves on, so the whole wait
    // counts as hovering. Two frames follow and the second is returned, which leaves room for a
    // hover text that needs a frame to appear.
    testing::run_in_region(harness, row, chip, toolkit::Layout::left_to_right(), dark_theme(), {move_to({40, 10})});
    harness.advance(hover);
    testing::run_in_region(harness, row, chip, toolkit::Layout::left_to_right());
    return testing::run_in_region(harness, row, chip, toolkit::Layout::left_to_right());
}

// The shapes the chip drew before its first text: the glyph.
std::vector<toolkit::ClippedShape> chip_glyph_shapes(const toolkit::testing::FrameResult& frame) {
    // Relies on the chip drawing its glyph ahead of any text. Were that order to change, the list
    // would come back empty, which the glyph test asserts against.
    std::vector<toolkit::ClippedShape> glyph;
    for (const auto& shape : testing::frame_shapes(frame)) {
        if (std::holds_alternative<toolkit::TextShape>(shape.shape)) break;
        glyph.push_back(shape);
    }
    return glyph;
}

size_t times_shown(const toolkit::testing::FrameResult& frame, std::string_view text) {
    // Counts exact matches only, so a name shortened with "…" does not count as the full name.
    size_t n = 0;
    for (const auto& shape : testing::only<toolkit::TextShape>(testing::frame_shapes(frame))) n += shape.galley->job.text == text;
    return n;
}

TEST(FileNameChip, TheGlyphReadsTheEndingInAnyCase) {
    const auto upper = chip_glyph_shapes(show_chip("Mix.WAV"));
    ASSERT_FALSE(upper.empty());
    EXPECT_EQ(upper.size(), chip_glyph_shapes(show_chip("mix.wav")).size());
    EXPECT_EQ(testing::only<toolkit::PathShape>(upper).front().points,
              testing::only<toolkit::PathShape>(chip_glyph_shapes(show_chip("mix.wav"))).front().points)
        << "the audio glyph for both";
    // The counterpart to the match above: a chip that drew one glyph for every ending would pass
    // without it.
    EXPECT_NE(testing::only<toolkit::PathShape>(upper).front().points,
              testing::only<toolkit::PathShape>(chip_glyph_shapes(show_chip("mix.zip"))).front().points);
}

TEST(FileNameChip, OnlyAShortenedNameShowsWholeOnHover) {
    const std::string long_name = "A long mix name that will not fit the room.wav";
    EXPECT_EQ(times_shown(show_chip(long_name), long_name), 0u) << "shortened in the row";
    EXPECT_EQ(times_shown(show_chip(long_name, 0.8), long_name), 1u) << "whole in the hover text";
    // The one match is the row itself; a hover text would make it two. For the long name the row
    // holds the shortened form, so there the one match is the hover text.
    EXPECT_EQ(times_shown(show_chip("Mix.wav", 0.8), "Mix.wav"), 1u) << "a name that fits has no hover text";
}

}  // namespace
}  // namespace veltrane::ui_kit
