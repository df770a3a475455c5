/*
 * Builds stb_textedit around a UTF-32 line by pointing its macros at the small helpers here, then
 * wraps its functions for the rest of the toolkit. The helpers and macros must come before the
 * implementation include, which expands them. A Line is passed by value, but its chars member is a
 * reference, so edits land in the caller's string. The whole line is presented as a single row
 * starting at x 0.
 */
#include "toolkit/text_edit/stb_bridge.h"

#include <algorithm>

namespace veltrane::toolkit::stb_bridge {
namespace {

int length_of(const Line* line) { return static_cast<int>(line->chars.size()); }

// The distance between the two edges of character i: with edges 0, 10, 30, 35, character 1 is 20
// wide. Edges that don't match the text, such as none at all or a set measured before an
// insertion, give one unit per character, which also keeps the index inside the span.
float width_of(const Line* line, int i) {
    if (line->edges.size() != line->chars.size() + 1) return 1.0f;
    return line->edges[static_cast<size_t>(i) + 1] - line->edges[static_cast<size_t>(i)];
}

// One row holding the whole line.
void layout_row(StbTexteditRow* row, const Line* line) {
    row->x0 = 0.0f;
    row->x1 = 0.0f;
    for (int i = 0; i < length_of(line); ++i) row->x1 += width_of(line, i);
    row->baseline_y_delta = 1.0f;
    row->ymin = 0.0f;
    row->ymax = 1.0f;
    // Claiming every character tells stb_textedit that no further row follows.
    row->num_chars = length_of(line);
}

void delete_chars(Line* line, int at, int count) { line->chars.erase(static_cast<size_t>(at), static_cast<size_t>(count)); }

bool insert_chars(Line* line, int at, const char32_t* text, int count) {
    line->chars.insert(static_cast<size_t>(at), text, static_cast<size_t>(count));
    // stb_textedit takes false as a refused insertion; the string grows as needed, so that never
    // arises here.
    return true;
}

// These are the four characters that is_word_char in the text editor excludes. Change both
// together, or keyboard word moves and pointer word selection will disagree.
bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u3000'; }

// Key codes handed to stb_textedit: never characters (text is inserted through the paste path).
enum : int {
    kLeft = 0x10000, kRight, kUp, kDown, kPageUp, kPageDown, kLineStart, kLineEnd, kTextStart, kTextEnd,
    kDelete, kBackspace, kUndo, kRedo, kWordLeft, kWordRight,
    // A bit of its own above the codes, which run from 0x10000 to 0x1000F, so it can be OR-ed into
    // any of them: a shifted kLeft is 0x110000.
    kShift = 0x100000,
};

}  // namespace
}  // namespace veltrane::toolkit::stb_bridge

