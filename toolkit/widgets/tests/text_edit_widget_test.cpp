// The text edit widget through the harness: focus, typing, undo after a programmatic clear, the input
// method, Enter and Escape, masking, and what goes to accessibility and the shell.
#include "toolkit/widgets/text_edit.h"

#include <gtest/gtest.h>

#include "toolkit/text_edit/text_edit_state.h"
#include "toolkit/ui/focus.h"
#include "toolkit/widgets/tests/widget_fixture.h"

namespace veltrane::toolkit::testing {
namespace {

const WidgetId kEditId = WidgetId::from_text("edit");
const WidgetId kOtherId = WidgetId::from_text("other");
const Vec2 kInside{10.0f, 10.0f};


// Two edits share each frame, so focus has somewhere to go when it leaves the first. The texts
// belong to the fixture and outlive the TextEdit objects, which are rebuilt per frame. `after`
// runs between the two edits and therefore sees the input as the first one left it.
struct EditFixture {
    Harness harness;
    std::string text;
    std::string other_text;
    Response response;
    // Configures the edit of the next frame; the caller may also run code after it.
    std::function<void(TextEdit&)> configure = [](TextEdit&) {};
    std::function<void(Ui&)> after = [](Ui&) {};

    FrameResult frame(std::vector<Event> events = {}) {
        return run_in_root(harness, std::move(events), [&](Ui& ui) {
            TextEdit edit(text);
            edit.id(kEditId).hint_text("Search");
            configure(edit);
            response = edit.show(ui);
            after(ui);
            TextEdit(other_text).id(kOtherId).show(ui);
        });
    }
    FrameResult focus() { return frame(click(kInside)); }
    bool focused(WidgetId id = kEditId) { return focused_after_frame(harness, id); }
};

TEST(TextEditWidget, AClickFocusesAndTypedMultiByteTextLandsInTheCallersText) {
    EditFixture f;
    f.frame();
    f.focus();
    EXPECT_TRUE(f.focused());
    FrameResult frame = f.frame({TextEvent{"grüße "}, TextEvent{"日本"}});
    EXPECT_EQ(f.text, "grüße 日本");
    EXPECT_TRUE(f.response.changed);
    // Positions count characters, not bytes: six for "grüße " and two for "日本" make 8, where the
    // UTF-8 text has 14 bytes.
    EXPECT_EQ(TextEditState::load(*frame.memory, kEditId)->cursor(), 8u);

    // Two text events in one frame are reported as a single edit, from the text before the frame
    // to the text after it.
    ASSERT_EQ(frame.access.events.size(), 1u);
    const AccessEvent& event = frame.access.events[0];
    EXPECT_EQ(event.kind, AccessEventKind::TextEdited);
    EXPECT_EQ(event.previous_text, "");
    EXPECT_EQ(event.new_text, "grüße 日本");
    EXPECT_EQ(event.hint, "Search");
    ASSERT_NE(frame.access.node(kEditId), nullptr);
    EXPECT_EQ(frame.access.node(kEditId)->role, AccessRole::TextInput);
    EXPECT_EQ(frame.access.node(kEditId)->value, "grüße 日本");

    // Keys apply in order: the first Backspace removes "本", the arrow steps before "日", and the
    // second Backspace removes the space. The cursor stays between "e" and "日", where the next
    // space goes in.
    f.frame({press(Key::Backspace), press(Key::ArrowLeft), press(Key::Backspace)});
    EXPECT_EQ(f.text, "grüße日");

    // A space arrives as a key press and as text: only the text counts, the press is no click.
    frame = f.frame({press(Key::Space), TextEvent{" "}});
    EXPECT_EQ(f.text, "grüße 日");
    EXPECT_FALSE(f.response.clicked);
}

TEST(TextEditWidget, ThePointerPlacesTheCursorAndSelects) {
    EditFixture f;
    f.text = "one two";
    f.frame();
    const auto cursor = [&] { return TextEditState::load(f.harness.memory(), kEditId)->selection(); };
    // Far to the right of the seven characters, so the cursor lands at the end; x = 2 below lands
    // before the first one.
    f.frame(click({270.0f, 10.0f}));
    EXPECT_EQ(cursor(), (CharRange{7, 7}));
    // A second passes so that the next click counts as a new single click. The two clicks at the
    // end of the test have no such pause and make a double click.
    f.harness.advance(1.0);
    f.frame(click({2.0f, 10.0f}));
    EXPECT_EQ(cursor(), (CharRange{0, 0}));
    f.harness.advance(1.0);
    // A drag from the start to past the end selects everything.
    f.frame({move_to({2.0f, 10.0f}), button_down({2.0f, 10.0f})});
    f.frame({move_to({200.0f, 10.0f})});
    f.frame({button_up({200.0f, 10.0f})});
    EXPECT_EQ(cursor(), (CharRange{0, 7}));
    f.harness.advance(1.0);
    f.frame(click({2.0f, 10.0f}));
    f.frame(click({2.0f, 10.0f}));
    EXPECT_EQ(cursor(), (CharRange{0, 3})) << "a double click selects the word";
}

TEST(TextEditWidget, UndoBringsBackATextTheKitClearedBetweenFrames) {
    EditFixture f;
    f.frame();
    f.focus();
    f.frame({TextEvent{"query"}});
    // What the kit's clear does: load the stored state, clear with an undo point, store it back.
    TextEditState state = TextEditState::load_or_fresh(f.harness.memory(), kEditId);
    state.clear_with_undo(f.text);
    // The edit is rebuilt each frame and finds its state by id, so the undo point has to be
    // written back here before Ctrl+Z can reach it.
    state.store(f.harness.memory(), kEditId);
    EXPECT_EQ(f.text, "");

    f.frame({press(Key::Z, Modifiers::with_ctrl())});
    EXPECT_EQ(f.text, "query");
    EXPECT_TRUE(f.response.changed);
}

TEST(TextEditWidget, PreeditIsDrawnAtTheCursorAndTheCommitIsInserted) {
    EditFixture f;
    f.text = "ab";
    f.frame();
    f.focus();
    // End and one step left put the cursor between "a" and "b", wherever the focusing click had
    // placed it.
    f.frame({press(Key::End), press(Key::ArrowLeft)});
    // The composed text is only displayed: the caller's string stays "ab" and no change is
    // reported until the commit.
    FrameResult frame = f.frame({ImeEvent{ImeEvent::Kind::Enabled, {}}, ImeEvent{ImeEvent::Kind::Preedit, "にほ"}});
    EXPECT_EQ(f.text, "ab");
    EXPECT_FALSE(f.response.changed);
    EXPECT_EQ(shown_texts(frame).front(), "aにほb");
    ASSERT_TRUE(frame.platform.ime);
    EXPECT_EQ(frame.platform.ime->rect, f.response.rect);

    // The commit takes the place of the preedit instead of following it, and the input method
    // closing in the same frame must not lose it.
    frame = f.frame({ImeEvent{ImeEvent::Kind::Commit, "日本"}, ImeEvent{ImeEvent::Kind::Disabled, {}}});
    EXPECT_EQ(f.text, "a日本b");
    EXPECT_TRUE(f.response.changed);
    EXPECT_EQ(shown_texts(frame).front(), "a日本b");
}

TEST(TextEditWidget, EnterEndsTheEditingAndStaysInTheInput) {
    EditFixture f;
    bool enter_seen = false;
    // Read after the edit has handled its input, so a true here means the edit left the key for
    // the caller.
    f.after = [&](Ui& ui) { enter_seen = ui.ctx().input().key_pressed(Key::Enter); };
    f.frame();
    f.focus();
    // Text and Enter share a frame: the text must be inserted before the key ends the editing. The
    // "x" typed later finds no focus and changes nothing.
    f.frame({TextEvent{"name"}, press(Key::Enter)});
    EXPECT_EQ(f.text, "name");
    EXPECT_TRUE(enter_seen);
    EXPECT_FALSE(f.focused());
    f.frame({TextEvent{"x"}});
    EXPECT_EQ(f.text, "name");
}

TEST(TextEditWidget, EscapeEndsTheEditingUnlessAFocusLockKeepsIt) {
    EditFixture f;
    bool escape_seen = false;
    f.after = [&](Ui& ui) { escape_seen = ui.ctx().input().key_pressed(Key::Escape); };
    f.frame();
    f.focus();
    f.frame({press(Key::Escape)});
    EXPECT_FALSE(f.focused());
    EXPECT_TRUE(escape_seen);

    // "horizontal arrows, vertical arrows and Escape stay with the input while Tab moves focus on."
    f.after = [&](Ui& ui) {
        escape_seen = ui.ctx().input().key_pressed(Key::Escape);
        // The first flag is for Tab and is off, so Tab still moves on. The lock is set by the
        // frame that gives focus, in time for the keys of the following frames.
        set_focus_lock_filter(ui.ctx(), kEditId, FocusLockFilter{false, true, true, true});
    };
    f.focus();
    for (Key key : {Key::Escape, Key::ArrowDown, Key::ArrowRight}) {
        f.frame({press(key)});
        // An idle frame, so a focus change that only takes effect one frame after the key would be
        // noticed.
        f.frame();
        EXPECT_TRUE(f.focused()) << key_name(key);
    }
    EXPECT_FALSE(escape_seen);  // the last frame had none
    f.frame({press(Key::Escape)});
    EXPECT_TRUE(escape_seen);  // kept with the widget, and still in the input for the caller
    f.frame({press(Key::Tab)});
    EXPECT_TRUE(f.focused(kOtherId));
}

TEST(TextEditWidget, MaskedTextIsShownAsBulletsAndKeptFromTheClipboardAndAccessibility) {
    EditFixture f;
    f.text = "pw";
    f.configure = [](TextEdit& edit) { edit.masked(true); };
    f.frame();
    f.focus();
    // Everything is selected, so copy and cut both have something to take. Neither may reach the
    // clipboard, and the refused cut must leave the text alone too.
    FrameResult frame = f.frame({press(Key::A, Modifiers::with_ctrl()), CopyEvent{}, CutEvent{}});
    EXPECT_EQ(frame.platform.copied_text, "");
    EXPECT_EQ(f.text, "pw");
    EXPECT_EQ(shown_texts(frame).front(), "••");

    // "pw" is still selected, so the paste replaces it and the typed letter follows: five
    // characters in all.
    frame = f.frame({PasteEvent{"s3cr"}, TextEvent{"é"}});
    EXPECT_EQ(f.text, "s3cré");
    const AccessNode* node = frame.access.node(kEditId);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role, AccessRole::PasswordInput);
    EXPECT_FALSE(node->value);
    // An edit of a masked text is still announced, but with both texts empty, so neither the
    // content nor its length gets out.
    ASSERT_EQ(frame.access.events.size(), 1u);
    EXPECT_EQ(frame.access.events[0].kind, AccessEventKind::TextEdited);
    EXPECT_EQ(frame.access.events[0].previous_text, "");
    EXPECT_EQ(frame.access.events[0].new_text, "");
    EXPECT_EQ(frame.access.events[0].hint, "Search");

