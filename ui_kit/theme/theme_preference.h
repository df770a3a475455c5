#pragma once
// Switching the toolkit between its dark and light style without losing how text is rendered.

#include "toolkit/context.h"

namespace veltrane::ui_kit {

// Copies the text-rendering options of the style in force into the stored dark and light styles where
// they differ (a style that already has them keeps its identity), then sets the toolkit's theme
// preference to light or dark.
void set_theme_preference(toolkit::Context& ctx, bool light);

}  // namespace veltrane::ui_kit
