#pragma once
// Shares a row's width among items that each want a width and need a minimum: the controls pane's tabs
// and the report view's row of choices.

#include <span>

namespace veltrane {

// Rewrites the widths so they add up to `total`, none below the effective minimum min(max(minimum, 0),
// total / n). Widths that fit are stretched (the narrow ones grow toward the even share total / n, the
// wide ones stay); widths that overflow shrink in proportion above the minimum; when the minimum reaches
// the even share or no width passes it, every width becomes the even share. A width that is not finite
// counts as the minimum; a total that is not a positive finite number makes every width 0.
// Returns what it applied: the shrink factor, the stretch ratio over/under, 1 for the even share, 0 when
// the widths were zeroed or empty.
float fit_widths_to_total(float total, float minimum, std::span<float> widths);

}  // namespace veltrane
