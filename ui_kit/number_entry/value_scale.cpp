/*
 * Converts between 32-bit values and positions along a linear range, and moves a value by a
 * fraction of that range. The arithmetic runs in double and the results are narrowed at the end,
 * then held within the 32-bit ends. Incoming values pass through clamp_to_range first, so a NaN
 * counts as 0 brought into the range. The operations don't call valid() themselves; checking a
 * scale is left to the code that uses it.
 */
#include "ui_kit/number_entry/value_scale.h"

#include <cmath>

#include "base/numbers.h"

namespace veltrane::ui_kit {

// A NaN end fails the comparison. The span needs its own test because two finite ends can overflow
// it: −1e308 to 1e308 gives infinity.
bool ValueScale::valid() const {
    return minimum <= maximum && std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(span);
}

ValueScale make_value_scale(double minimum, double maximum) {
    return {minimum, maximum, maximum - minimum, static_cast<float>(minimum), static_cast<float>(maximum)};
}

// Values are 32-bit, so clamping into the 32-bit ends is clamping into the range.
double clamp_to_range(const ValueScale& scale, float value) {
    return clampf(std::isnan(value) ? 0.0f : value, scale.minimum_f32, scale.maximum_f32);
}

float value_to_position(const ValueScale& scale, float value) {
    // Without this, a range of one value would divide 0 by 0.
    if (scale.span == 0.0) return 0.0f;
    const double position = (clamp_to_range(scale, value) - scale.minimum) / scale.span;
    return clampf(static_cast<float>(position), 0.0f, 1.0f);
}

std::optional<float> position_to_value(const ValueScale& scale, double position) {
    if (!std::isfinite(position)) return std::nullopt;
    if (position <= 0.0) return scale.minimum_f32;
    if (position >= 1.0) return scale.maximum_f32;
    // On 10 … 20 a position of 0.25 gives 10 + 0.25 × 10 = 12.5. Narrowing can round just past an
    // end, which the clamp below takes back.
    const auto value = static_cast<float>(scale.minimum + position * scale.span);
    if (!std::isfinite(value)) return std::nullopt;
    return clampf(value, scale.minimum_f32, scale.maximum_f32);
}

std::optional<float> step_value(const ValueScale& scale, float value, double step) {
    if (step == 0.0 || !std::isfinite(step) || scale.span == 0.0) return std::nullopt;
    // The step is a share of the span, negative to go down: from 5 on 0 … 10 a step of 0.1 gives
    // 6, and a step of −0.6 gives −1, which becomes the minimum.
    const double moved = clamp_to_range(scale, value) + step * scale.span;
    if (moved <= scale.minimum) return scale.minimum_f32;
    if (moved >= scale.maximum) return scale.maximum_f32;
    const auto result = static_cast<float>(moved);
    if (!std::isfinite(result)) return std::nullopt;
    return clampf(result, scale.minimum_f32, scale.maximum_f32);
}

}  // namespace veltrane::ui_kit
