#pragma once
// Where a wrapped line may end: at white space, and between CJK characters, except where the East Asian
// rules forbid it. No line starts with closing punctuation, a small kana or the prolonged sound mark
// (。，、」）！？ー ぁ ッ …), and none ends with opening punctuation (「（『【〈《 …): the character that would break
// a rule moves to the next line together with its neighbour.

#include "toolkit/text/text_layout.h"

namespace veltrane::toolkit {

// Characters a line may not start with: closing brackets and quotes, full stops, commas, colons,
// exclamation and question marks (full width and ASCII), the middle dot, the prolonged sound mark, iteration
// marks and the small kana.
bool never_starts_line(char32_t c);

// Characters a line may not end with: opening brackets and quotes, full width and ASCII.
bool never_ends_line(char32_t c);

// Whether a new line may start at `next`, `previous` being the character before it on the same line.
bool may_break_between(char32_t previous, char32_t next, const TextWrapping& wrap);

}  // namespace veltrane::toolkit
