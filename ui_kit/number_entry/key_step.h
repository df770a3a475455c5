#pragma once
// Keyboard and pointer facts the kit's sliders and the application's dials share.

#include <optional>

#include "toolkit/context.h"
#include "ui_kit/number_entry/value_scale.h"

namespace veltrane::ui_kit {

// A step of 10 or more spans: Home and End mean "go to the end", not a step.
inline constexpr double kHomeStep = -10.0;
inline constexpr double kEndStep = 10.0;

// The step (in spans) the first pressed key of Up, Right, Down, Left, Page Up, Page Down, Home and End asks
// for, taking that key's presses out of the input: arrows ±0.01 (±0.002 with Shift), the page keys
// ±0.05, Home −10 and End +10. None while Alt, Ctrl or Command is held, or when none of the keys is
// pressed.
std::optional<double> keyboard_step_request(toolkit::Context& ctx);

// The value the first pressed step key gives (keyboard_step_request): Home and End reach the scale's
// ends exactly, the other steps go through step_value from `from`. None when no key asked for a step or
// the step gives no value.
std::optional<float> keyboard_step_value(toolkit::Context& ctx, const ValueScale& scale, float from);

// Whether the pointer's press started to the right of left + width + 6 (on the value text beside a track).
bool press_started_right_of(toolkit::Context& ctx, float left, float width);

}  // namespace veltrane::ui_kit
