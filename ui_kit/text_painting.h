#pragma once
// The kit's one-line text: measured before painting to size columns and labels, and painted placed by
// one of nine anchors.

#include <string>

#include "toolkit/align.h"
#include "toolkit/paint/painter.h"

namespace veltrane::ui_kit {

// The width (right minus left edge) of the text laid out on one line in the font.
float measure_text(const toolkit::Painter& painter, std::string text, const toolkit::FontId& font);

// Lays the text out on one line, places its size at `pos` by the anchor, paints it in the colour when it
// has any glyphs, and returns the placed rectangle.
toolkit::Rect paint_text(const toolkit::Painter& painter, toolkit::Vec2 pos, toolkit::Align2 anchor, std::string text,
                         const toolkit::FontId& font, toolkit::Color32 colour);

}  // namespace veltrane::ui_kit
