/*
 * Exercises the text editor frame by frame. Each edit() call builds a new TextEditor, so the only
 * things carried from one call to the next are the returned string and the TextEditState; an undo
 * in a later call therefore shows that the history lives in the state. The cases cover keys, undo,
 * filtering of inserted text, masking, read-only use, pointer placement and storage in Memory.
 */
#include "toolkit/text_edit/text_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/memory/memory.h"

namespace veltrane::toolkit {
namespace {

const Modifiers kEditorCtrl = Modifiers::with_ctrl();
const Modifiers kEditorShift = Modifiers::with_shift();

// Runs one frame of editing on `text` with the state stored in `state`.
template <typename Edit>
std::string edit(std::string text, TextEditState& state, Edit&& body, bool masked = false) {
    // The editor works on this function's own copy of the text. finish() has to run before the
    // return, as it is what writes the edited characters back.
    TextEditor editor(text, state, masked);
    body(editor);
    editor.finish();
    return text;
}

TEST(TextEditor, TypingMultiByteTextCountsCharacters) {
    TextEditState state;
    std::string text = edit("", state, [](TextEditor& e) {
        e.insert("é");
        e.insert("日本");
        e.insert("🎵");
    });
    EXPECT_EQ(text, "é日本🎵");
    // Four characters in twelve bytes: two for é, three for each ideograph and four for the note.
    EXPECT_EQ(state.cursor(), 4u);

    // Backspace removes a whole character; Left moves over one.
    text = edit(text, state, [](TextEditor& e) {
        // Backspace takes the note and leaves the cursor at 3, Left moves it to 2, and the x goes
        // in there and pushes it back to 3.
        e.key(Key::Backspace, {});
        e.key(Key::ArrowLeft, {});
        e.insert("x");
    });
    EXPECT_EQ(text, "é日x本");
    EXPECT_EQ(state.cursor(), 3u);
}

TEST(TextEditor, EditingKeys) {
    struct Case {
        const char* name;
        size_t cursor;  // before the keys
        std::vector<std::pair<Key, Modifiers>> keys;
        const char* text;
        // Ordered from start to end whatever the direction, so a selection made leftwards from 15
        // reads {10, 15}. Equal ends mean a plain cursor.
        CharRange selection;
    };
    // In "hello big world" the words start at 0, 6 and 10 and the text ends at 15, which is where
    // the expected positions come from.
    const std::vector<Case> cases = {
        {"word left", 15, {{Key::ArrowLeft, kEditorCtrl}}, "hello big world", {10, 10}},
        {"word right", 0, {{Key::ArrowRight, kEditorCtrl}}, "hello big world", {6, 6}},
        {"select word left", 15, {{Key::ArrowLeft, kEditorCtrl.plus(kEditorShift)}}, "hello big world", {10, 15}},
        {"delete word left", 15, {{Key::Backspace, kEditorCtrl}}, "hello big ", {10, 10}},
        {"delete word right", 6, {{Key::Delete, kEditorCtrl}}, "hello world", {6, 6}},
        {"home end", 3, {{Key::Home, {}}, {Key::End, kEditorShift}}, "hello big world", {0, 15}},
        {"vertical arrows go to the ends", 3, {{Key::ArrowUp, {}}}, "hello big world", {0, 0}},
        {"select all then delete", 3, {{Key::A, kEditorCtrl}, {Key::Delete, {}}}, "", {0, 0}},
        {"shift right then left collapses", 2, {{Key::ArrowRight, kEditorShift}, {Key::ArrowLeft, {}}}, "hello big world", {2, 2}},
    };
    for (const Case& c : cases) {
        // Names the table row in a failure message, since all rows share the same two checks.
        SCOPED_TRACE(c.name);
        TextEditState state;
        state.set_cursor(c.cursor);
        const std::string text = edit("hello big world", state, [&](TextEditor& e) {
            for (const auto& [key, mods] : c.keys) e.key(key, mods);
        });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(state.selection(), c.selection);
    }
}

TEST(TextEditor, UndoAndRedo) {
    TextEditState state;
    std::string text = edit("", state, [](TextEditor& e) {
        e.insert("ab");
        e.insert("cd");
    });
    // Each insert is an undo step of its own, so one undo takes away "cd" and leaves "ab".
    text = edit(text, state, [](TextEditor& e) { e.key(Key::Z, kEditorCtrl); });
    EXPECT_EQ(text, "ab");
    text = edit(text, state, [](TextEditor& e) { e.key(Key::Z, kEditorCtrl.plus(kEditorShift)); });
    EXPECT_EQ(text, "abcd");
    // Two undos go from "abcd" through "ab" to nothing and the redo restores "ab", which leaves
    // one step in each direction.
    text = edit(text, state, [](TextEditor& e) {
        e.key(Key::Z, kEditorCtrl);
        e.key(Key::Z, kEditorCtrl);
        e.key(Key::Y, kEditorCtrl);
    });
    EXPECT_EQ(text, "ab");
    EXPECT_TRUE(state.can_undo());
    EXPECT_TRUE(state.can_redo());
}

TEST(TextEditor, UndoBringsBackAProgrammaticallyClearedText) {
    TextEditState state;
    std::string text = edit("", state, [](TextEditor& e) { e.insert("grün"); });
    // No editor is alive here: the record of the clear is carried by the state alone into the next
    // edit() call.
    state.clear_with_undo(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(state.cursor(), 0u);

    bool changed = false;
    text = edit(text, state, [&](TextEditor& e) {
        e.key(Key::Z, kEditorCtrl);
        changed = e.changed();
    });
    EXPECT_EQ(text, "grün");
    EXPECT_TRUE(changed);
    // The cursor ends up after the restored text, at 4, as ü is one character though two bytes.
    EXPECT_EQ(state.cursor(), 4u);
}

TEST(TextEditor, ClearingAFreshStateIsUndoable) {
    // The kit clears a text whose edit was never focused: a fresh state still records the clear.
    TextEditState state;
    std::string text = "query";
    state.clear_with_undo(text);
    text = edit(text, state, [](TextEditor& e) { e.key(Key::Z, kEditorCtrl); });
    EXPECT_EQ(text, "query");
}

TEST(TextEditor, PastedAndTypedTextKeepsOneLineWithoutControlCharacters) {
    TextEditState state;
    const std::string text = edit("", state, [](TextEditor& e) {
        // The tab is dropped and the carriage return ends the line, giving "firstline". The lone
        // line break below filters down to nothing and inserts nothing.
        e.insert("first\tline\r\nsecond line");
        e.insert("\n");
        e.insert("!");
    });
    EXPECT_EQ(text, "firstline!");
}

TEST(TextEditor, InsertionReplacesTheSelection) {
    TextEditState state;
    state.select(6, 9);
    const std::string text = edit("hello big world", state, [](TextEditor& e) { e.insert("wide"); });
    EXPECT_EQ(text, "hello wide world");
    // The four letters of "wide" replace "big" from 6, so the cursor lands at 10 with nothing
    // selected.
    EXPECT_EQ(state.selection(), (CharRange{10, 10}));
}

TEST(TextEditor, CopyAndCutOfMaskedTextHandOutNothingButPasteWorks) {
    TextEditState state;
    state.select(0, 6);
    std::string copied = "unset";
    std::string text = edit("secret", state, [&](TextEditor& e) {
        copied = e.copy();
        EXPECT_EQ(e.cut(), "");
    }, true);
    EXPECT_EQ(copied, "");
    EXPECT_EQ(text, "secret");
    // The refused cut left all six characters selected, so this insertion replaces the whole text.
    text = edit(text, state, [](TextEditor& e) { e.insert("pw"); }, true);
    EXPECT_EQ(text, "pw");

    state.select(0, 2);
    // Without masking, the same call hands out the text and removes it.
    text = edit("plain", state, [&](TextEditor& e) { copied = e.cut(); });
    EXPECT_EQ(copied, "pl");
    EXPECT_EQ(text, "ain");
}

TEST(TextEditor, MaskedWordMovesGoToTheEnds) {
    TextEditState state;
    state.set_cursor(2);
    edit("ab cd ef", state, [](TextEditor& e) { e.key(Key::ArrowRight, kEditorCtrl); }, true);
    // Unmasked, the move from 2 would stop at 3, where "cd" starts. Masked, it runs to the end at
    // 8 and gives no hint of the spaces.
    EXPECT_EQ(state.cursor(), 8u);
}

TEST(TextEditor, ReadOnlyEditorMovesAndCopiesButNeverChanges) {
    TextEditState state;
    state.set_cursor(4);
    std::string copied;
    const std::string text = edit("fixed", state, [&](TextEditor& e) {
        // The ignored Backspace leaves the cursor at 4, so the shifted Left selects the e at 3.
        // The cut then returns nothing and the copy adds that one letter.
        e.key(Key::Backspace, {}, false);
        e.key(Key::ArrowLeft, kEditorShift, false);
        copied = e.cut(false);
        copied += e.copy();
        e.key(Key::Z, kEditorCtrl, false);
        EXPECT_FALSE(e.changed());
    });
    EXPECT_EQ(text, "fixed");
    EXPECT_EQ(copied, "e");
}

TEST(TextEditor, PointerPlacesTheCursorAtTheNearestEdge) {
    TextEditState state;
    edit("abc", state, [](TextEditor& e) {
        e.set_char_edges({0.0f, 10.0f, 30.0f, 35.0f});
        // 18 is 8 away from the edge at 10 and 12 away from the one at 30, so edge 1 wins. The
        // drag to 100 is past the last edge and takes edge 3.
        e.press_at(18.0f, false);
        EXPECT_EQ(e.state().cursor(), 1u);
        e.drag_to(100.0f);
        EXPECT_EQ(e.state().selection(), (CharRange{1, 3}));
    });
    // No edges are set, so x 5 means character position 5, inside "two", and the selection grows
    // to 4 and 7.
    edit("one two", state, [](TextEditor& e) { e.select_word_at(5.0f); });
    EXPECT_EQ(state.selection(), (CharRange{4, 7}));
}

TEST(TextEditor, AStoredStateFromALongerTextIsClampedToTheText) {
    TextEditState state;
    // The cursor at 10 is pulled back to 4, so "cd" is selected and replaced by the Z.
    state.select(2, 10);
    const std::string text = edit("abcd", state, [](TextEditor& e) { e.insert("Z"); });
    EXPECT_EQ(text, "abZ");
}

TEST(TextEditState, StoredPerIdInMemory) {
    Memory memory;
    const WidgetId id = WidgetId::from_text("field");
    EXPECT_FALSE(TextEditState::load(memory, id));
    TextEditState state;
    state.select(1, 3);
    state.set_preedit("ni");
    state.store(memory, id);
    const auto loaded = TextEditState::load(memory, id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->selection(), (CharRange{1, 3}));
    EXPECT_EQ(loaded->cursor(), 3u);
    EXPECT_EQ(loaded->anchor(), 1u);
    EXPECT_EQ(loaded->preedit(), "ni");
    TextEditState::forget(memory, id);
    // With the stored state removed, the load falls back to a new one with its cursor at 0.
    EXPECT_EQ(TextEditState::load_or_fresh(memory, id).cursor(), 0u);
}

}  // namespace
}  // namespace veltrane::toolkit
