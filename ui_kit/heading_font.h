#pragma once
// The font headings are drawn in at a given size.

#include "toolkit/style/style.h"

namespace veltrane::ui_kit {

// The family of the style's override font when one is set, else of its heading text style, else of its
// body text style, else the proportional family; always at `size`.
toolkit::FontId heading_font(const toolkit::Style& style, float size);

}  // namespace veltrane::ui_kit
