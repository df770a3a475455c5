/*
 * Edits a single-line text for one frame: the constructor decodes it to UTF-32, the calls work on
 * that copy, and finish() encodes it back into the caller's string. Keys, insertions and cuts go
 * through stb_bridge, which records undo steps, while pointer positions and word selection are
 * worked out here. Cursor and selection changes reach the TextEditState at once, but text edits
 * are lost if finish() isn't called.
 */
#include "toolkit/text_edit/text_editor.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/unicode_text.h"
#include "toolkit/text/utf8.h"

namespace veltrane::toolkit {
namespace {

using stb_bridge::Command;


// The first line of the text, without control characters.
std::u32string one_line(std::string_view text) {
    std::u32string out;
    for (char32_t c : to_utf32(text)) {
        // Tested before the control characters, since \n and \r are among those and would
        // otherwise be dropped, joining the lines. The two Unicode separators are not control
        // characters and need naming.
        if (c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029') break;
        if (!is_control_character(c)) out.push_back(c);
    }
    return out;
}

// Punctuation counts as part of a word, so "a,b" is selected as one.
bool is_word_char(char32_t c) { return c != U' ' && c != U'\t' && c != U'\u00A0' && c != U'\u3000'; }

}  // namespace

TextEditor::TextEditor(std::string& text, TextEditState& state, bool masked)
    : text_(text), state_(state), masked_(masked), chars_(to_utf32(text)) {
    // A stored state may come from a longer text than the caller has now.
    const size_t n = chars_.size();
    state_.select(std::min(state_.anchor(), n), std::min(state_.cursor(), n));
}

stb_bridge::Line TextEditor::line() { return {chars_, edges_}; }

void TextEditor::run(Command command, bool extend) {
    const size_t before = chars_.size();
    // Undo can swap text for other text of the same length, so the contents are compared.
    // Deletions can only shorten the line, so its size is enough for them.
    const std::u32string copy = command == Command::Undo || command == Command::Redo ? chars_ : std::u32string();
    stb_bridge::command(line(), state_.stb_, command, extend);
    if (command == Command::Undo || command == Command::Redo) {
        changed_ |= chars_ != copy;
    } else if (command == Command::Delete || command == Command::Backspace) {
        changed_ |= chars_.size() != before;
    }
}

void TextEditor::set_char_edges(std::vector<float> edges) { edges_ = std::move(edges); }

bool TextEditor::is_editing_key(Key key, Modifiers modifiers) {
    if (modifiers.alt) return false;
    const bool command = modifiers.command || modifiers.ctrl;
    switch (key) {
        case Key::ArrowLeft:
        case Key::ArrowRight:
        case Key::ArrowUp:
        case Key::ArrowDown:
        case Key::Home:
        case Key::End:
        case Key::Backspace:
        case Key::Delete:
            return true;
        case Key::A:
        case Key::Z:
        case Key::Y:
            // Without Ctrl or Command these are plain letters, which arrive as typed text instead.
            return command;
        default:
            return false;
    }
}

void TextEditor::key(Key key, Modifiers modifiers, bool editable) {
    if (!is_editing_key(key, modifiers)) return;
    const bool command = modifiers.command || modifiers.ctrl;
    const bool shift = modifiers.shift;
    // A masked line shows no word structure, so word moves go to its ends.
    const Command word_left = masked_ ? Command::LineStart : Command::WordLeft;
    const Command word_right = masked_ ? Command::LineEnd : Command::WordRight;
    switch (key) {
        case Key::ArrowLeft: run(command ? word_left : Command::Left, shift); break;
        case Key::ArrowRight: run(command ? word_right : Command::Right, shift); break;
        // One line has no row above or below, so the vertical arrows act as Home and End.
        case Key::ArrowUp:
        case Key::Home: run(Command::LineStart, shift); break;
        case Key::ArrowDown:
        case Key::End: run(Command::LineEnd, shift); break;
        case Key::Backspace:
        case Key::Delete: {
            if (!editable) break;
            const bool back = key == Key::Backspace;
            // With nothing selected, the word is selected first and the deletion below then
            // removes it as a selection. An existing selection is deleted as it stands.
            if (command && !state_.has_selection()) run(back ? word_left : word_right, true);
            run(back ? Command::Backspace : Command::Delete);
            break;
        }
        case Key::A: select_all(); break;
        case Key::Z:
            if (editable) run(shift ? Command::Redo : Command::Undo);
            break;
        case Key::Y:
            if (editable) run(Command::Redo);
            break;
        default: break;
    }
}

void TextEditor::insert(std::string_view text) {
    const std::u32string line_text = one_line(text);
    // Returning here keeps the selection: pasting a lone line break must not delete it.
    if (line_text.empty()) return;
    stb_bridge::replace_selection(line(), state_.stb_, line_text);
    // Brings the emptied selection along to the cursor, now after the inserted text.
    state_.set_cursor(state_.cursor());
    changed_ = true;
}

std::string TextEditor::copy() const {
    if (masked_) return {};
    const CharRange range = state_.selection();
    return to_utf8(std::u32string_view(chars_).substr(range.start, range.end - range.start));
}

std::string TextEditor::cut(bool editable) {
    if (masked_ || !editable) return {};
    // Copied before the deletion, which takes the characters out of the line.
    std::string copied = copy();
    if (stb_bridge::delete_selection(line(), state_.stb_)) changed_ = true;
    return copied;
}

void TextEditor::select_all() { state_.select(0, chars_.size()); }

size_t TextEditor::char_at(float x) const {
    // Without edges that fit the current text each character counts as one unit wide, so x is
    // rounded to a position and capped at the text's length.
    if (edges_.size() != chars_.size() + 1) return std::min(chars_.size(), saturating_cast<size_t>(std::round(x)));
    size_t best = 0;
    for (size_t i = 1; i < edges_.size(); ++i) {
        // The strict comparison gives a tie to the left edge: x 5 between edges at 0 and 10 stays
        // at 0.
        if (std::abs(edges_[i] - x) < std::abs(edges_[best] - x)) best = i;
    }
    return best;
}

void TextEditor::press_at(float x, bool extend) {
    if (extend) {
        state_.select(state_.anchor(), char_at(x));
    } else {
        state_.set_cursor(char_at(x));
    }
}

// After a plain press nothing is selected and the anchor equals the cursor, so the first drag
// starts from the pressed position.
void TextEditor::drag_to(float x) { state_.select(state_.anchor(), char_at(x)); }

void TextEditor::select_word_at(float x) {
    if (masked_) return select_all();
    // Grows both ways from the nearest edge, so an edge touching a word selects it. Between two
    // spaces neither loop moves and just a cursor is set.
    size_t start = std::min(char_at(x), chars_.size());
    size_t end = start;
    while (start > 0 && is_word_char(chars_[start - 1])) --start;
    while (end < chars_.size() && is_word_char(chars_[end])) ++end;
    state_.select(start, end);
}

void TextEditor::finish() {
    // Text that wasn't edited is not written back. Malformed bytes were decoded as U+FFFD, and a
    // mere cursor move would otherwise overwrite them.
    if (changed_) text_ = to_utf8(chars_);
}

std::string masked_text(size_t char_count) {
    std::string out;
    // The bullet takes three bytes in UTF-8. One per character keeps character positions the same
    // in the masked text.
    out.reserve(char_count * 3);
    for (size_t i = 0; i < char_count; ++i) out += "\u2022";
    return out;
}

}  // namespace veltrane::toolkit
