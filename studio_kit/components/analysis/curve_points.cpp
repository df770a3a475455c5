/*
 * Turns runs of integer indices into points on arcs or along a small waveform and appends them to
 * the caller's list. The arc generators differ in how an index becomes an angle and share one
 * polar conversion. A point depends only on its own index and the fixed arguments, so a curve can
 * be built in several calls over adjoining ranges.
 */
#include "studio_kit/components/analysis/curve_points.h"

#include <cmath>
#include <numbers>

#include "base/numbers.h"

namespace veltrane::studio_kit {

using toolkit::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vec2 on_circle(Vec2 centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

}  // namespace

void knob_value_arc_points(std::vector<Vec2>& out, float from, float to, Vec2 centre, float r_inner, float r_outer,
                           IndexRange range) {
    const float rho = r_inner + 0.49f * (r_outer - r_inner);
    for (int i = range.first; i <= range.last; ++i) {
        const float u = static_cast<float>(i) / 48.0f;
        const float w = from + u * (to - from);  // equal ends give one point exactly
        // Value 0 lands at −1.25π (lower left), 0.5 at −0.5π (straight up) and 1 at 0.25π (lower
        // right), a sweep of 270°.
        out.push_back(on_circle(centre, rho, (1.5f * w - 1.25f) * kPi));
    }
}

void arc_points(std::vector<Vec2>& out, float a0, float a1, float count, Vec2 centre, float radius, IndexRange range) {
    for (int i = range.first; i <= range.last; ++i) {
        const float u = static_cast<float>(i) / count;
        // Weighting both ends makes index 0 exactly a0 and index `count` exactly a1; `count` must
        // not be 0.
        out.push_back(on_circle(centre, radius, u * a1 + (1.0f - u) * a0));
    }
}

void gauge_arc_points(std::vector<Vec2>& out, Vec2 centre, float radius, IndexRange range) {
    for (int i = range.first; i <= range.last; ++i) {
        out.push_back(on_circle(centre, 0.86f * radius, (static_cast<float>(i) / 40.0f * 0.42f - 0.71f) * kPi));
    }
}

void mini_wave_points(std::vector<Vec2>& out, std::span<const float> values, size_t first_index, size_t total,
                      const toolkit::Rect& rect, float centre_y) {
    const double span = total > 1 ? static_cast<double>(total - 1) : 0.0;
    for (size_t j = 0; j < values.size(); ++j) {
        // With total = 5 and first_index = 2, two values land at t = 0.5 and 0.75.
        const float t = span > 0.0 ? static_cast<float>(static_cast<double>(first_index + j) / span) : 0.0f;
        const float v = std::isfinite(values[j]) ? clampf(values[j], -1.0f, 1.0f) : 0.0f;
        out.push_back({rect.min.x + t * (rect.max.x - rect.min.x), centre_y - 0.49f * rect.height() * v});
    }
}

}  // namespace veltrane::studio_kit
