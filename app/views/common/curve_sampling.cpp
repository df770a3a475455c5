#include "app/views/common/curve_sampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/check.h"
#include "base/numbers.h"
#include "core/mixbus/patch.h"
#include "core/mixbus/tone_stage.h"

namespace veltrane {
namespace {

constexpr int kCurveLast = static_cast<int>(kLastGridIndex);

// The value at grid index k with the index clamped into the grid.
float curve_value_at(GridValues values, int k) { return values[static_cast<size_t>(k < 0 ? 0 : (k > kCurveLast ? kCurveLast : k))]; }

// Power of a neighbour relative to the centre value v, minus one: 10^((n − v) / 10) − 1.
double relative_power_step(float neighbour, float v) {
    return std::expm1(std::numbers::ln10 * static_cast<double>(neighbour - v) / 10.0);
}

// The smoothed value s(k); beyond either end the end's smoothed value. The kernel weights power, not
// decibels: a tone beside the floor keeps its level (averaging dB against a −120 dB floor would sink a lone
// peak by some 40 dB). Written relative to the centre value so a flat run stays exactly flat.
float smoothed(GridValues values, int k) {
    const int at = k < 0 ? 0 : (k > kCurveLast ? kCurveLast : k);
    const float v = curve_value_at(values, at);
    const double gain = 1.0 + 0.22 * relative_power_step(curve_value_at(values, at - 1), v) +
                        0.22 * relative_power_step(curve_value_at(values, at + 1), v);
    return v + static_cast<float>(10.0 * std::log10(gain));
}

// Harmonic mean of two neighbouring differences, 0 unless they have the same sign.
float tangent(float d0, float d1) { return d0 * d1 > 0.0f ? 2.0f * d0 * d1 / (d0 + d1) : 0.0f; }

// Points per grid step for a plot of the width: clamp(ceil(width / 240), 2, 5); 2 for a width that is not
// a number.
int oversampling(const PlotScale& s) {
    return saturating_cast<int>(clampf(std::ceil((s.right - s.left) / static_cast<float>(kCurveLast)), 2.0f, 5.0f));
}

// The smoothed cubic at polyline sample j of a curve with k samples per grid step.
float cubic_at_sample(GridValues values, int j, int k) {
    return smoothed_cubic_at(values, static_cast<uint32_t>(j / k), static_cast<float>(j % k) / static_cast<float>(k));
}

}  // namespace

float smoothed_cubic_at(GridValues values, uint32_t i, float x) {
    VELTRANE_CHECK_MSG(i <= kLastGridIndex, "grid index above 240");
    if (!std::isfinite(x)) x = 0.0f;
    const int at = static_cast<int>(i);
    const float s0 = smoothed(values, at - 1);
    const float s1 = smoothed(values, at);
    const float s2 = smoothed(values, at + 1);
    const float s3 = smoothed(values, at + 2);
    const float d1 = s2 - s1;
    const float m0 = tangent(s1 - s0, d1);
    const float m1 = tangent(d1, s3 - s2);
    const float e = (3.0f - 2.0f * x) * x * x;
    return s1 + e * d1 + x * (1.0f - x) * ((1.0f - x) * m0 - x * m1);
}

float sample_smoothed_curve(const PlotScale& s, GridValues values, float x) {
    const int k = oversampling(s);
    const int segments = kCurveLast * k;
    const float width = s.right - s.left;
    const float fraction = width > 0.0f ? clampf((x - s.left) / width, 0.0f, 1.0f) : 0.0f;
    const float t = fraction * static_cast<float>(segments);
    const int j = saturating_cast<int>(std::floor(t));
    const int j1 = std::min(segments, j + 1);
    const float a = cubic_at_sample(values, j, k);
    const float b = cubic_at_sample(values, j1, k);
    return a + (b - a) * (t - std::trunc(t));
}

std::vector<toolkit::Vec2> sample_curve_polyline(const PlotScale& s, GridValues values) {
    const int k = oversampling(s);
    const int segments = kCurveLast * k;
    std::vector<toolkit::Vec2> points;
    points.reserve(static_cast<size_t>(segments) + 1);
    for (int j = 0; j <= segments; ++j) {
        const float x = s.left + (s.right - s.left) * static_cast<float>(j) / static_cast<float>(segments);
        points.push_back({x, level_to_y(s, cubic_at_sample(values, j, k))});
    }
    return points;
}

std::vector<toolkit::Vec2> log_frequency_curve(const PlotScale& s, const Patch& patch, uint32_t sample_rate) {
    std::array<float, kGridPoints> response;
    for (size_t i = 0; i < kGridPoints; ++i) response[i] = grid_frequency(i);
    tone_response_curve(patch, sample_rate, response);
    std::vector<toolkit::Vec2> points;
    points.reserve(kGridPoints);
    for (size_t i = 0; i < kGridPoints; ++i) {
        points.push_back({grid_index_to_x(s, static_cast<float>(i)), tone_to_y(s, response[i])});
    }
    return points;
}

std::vector<toolkit::Vec2> waterfall_row_points(const PlotScale& s, GridValues row) {
    constexpr int kTaps = 29;
    constexpr int kHalf = 15;
    constexpr double kWeightSum = 15.0;  // the 29 Hann weights add up to exactly half their period, 15
    static const std::array<double, kTaps> weights = [] {
        std::array<double, kTaps> w;
        for (int j = 1; j <= kTaps; ++j) w[j - 1] = 0.5 - 0.5 * std::cos(j * std::numbers::pi / kHalf);
        return w;
    }();
    std::array<double, kGridPoints> power;
    for (size_t i = 0; i < kGridPoints; ++i) power[i] = std::pow(10.0, clampf(row[i], -120.0f, 12.0f) / 10.0);

    std::vector<toolkit::Vec2> points;
    points.reserve(kGridPoints / 2 + 1);
    for (int a = 0; a <= kCurveLast; a += 2) {
        double sum = 0.0;
        for (int j = 1; j <= kTaps; ++j) {
            const int at = std::clamp(a + j - kHalf, 0, kCurveLast);
            sum += weights[j - 1] * power[static_cast<size_t>(at)];
        }
        const auto level = static_cast<float>(10.0 * std::log10(sum / kWeightSum));
        points.push_back({grid_index_to_x(s, static_cast<float>(a)), level_to_y(s, level)});
    }
    return points;
}

std::vector<toolkit::Vec2> bell_curve_points(uint32_t n, float r, bool inverted, float x0, float x1, float y0,
                                             float y1) {
    std::vector<toolkit::Vec2> points;
    points.reserve(n);
    const float last = n > 1 ? static_cast<float>(n - 1) : 1.0f;
    for (uint32_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / last;
        const float g = std::exp(-2.7f * t * t / r);
        const float v = 0.11f + 0.78f * (inverted ? 1.0f - g : g);
        points.push_back({x0 + (x1 - x0) * t, y0 + (y1 - y0) * v});
    }
    return points;
}

}  // namespace veltrane
