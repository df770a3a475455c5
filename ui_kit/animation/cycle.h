#pragma once
// The kit's looping animation: the phase of an indeterminate indicator, from the frame time its cycle
// began (kept in context memory under the caller's id combined with "lumbra-cycle").

#include "toolkit/context.h"

namespace veltrane::ui_kit {

// The indeterminate sweep of the progress bar.
inline constexpr float kIndeterminatePeriod = 1.9f;

// The phase in [0, 1) of the cycle of `source` with the period in seconds. Inactive or stopped (pass the
// theme's `reduce_motion`), or a period that is not a positive finite number, drops the cycle and gives
// 0; the next active call starts a new one. While active it asks for a repaint after 16 ms.
float cycle_phase(toolkit::Context& ctx, toolkit::WidgetId source, float period, bool stopped, bool active);

// The id a cycle of `source` is stored under.
toolkit::WidgetId cycle_id(toolkit::WidgetId source);

}  // namespace veltrane::ui_kit
