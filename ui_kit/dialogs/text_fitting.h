#pragma once
// Single lines of text for fixed room: laid out without wrapping, shortened with "…" at their end or their
// start (characters are never split), painted in a colour, and folders shown from "~". The layouts carry
// no colour of their own: paint them with `paint_text_layout`. Keeps no state; UI thread.

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/paint/painter.h"

namespace veltrane::ui_kit {

using TextLayout = std::shared_ptr<const toolkit::Galley>;

struct FittedText {
    TextLayout layout;
    bool shortened = false;
};

// The text on one line, without wrapping.
TextLayout layout_text_line(const toolkit::Painter& painter, const std::string& text, const toolkit::FontId& font);

// Paints the layout with its top left at (x, y), every glyph in `colour` at the painter's opacity.
void paint_text_layout(const toolkit::Painter& painter, float x, float y, const TextLayout& layout,
                       toolkit::Color32 colour);

// The whole text on one line when it is at most `max_width` + 0.5 wide; else the longest leading part
// followed by "…" that is; else "…" alone (also when "…" itself is wider than `max_width`).
FittedText fit_text_end(const toolkit::Painter& painter, const std::string& text, const toolkit::FontId& font,
                        float max_width);

// The layout of `fit_text_end`.
TextLayout layout_text_elided(const toolkit::Painter& painter, const std::string& text, const toolkit::FontId& font,
                              float max_width);

// As `fit_text_end` with the end kept: the whole text, else "…" followed by the longest trailing part that
// fits, else "…" alone.
TextLayout fit_text_start(const toolkit::Painter& painter, const std::string& text, const toolkit::FontId& font,
                          float max_width);

// The path with a home folder ("/home/<name>" or "/Users/<name>", byte-exact) shown as "~": /home/anna/Music
// gives ~/Music and /home/anna gives "~". Any other path, backslash paths among them, comes back unchanged.
std::string shorten_home_path(std::string_view path);

}  // namespace veltrane::ui_kit
