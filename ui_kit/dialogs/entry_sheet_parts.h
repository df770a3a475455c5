#pragma once
// What the sheets that take typed text share: the plain Enter that submits them, and the caption row
// above their field (a label, and a count at its right edge), and their confirm and cancel footer. Keep no state. UI thread.

#include <cstdint>
#include <string_view>

#include "toolkit/context.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/controls/control_colours.h"

namespace veltrane::ui_kit {

// Whether this pass's input holds a press of Enter with no modifier held.
bool plain_enter_pressed(toolkit::Context& ctx);

// Takes every plain Enter press out of this pass's input; returns whether there was one.
bool take_plain_enter(toolkit::Context& ctx);

// A row as wide as the region: the caption as wrapping 12-point text, and the count in 11-point text
// at the right edge.
void show_field_caption(toolkit::Ui& region, std::string_view caption, toolkit::Color32 caption_colour,
                        std::string_view count, toolkit::Color32 count_colour);

// The footer of a sheet that confirms or cancels, right-aligned 8 points apart: the confirm button in the
// style (disabled unless `confirm_enabled`) and left of it the secondary cancel button. Returns 1 when
// confirm was clicked, 2 when cancel was, else 0.
uint8_t show_confirm_cancel_footer(toolkit::Ui& row, std::string_view confirm_label, ControlStyle confirm_style,
                                   bool confirm_enabled, std::string_view cancel_label);

}  // namespace veltrane::ui_kit
