/*
 * Holds a text edit's cursor, selection and undo history in stb_textedit's own struct and
 * translates its ints into character positions. The struct can hold a selection running either
 * way, or an empty one left behind the cursor, so callers should read through the accessors.
 * Memory keeps one whole state per widget id.
 */
#include "toolkit/text_edit/text_edit_state.h"

#include "toolkit/memory/memory.h"
#include "toolkit/text/utf8.h"
#include "toolkit/text_edit/stb_bridge.h"

namespace veltrane::toolkit {

TextEditState::TextEditState() : stb_{} { stb_bridge::initialise(stb_); }

std::optional<TextEditState> TextEditState::load(const Memory& memory, WidgetId id) {
    return memory.read<TextEditState>(id);
}

TextEditState TextEditState::load_or_fresh(const Memory& memory, WidgetId id) {
    if (const TextEditState* state = memory.find<TextEditState>(id)) return *state;
    return {};
}

void TextEditState::store(Memory& memory, WidgetId id) const { memory.write<TextEditState>(id, *this); }

void TextEditState::forget(Memory& memory, WidgetId id) { memory.remove<TextEditState>(id); }

size_t TextEditState::cursor() const { return static_cast<size_t>(stb_.cursor); }

size_t TextEditState::anchor() const {
    if (stb_.select_start == stb_.select_end) return cursor();
    // The end of the selection away from the cursor.
    return static_cast<size_t>(stb_.cursor == stb_.select_end ? stb_.select_start : stb_.select_end);
}

CharRange TextEditState::selection() const {
    // stb_textedit moves a plain cursor without touching the (then empty) selection.
    if (stb_.select_start == stb_.select_end) return {cursor(), cursor()};
    const size_t a = static_cast<size_t>(stb_.select_start);
    const size_t b = static_cast<size_t>(stb_.select_end);
    // A selection made leftwards, say from 15 to 10, is stored with start above end and is turned
    // round here.
    return a <= b ? CharRange{a, b} : CharRange{b, a};
}

void TextEditState::select(size_t anchor, size_t cursor) {
    stb_.select_start = static_cast<int>(anchor);
    stb_.select_end = static_cast<int>(cursor);
    stb_.cursor = static_cast<int>(cursor);
    // The remembered column for vertical moves belongs to the old cursor position.
    stb_.has_preferred_x = 0;
}

void TextEditState::clear_with_undo(std::string& text) {
    std::u32string chars = to_utf32(text);
    const int length = static_cast<int>(chars.size());
    // An empty text records nothing, so it adds no undo step without effect. No edges are needed,
    // as nothing is placed by x.
    if (length > 0) stb_bridge::record_deletion({chars, {}}, stb_, 0, length);
    text.clear();
    set_cursor(0);
}

bool TextEditState::can_undo() const { return stb_.undostate.undo_point > 0; }

// Redo records fill the undo array from its top downwards, so a redo_point equal to the array's
// size means there are none.
bool TextEditState::can_redo() const { return stb_.undostate.redo_point < STB_TEXTEDIT_UNDOSTATECOUNT; }

}  // namespace veltrane::toolkit
