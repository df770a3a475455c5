#pragma once
// Hands a frame's input to a focused text editor: it takes the events it acts on (editing keys, typed
// text, input-method events, copy, cut and paste) out of the input, in order, and leaves the rest —
// Enter, Escape and Tab among them — for others.

#include <string>

#include "toolkit/input/input_state.h"
#include "toolkit/text_edit/text_editor.h"

namespace veltrane::toolkit {

struct TextEditInput {
    std::string copied;       // for the clipboard; empty when nothing was copied
    bool ime_events = false;  // the frame held input-method events
};

// A read-only editor still moves, selects and copies.
TextEditInput apply_text_edit_input(InputState& input, TextEditor& editor, bool editable);

}  // namespace veltrane::toolkit
