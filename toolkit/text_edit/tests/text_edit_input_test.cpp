/*
 * Checks how a frame's events reach the text editor: each case builds an InputState, runs
 * apply_text_edit_input and calls finish() before reading the text. The cases cover which events
 * are taken and which stay, composition kept apart from the text, clipboard results and a
 * read-only editor.
 */
#include "toolkit/text_edit/text_edit_input.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"

namespace veltrane::toolkit {
namespace {

using testing::press;

InputState frame_with(std::vector<Event> events) {
    RawInput raw;
    raw.events = std::move(events);
    return InputState().next_frame(raw);
}

TEST(TextEditInput, EditingEventsAreTakenEnterEscapeAndTabStay) {
    InputState input = frame_with({TextEvent{"ab"}, press(Key::Enter), press(Key::Backspace), press(Key::Escape),
                                   press(Key::Tab), TextEvent{"c"}});
    std::string text;
    TextEditState state;
    TextEditor editor(text, state);
    apply_text_edit_input(input, editor, true);
    editor.finish();
    // Backspace removes the b before c is typed, so the order of events holds even with the Enter,
    // Escape and Tab between them left in the input.
    EXPECT_EQ(text, "ac");
    EXPECT_TRUE(input.key_pressed(Key::Enter));
    EXPECT_TRUE(input.key_pressed(Key::Escape));
    EXPECT_TRUE(input.key_pressed(Key::Tab));
    EXPECT_FALSE(input.key_pressed(Key::Backspace));
}

TEST(TextEditInput, PreeditIsHeldApartUntilCommitted) {
    std::string text = "x";
    TextEditState state;
    state.set_cursor(1);
    {
        InputState input = frame_with({ImeEvent{ImeEvent::Kind::Enabled, {}}, ImeEvent{ImeEvent::Kind::Preedit, "にほ"}});
        TextEditor editor(text, state);
        EXPECT_TRUE(apply_text_edit_input(input, editor, true).ime_events);
        editor.finish();
    }
    EXPECT_EQ(text, "x");
    EXPECT_EQ(state.preedit(), "にほ");
    {
        InputState input = frame_with({ImeEvent{ImeEvent::Kind::Commit, "日本"}, ImeEvent{ImeEvent::Kind::Disabled, {}}});
        TextEditor editor(text, state);
        apply_text_edit_input(input, editor, true);
        editor.finish();
    }
    EXPECT_EQ(text, "x日本");
    EXPECT_EQ(state.preedit(), "");
    // Three characters, although the text takes seven bytes: one for x and three for each
    // ideograph.
    EXPECT_EQ(state.cursor(), 3u);
}

TEST(TextEditInput, ClipboardEvents) {
    std::string text = "one two";
    TextEditState state;
    state.select(4, 7);
    InputState input = frame_with({CopyEvent{}, CutEvent{}, PasteEvent{"2\nthree"}});
    TextEditor editor(text, state);
    const TextEditInput result = apply_text_edit_input(input, editor, true);
    editor.finish();
    // Copy and cut both yield "two". The cut leaves "one " with the cursor at 4, and the paste
    // stops at its line break, so just the 2 goes in.
    EXPECT_EQ(result.copied, "two");
    EXPECT_EQ(text, "one 2");
}

TEST(TextEditInput, ReadOnlyIgnoresTypingAndComposition) {
    std::string text = "keep";
    TextEditState state;
    InputState input = frame_with({TextEvent{"x"}, PasteEvent{"y"}, ImeEvent{ImeEvent::Kind::Preedit, "z"}});
    TextEditor editor(text, state);
    apply_text_edit_input(input, editor, false);
    editor.finish();
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(state.preedit(), "");
}

}  // namespace
}  // namespace veltrane::toolkit
