#pragma once
// What a single-line text edit keeps between frames: cursor, selection, undo history and the input
// method's pre-edit. Stored per widget id in the context's temporary memory, where widgets and the
// UI kit load it, change it and store it back. Every position counts characters, never bytes.

#include <cstddef>
#include <optional>
#include <string>

#include "toolkit/text_edit/stb_textedit_config.h"
#include "toolkit/widget_id.h"

namespace veltrane::toolkit {

class Memory;

// A span of characters, start ≤ end.
struct CharRange {
    size_t start = 0;
    size_t end = 0;
    bool empty() const { return start == end; }
    friend bool operator==(const CharRange&, const CharRange&) = default;
};

class TextEditState {
public:
    TextEditState();  // cursor at 0, nothing selected, empty history

    // The stored state of an id, or none.
    static std::optional<TextEditState> load(const Memory& memory, WidgetId id);
    // The stored state of an id, or a fresh one.
    static TextEditState load_or_fresh(const Memory& memory, WidgetId id);
    void store(Memory& memory, WidgetId id) const;
    static void forget(Memory& memory, WidgetId id);

    size_t cursor() const;
    // Where a selection started; equals the cursor when nothing is selected.
    size_t anchor() const;
    CharRange selection() const;
    bool has_selection() const { return !selection().empty(); }
    // Selects from anchor to cursor (equal: just a cursor).
    void select(size_t anchor, size_t cursor);
    void set_cursor(size_t at) { select(at, at); }

    // Adds an undo point holding the whole text, empties the text and puts the cursor at 0; undo brings
    // the text back. A text longer than the history can hold (4096 characters) is cleared with the
    // history emptied.
    void clear_with_undo(std::string& text);
    bool can_undo() const;
    bool can_redo() const;

    // The input method's composition, drawn at the cursor but not part of the text until committed.
    const std::string& preedit() const { return preedit_; }
    void set_preedit(std::string text) { preedit_ = std::move(text); }

    // How far the line is scrolled left to keep the cursor in view (points).
    float scroll_x() const { return scroll_x_; }
    void set_scroll_x(float x) { scroll_x_ = x; }
    // When the cursor last moved, in input time: the caret blinks from there, starting visible.
    double cursor_moved_at() const { return cursor_moved_at_; }
    void set_cursor_moved_at(double time) { cursor_moved_at_ = time; }

private:
    friend class TextEditor;
    STB_TexteditState stb_;
    std::string preedit_;
    float scroll_x_ = 0.0f;
    double cursor_moved_at_ = 0.0;
};

}  // namespace veltrane::toolkit