    f.frame(click({270.0f, 10.0f}));
    // The click falls past the last of five bullets and gives 5, though "s3cré" takes six bytes:
    // one bullet stands for one character.
    EXPECT_EQ(TextEditState::load(f.harness.memory(), kEditId)->cursor(), 5u) << "the pointer finds the bullets";

    // The same text can be copied once the mask is off, which shows that masking alone held it
    // back.
    f.configure = [](TextEdit& edit) { edit.masked(false); };
    frame = f.frame({press(Key::A, Modifiers::with_ctrl()), CopyEvent{}});
    EXPECT_EQ(frame.platform.copied_text, "s3cré");
}

TEST(TextEditWidget, ReadOnlyEditTakesFocusButNoTypingAndAsksForNoInputMethod) {
    EditFixture f;
    f.text = "fixed";
    f.configure = [](TextEdit& edit) { edit.editable(false); };
    f.frame();
    f.focus();
    EXPECT_TRUE(f.focused());
    // Typing, deleting and pasting are three separate ways to change the text, and each has to be
    // refused while the focus stays.
    const FrameResult frame = f.frame({TextEvent{"x"}, press(Key::Backspace), PasteEvent{"y"}});
    EXPECT_EQ(f.text, "fixed");
    EXPECT_FALSE(frame.platform.ime);
}

TEST(TextEditWidget, TheHintShowsWhileEmptyAndTheCaretBlinksByDelayedRepaints) {
    EditFixture f;
    FrameResult frame = f.frame();
    EXPECT_EQ(shown_texts(frame).front(), "Search");
    // Without focus there is no caret to blink, so an idle edit must not wake the application.
    EXPECT_EQ(frame.repaint_delay, kNoRepaint);
    EXPECT_FALSE(frame.platform.ime);

    f.focus();
    frame = f.frame();
    // Above zero means the blink waits for its next change instead of repainting without pause;
    // half a second is the longest wait allowed.
    EXPECT_GT(frame.repaint_delay, RepaintDelay::zero());
    EXPECT_LE(frame.repaint_delay, std::chrono::milliseconds(500));
    EXPECT_TRUE(frame.platform.ime);
}

TEST(TextEditWidget, WithoutAFrameOnlyTheTextIsPainted) {
    EditFixture f;
    f.text = "plain";
    // The empty margin makes the outer width equal the desired 120.
    f.configure = [](TextEdit& edit) { edit.frame(false).margin({}).desired_width(120.0f); };
    const FrameResult frame = f.frame();
    EXPECT_EQ(f.response.rect.width(), 120.0f);
    // A background or border would be painted ahead of the text, so any shape counted before the
    // first text is a leftover of the frame.
    size_t shapes_before_text = 0;
    for (const ClippedShape& shape : all_shapes(frame)) {
        if (std::holds_alternative<TextShape>(shape.shape)) break;
        ++shapes_before_text;
    }
    EXPECT_EQ(shapes_before_text, 0u);
}

}  // namespace
}  // namespace veltrane::toolkit::testing
