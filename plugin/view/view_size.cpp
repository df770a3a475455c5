/*
 * Converts editor sizes between logical units and host pixels, and checks or enlarges the sizes a
 * host proposes. The conversions and the minimum size pass their scale through
 * effective_view_scale first, so they agree on the factor and never divide by zero.
 */
#include "plugin/view/view_size.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numbers.h"

namespace veltrane::plugin {

namespace {

// std::round rounds halves away from zero.
std::uint32_t scaled_side(double side, double factor) noexcept {
    // The floor of 1 also catches zero and negative sides: -20 gives 1.
    return saturating_cast<std::uint32_t>(std::max(std::round(side * factor), 1.0));
}

std::int32_t saturating_sum(std::int32_t a, std::int32_t b) noexcept {
    // A double holds the sum of two 32-bit integers exactly, so only the final cast can clamp.
    return saturating_cast<std::int32_t>(static_cast<double>(a) + static_cast<double>(b));
}

}  // namespace

float effective_view_scale(float scale) noexcept {
    if (!std::isfinite(scale)) return 1.0f;
    return clampf(scale, 0.5f, 4.0f);
}

PhysicalSize physical_view_size(LogicalSize logical, float scale) noexcept {
    const double s = effective_view_scale(scale);
    return {scaled_side(logical.width, s), scaled_side(logical.height, s)};
}

LogicalSize logical_view_size(std::int32_t width, std::int32_t height, float scale) noexcept {
    const double s = effective_view_scale(scale);
    // At scale 1.5 a host width of 1620 gives 1080.
    return {scaled_side(width, 1.0 / s), scaled_side(height, 1.0 / s)};
}

std::int32_t saturating_difference(std::int32_t b, std::int32_t a) noexcept {
    return saturating_cast<std::int32_t>(static_cast<double>(b) - static_cast<double>(a));
}

void enforce_minimum_view_size(vst3::ViewRect& rect, float scale) noexcept {
    const float s = effective_view_scale(scale);
    const std::int32_t min_width = saturating_cast<std::int32_t>(kMinimumLogicalWidth * s);
    const std::int32_t min_height = saturating_cast<std::int32_t>(kMinimumLogicalHeight * s);
    // The left and top edges stay put. At scale 1.5 the minimum width is 1350, so left 100 and
    // right 1000 become 100 and 1450.
    if (saturating_difference(rect.right, rect.left) < min_width) rect.right = saturating_sum(rect.left, min_width);
    if (saturating_difference(rect.bottom, rect.top) < min_height) rect.bottom = saturating_sum(rect.top, min_height);
}

bool is_drawable_view_size(std::int64_t width, std::int64_t height) noexcept {
    // 8192 by 2048 is exactly the area limit and passes; 8192 by 2049 fails. The side limits are
    // tested first, which keeps the product small.
    return width >= 1 && height >= 1 && width <= kMaximumViewSide && height <= kMaximumViewSide &&
           width * height <= kMaximumViewArea;
}

}  // namespace veltrane::plugin
