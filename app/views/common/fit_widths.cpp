/*
 * Fits a row of widths to a total in place. One pass lifts the widths to the floor and sums how
 * far they lie over and under the even share; those two sums then choose between stretching,
 * shrinking and an even split.
 */
#include "app/views/common/fit_widths.h"

#include <algorithm>
#include <cmath>

namespace veltrane {

float fit_widths_to_total(float total, float minimum, std::span<float> widths) {
    if (widths.empty()) return 0.0f;
    if (!(std::isfinite(total) && total > 0.0f)) {
        std::fill(widths.begin(), widths.end(), 0.0f);
        return 0.0f;
    }
    const double n = static_cast<double>(widths.size());
    const float share = static_cast<float>(total / n);
    const float floor = std::min(minimum > 0.0f ? minimum : 0.0f, share);  // a NaN minimum counts as 0
    double over = 0.0;
    double under = 0.0;
    for (float& w : widths) {
        w = std::isfinite(w) ? std::max(w, floor) : floor;
        over += std::max(static_cast<double>(w) - share, 0.0);
        under += std::max(share - static_cast<double>(w), 0.0);
    }

    // Also keeps widths that all equal the share away from the ratio 0/0 below.
    if (floor >= share || over == 0.0) {
        std::fill(widths.begin(), widths.end(), share);
        return 1.0f;
    }
    // Total 100 with 10, 20, 25, 40: over 15, under 20, ratio 0.75, giving 13.75, 21.25, 25, 40.
    if (under >= over) {
        // The deficits below the share shrink by over/under: the narrow widths take up exactly the excess.
        const double ratio = over / under;
        for (float& w : widths) {
            if (w < share) w = static_cast<float>(share - (share - static_cast<double>(w)) * ratio);
        }
        return static_cast<float>(ratio);
    }
    // Here some width exceeds the share and so the floor, which keeps the divisor above 0. Total
    // 100, minimum 10 and widths 10, 20, 50, 60 give f = 60/100 and 10, 16, 34, 40.
    double above_floor = 0.0;
    for (float w : widths) above_floor += static_cast<double>(w) - floor;
    const double f = std::clamp((total - n * floor) / above_floor, 0.0, 1.0);
    for (float& w : widths) w = static_cast<float>(floor + (static_cast<double>(w) - floor) * f);
    return static_cast<float>(f);
}

}  // namespace veltrane
