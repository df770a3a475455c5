#pragma once
// Text shortened to fit a width: the longest leading part followed by "…". Characters are never split.
// The layouts carry no colour of their own: paint them with an override colour.

#include <memory>
#include <string>

#include "toolkit/paint/painter.h"

namespace veltrane::ui_kit {

struct FittedText {
    std::shared_ptr<const toolkit::Galley> layout;
    bool shortened = false;
};

// The whole text on one line when it is at most `max_width` + 0.5 wide; else the longest leading part
// followed by "…" that is; else "…" alone (also when "…" itself is wider than `max_width`).
FittedText fit_text_end(const toolkit::Painter& painter, const std::string& text, const toolkit::FontId& font,
                        float max_width);

// The layout of `fit_text_end`.
std::shared_ptr<const toolkit::Galley> layout_text_elided(const toolkit::Painter& painter, const std::string& text,
                                                          const toolkit::FontId& font, float max_width);

}  // namespace veltrane::ui_kit
