#pragma once
// The font headings are drawn in at a given size.

#include "toolkit/style/style.h"
#include "toolkit/ui/ui.h"

namespace veltrane::ui_kit {

// The family of the style's override font when one is set, else of its heading text style, else of its
// body text style, else the proportional family; always at `size`.
toolkit::FontId heading_font(const toolkit::Style& style, float size);

// The same, read from the region's own style (which a region may have changed for itself).
inline toolkit::FontId heading_font(const toolkit::Ui& region, float size) { return heading_font(region.style(), size); }

}  // namespace veltrane::ui_kit
