#pragma once
// The width a kit text button will take, measured before anything is drawn, so that bars can choose between
// the wide and narrow forms of their buttons. These are the kit button's own sizing steps under the names
// the views use: a measured width and the width `show_button` then allocates always agree.
#include "toolkit/color.h"
#include "ui_kit/button/button_layout.h"

namespace veltrane::app {

// The outer width of the button in the region's current theme, language and fonts. Adds nothing to the
// layout and paints nothing.
float text_width(const ui_kit::ButtonSpec& spec, const toolkit::Ui& region);

// The label and shortcut texts laid out in `text_colour` and the button's part widths.
ui_kit::ButtonLayout layout_text_in_style(const ui_kit::ButtonSpec& spec, const toolkit::Ui& region,
                                          const ui_kit::KitTheme& theme, toolkit::Color32 text_colour);

// The part widths of a button with these parts in these metrics (`fill_width` reads the region's
// available width).
ui_kit::ButtonWidths button_size_from_parts(const toolkit::Ui& region, const ui_kit::ButtonParts& parts,
                                            const ui_kit::ControlMetrics& metrics, float min_width, bool fill_width);

}  // namespace veltrane::app
