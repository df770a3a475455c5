#pragma once
// One line of studio text fitted into a rectangle: never wrapped, cut with "…" when it is wider, placed by
// one of nine alignments and clipped to the rectangle. UI thread; keeps nothing.

#include <string>

#include "toolkit/align.h"
#include "toolkit/paint/painter.h"

namespace veltrane {

// Paints the text in the toolkit's proportional font at `size` points in `colour` (the text's fallback
// colour): laid out in one row at most max(rect width, 0) wide, breaking anywhere, cut text ending in "…".
// The alignment names the rectangle's anchor (left, centre or right edge; top, centre or bottom edge) and
// the text's point placed on it. The clip is the rectangle within the painter's clip, a NaN coordinate
// of the rectangle taking the clip's.
void layout_text_line(const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::Align2 alignment,
                      std::string text, float size, toolkit::Color32 colour);

}  // namespace veltrane
