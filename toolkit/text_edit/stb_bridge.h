#pragma once
// The toolkit's one doorway into stb_textedit, whose functions are private to a single source file.
// Positions count characters of a UTF-32 line.

#include <span>
#include <string>

#include "toolkit/text_edit/stb_textedit_config.h"

namespace veltrane::toolkit::stb_bridge {

// The line being edited and, for pointer placement, the x of every character edge (size + 1 entries;
// empty: every character is one unit wide).
struct Line {
    std::u32string& chars;
    std::span<const float> edges;
};

enum class Command : int {
    Left, Right, WordLeft, WordRight, LineStart, LineEnd, Delete, Backspace, Undo, Redo,
};

void initialise(STB_TexteditState& state);
// A command, extending the selection when `extend` is set (moves only).
void command(Line line, STB_TexteditState& state, Command cmd, bool extend);
// Replaces the selection by the text, with an undo point.
void replace_selection(Line line, STB_TexteditState& state, std::u32string_view text);
// Deletes the selection, with an undo point; false when there was none.
bool delete_selection(Line line, STB_TexteditState& state);
// Adds an undo point for deleting `length` characters at `where` (call before deleting them).
void record_deletion(Line line, STB_TexteditState& state, int where, int length);
// Pointer press and drag at x (points from the line's left edge).
void click(Line line, STB_TexteditState& state, float x);
void drag(Line line, STB_TexteditState& state, float x);

}  // namespace veltrane::toolkit::stb_bridge
