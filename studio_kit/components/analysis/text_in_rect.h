#pragma once
// A text fitted into a box: shrunk in half-point steps (never below 6 points) until it fits, wrapped onto
// lines when a long text in a tall enough box would otherwise get too small, and painted centred.

#include <string>

#include "toolkit/paint/painter.h"
#include "toolkit/style/style.h"

namespace veltrane::studio_kit {

// The one-line size a text of natural size `size` takes at fit factor k < 1: max(floor(2 · k · size), 12) / 2.
float reduced_text_size(float size, float k);

// Paints `text` centred in `rect`, clipped to the rect grown by 0.75. Nothing for a rect under 2 wide or 3 high
// or an empty text. The painter must lay text out (a context's painter).
void paint_text_in_rect(const toolkit::Painter& painter, const toolkit::Rect& rect, const std::string& text,
                        const toolkit::FontId& font, toolkit::Color32 colour);

}  // namespace veltrane::studio_kit
