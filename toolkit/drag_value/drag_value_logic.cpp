/*
 * Turns pointer motion into a value step, narrows a chosen value to a finite float, and derives
 * decimals from a drag's speed.
 */
#include "toolkit/drag_value/drag_value_logic.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "toolkit/drag_value/number_text.h"

namespace veltrane::toolkit {

double drag_change(Vec2 pointer_delta, double speed, bool fine) {
    // A negative y delta points up, hence the subtraction: (3, -2) gives a motion of 5.
    const double motion = static_cast<double>(pointer_delta.x) - static_cast<double>(pointer_delta.y);
    return motion * speed * (fine ? kFineDragFactor : 1.0);
}

std::optional<float> user_value(double value, const std::optional<DragRange>& range) {
    float result = static_cast<float>(value);
    if (range) {
        result = clampf(result, static_cast<float>(range->min), static_cast<float>(range->max));
    }
    // Checked after the clamp, since an infinite bound can let a non-finite value through.
    if (!std::isfinite(result)) return std::nullopt;
    return result;
}

int decimals_for_speed(double speed) {
    speed = std::abs(speed);
    if (!std::isfinite(speed) || speed <= 0.0) return 0;
    // The 1e-9 keeps noise in the logarithm from adding a decimal: 0.02 gives about 1.7 and rounds
    // up to 2, while 0.1 stays at 1.
    return static_cast<int>(std::clamp(std::ceil(-std::log10(speed) - 1e-9), 0.0, 15.0));
}

double round_to_decimals(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    return parse_number_text_default(format_number_default(value, 0, decimals)).value_or(value);
}

}  // namespace veltrane::toolkit
