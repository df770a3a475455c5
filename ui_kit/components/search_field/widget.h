#pragma once
// The kit's rule for fitting a control's width to the space at hand, shared by the text fields.

#include "toolkit/ui/ui.h"

namespace veltrane::ui_kit {

// The width for a control that asks for `desired` and needs at least `minimum` with `available` points
// free: the minimum wins over a smaller request and the available width (never below 24) caps everything.
// Without a finite available width the larger of minimum and desired (240 when desired is not finite)
// stands in for it. A not-a-number operand of any comparison yields the other operand.
float fit_width(float available, float desired, float minimum);

// `fit_width` with the region's available width.
float fit_control_width(const toolkit::Ui& region, float desired, float minimum);

}  // namespace veltrane::ui_kit
