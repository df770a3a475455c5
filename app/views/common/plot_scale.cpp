/*
 * Interpolates linearly between the plot's edges: a frequency goes through a base-10 logarithm
 * first, while grid indices and decibel values are used as they are.
 */
#include "app/views/common/plot_scale.h"

#include <cmath>

#include "base/numbers.h"

namespace veltrane {
namespace {

// Tone gain at the top of the plot; the axis spans 20 dB below it.
float tone_top(const PlotScale& s) { return s.contour ? 3.0f : 10.0f; }
constexpr float kToneSpan = 20.0f;

}  // namespace

float grid_frequency(size_t index) {
    return static_cast<float>(20.0 * std::pow(1000.0, static_cast<double>(index) / kLastGridIndex));
}

float frequency_to_x(const PlotScale& s, float frequency) {
    // log10(20000 / 20) is 3, so the division puts 20 kHz on the right edge, and 200 Hz a third of
    // the way across.
    return s.left + (s.right - s.left) * std::log10(frequency / 20.0f) / 3.0f;
}

float grid_index_to_x(const PlotScale& s, float index) {
    return s.left + (s.right - s.left) * index / static_cast<float>(kLastGridIndex);
}

float level_to_y(const PlotScale& s, float level) {
    const float fraction = clampf((level - s.bottom_level) / (s.top_level - s.bottom_level), 0.0f, 1.0f);
    return s.bottom - (s.bottom - s.top) * fraction;
}

float tone_to_y(const PlotScale& s, float gain_db) {
    // In a plot from y 0 to y 200 one decibel is 10 points: a gain of 0 dB lands at y 100, or at y
    // 30 with the contour flag.
    return s.top + (s.bottom - s.top) / kToneSpan * (tone_top(s) - gain_db);
}

}  // namespace veltrane