#define STB_TEXTEDIT_STRING veltrane::toolkit::stb_bridge::Line
#define STB_TEXTEDIT_STRINGLEN(line) veltrane::toolkit::stb_bridge::length_of(line)
#define STB_TEXTEDIT_LAYOUTROW(row, line, start) veltrane::toolkit::stb_bridge::layout_row(row, line)
#define STB_TEXTEDIT_GETWIDTH(line, start, i) veltrane::toolkit::stb_bridge::width_of(line, (start) + (i))
#define STB_TEXTEDIT_KEYTOTEXT(key) (-1)
#define STB_TEXTEDIT_GETCHAR(line, i) ((line)->chars[static_cast<size_t>(i)])
#define STB_TEXTEDIT_NEWLINE U'\n'
#define STB_TEXTEDIT_IS_SPACE(c) veltrane::toolkit::stb_bridge::is_space(c)
#define STB_TEXTEDIT_DELETECHARS(line, at, count) veltrane::toolkit::stb_bridge::delete_chars(line, at, count)
#define STB_TEXTEDIT_INSERTCHARS(line, at, text, count) veltrane::toolkit::stb_bridge::insert_chars(line, at, text, count)
#define STB_TEXTEDIT_K_SHIFT veltrane::toolkit::stb_bridge::kShift
#define STB_TEXTEDIT_K_LEFT veltrane::toolkit::stb_bridge::kLeft
#define STB_TEXTEDIT_K_RIGHT veltrane::toolkit::stb_bridge::kRight
#define STB_TEXTEDIT_K_UP veltrane::toolkit::stb_bridge::kUp
#define STB_TEXTEDIT_K_DOWN veltrane::toolkit::stb_bridge::kDown
#define STB_TEXTEDIT_K_PGUP veltrane::toolkit::stb_bridge::kPageUp
#define STB_TEXTEDIT_K_PGDOWN veltrane::toolkit::stb_bridge::kPageDown
#define STB_TEXTEDIT_K_LINESTART veltrane::toolkit::stb_bridge::kLineStart
#define STB_TEXTEDIT_K_LINEEND veltrane::toolkit::stb_bridge::kLineEnd
#define STB_TEXTEDIT_K_TEXTSTART veltrane::toolkit::stb_bridge::kTextStart
#define STB_TEXTEDIT_K_TEXTEND veltrane::toolkit::stb_bridge::kTextEnd
#define STB_TEXTEDIT_K_DELETE veltrane::toolkit::stb_bridge::kDelete
#define STB_TEXTEDIT_K_BACKSPACE veltrane::toolkit::stb_bridge::kBackspace
#define STB_TEXTEDIT_K_UNDO veltrane::toolkit::stb_bridge::kUndo
#define STB_TEXTEDIT_K_REDO veltrane::toolkit::stb_bridge::kRedo
#define STB_TEXTEDIT_K_WORDLEFT veltrane::toolkit::stb_bridge::kWordLeft
#define STB_TEXTEDIT_K_WORDRIGHT veltrane::toolkit::stb_bridge::kWordRight
#define STB_TEXTEDIT_IMPLEMENTATION
#include <stb/stb_textedit.h>

namespace veltrane::toolkit::stb_bridge {

// The 1 selects single-line mode.
void initialise(STB_TexteditState& state) { stb_textedit_initialize_state(&state, 1); }

void command(Line line, STB_TexteditState& state, Command cmd, bool extend) {
    // Indexed by the value of Command, so the order must follow that enum: Command::Delete is 6
    // and picks kDelete.
    static constexpr int kCodes[] = {kLeft, kRight, kWordLeft, kWordRight, kLineStart, kLineEnd,
                                     kDelete, kBackspace, kUndo, kRedo};
    int code = kCodes[static_cast<int>(cmd)];
    const bool is_move = cmd != Command::Delete && cmd != Command::Backspace && cmd != Command::Undo &&
                         cmd != Command::Redo;
    if (extend && is_move) code |= kShift;
    stb_textedit_key(&line, &state, code);
    if (cmd == Command::Undo || cmd == Command::Redo) {
        // Undo leaves the cursor after the restored text; drop any selection that no longer fits.
        stb_textedit_clamp(&line, &state);
        // The clamp comes first, so the selection collapses onto a cursor that is already inside
        // the line.
        state.select_start = state.select_end = state.cursor;
    }
}

void replace_selection(Line line, STB_TexteditState& state, std::u32string_view text) {
    stb_textedit_paste(&line, &state, text.data(), static_cast<int>(text.size()));
}

bool delete_selection(Line line, STB_TexteditState& state) { return stb_textedit_cut(&line, &state) != 0; }

void record_deletion(Line line, STB_TexteditState& state, int where, int length) {
    // The characters are copied out of the line into the undo buffer, which is why they must still
    // be there.
    stb_text_makeundo_delete(&line, &state, where, length);
}

// A y of 0 lies within the row laid out from 0 to 1, so x alone decides the position.
void click(Line line, STB_TexteditState& state, float x) { stb_textedit_click(&line, &state, x, 0.0f); }

void drag(Line line, STB_TexteditState& state, float x) { stb_textedit_drag(&line, &state, x, 0.0f); }

}  // namespace veltrane::toolkit::stb_bridge
