#pragma once
// Editing one line of the caller's UTF-8 text with its stored state, for one frame. The editor works on
// characters; the caller's text is rewritten only when an edit changed it (finish()). Copy and cut of
// a masked line hand out nothing; paste still works.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/input/key.h"
#include "toolkit/input/modifiers.h"
#include "toolkit/text_edit/stb_bridge.h"
#include "toolkit/text_edit/text_edit_state.h"

namespace veltrane::toolkit {

class TextEditor {
public:
    TextEditor(std::string& text, TextEditState& state, bool masked = false);
    TextEditor(const TextEditor&) = delete;
    TextEditor& operator=(const TextEditor&) = delete;

    size_t char_count() const { return chars_.size(); }
    const std::u32string& chars() const { return chars_; }
    const TextEditState& state() const { return state_; }

    // The x of every character edge from the line's left edge (char_count() + 1 entries), for pointer
    // placement; without them every character counts one unit wide.
    void set_char_edges(std::vector<float> edges);

    // Whether the key press (with these modifiers) is one the editor acts on. Enter, Escape and Tab
    // never are: they stay in the input for whoever ends the editing or moves focus.
    static bool is_editing_key(Key key, Modifiers modifiers);
    // Acts on an editing key; a read-only editor only moves and selects.
    void key(Key key, Modifiers modifiers, bool editable = true);
    // Typed or committed text replaces the selection; only its first line is kept and control
    // characters are dropped.
    void insert(std::string_view text);
    // The selected text for the clipboard ("" when masked or nothing is selected); cut also deletes it.
    std::string copy() const;
    std::string cut(bool editable = true);
    void select_all();
    // The input method's composition, shown at the cursor until committed.
    void set_preedit(std::string text) { state_.set_preedit(std::move(text)); }
    // Pointer press and drag at x from the line's left edge; shift extends the selection.
    void press_at(float x, bool extend);
    void drag_to(float x);
    // Selects the word under x (double click).
    void select_word_at(float x);

    bool changed() const { return changed_; }
    // Writes the edited line back into the caller's text when it changed.
    void finish();

private:
    void run(stb_bridge::Command command, bool extend = false);
    stb_bridge::Line line();
    size_t char_at(float x) const;

    std::string& text_;
    TextEditState& state_;
    bool masked_;
    std::u32string chars_;
    std::vector<float> edges_;
    bool changed_ = false;
};

// The text as shown in a masked edit: one bullet per character.
std::string masked_text(size_t char_count);

}  // namespace veltrane::toolkit
