#include "ui_kit/components/search_field/widget.h"

#include <cmath>

namespace veltrane::ui_kit {

float fit_width(float available, float desired, float minimum) {
    float limit = available;
    if (std::isfinite(limit)) {
        limit = std::fmax(limit, 24.0f);
        if (!std::isfinite(desired)) desired = limit;
    } else {
        limit = std::isfinite(desired) ? std::fmax(minimum, desired) : std::fmax(minimum, 240.0f);
    }
    // fmin and fmax hand back the other operand for a NaN one, which is the rule wanted here.
    return std::fmin(limit, std::fmax(std::fmin(minimum, limit), desired));
}

float fit_control_width(const toolkit::Ui& region, float desired, float minimum) {
    return fit_width(region.available_size().x, desired, minimum);
}

}  // namespace veltrane::ui_kit
