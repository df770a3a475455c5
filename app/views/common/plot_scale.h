#pragma once
// The plot scale of the analysis views: a plot rectangle in points, the spectrum levels at its top and
// bottom, and the contour flag that moves the tone axis. Maps the 241-point log-frequency grid (20 Hz to
// 20 kHz, 80 points per decade), spectrum levels and tone gains to screen points. Pure functions.

#include <cstddef>

namespace veltrane {

// Points of the frequency grid: f(i) = 20 · 1000^(i / 240) Hz for i = 0..240.
inline constexpr size_t kGridPoints = 241;
inline constexpr size_t kLastGridIndex = kGridPoints - 1;

struct PlotScale {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top_level = -3.0f;     // spectrum level (dB) drawn at the top
    float bottom_level = -88.0f;  // spectrum level (dB) drawn at the bottom
    bool contour = false;         // the tone axis runs +3 … −17 dB instead of +10 … −10
};

// The frequency (Hz) of a grid index.
float grid_frequency(size_t index);

// x of a frequency in Hz, on the log axis from 20 Hz (left) to 20 kHz (right); not clamped.
float frequency_to_x(const PlotScale& s, float frequency);

// x of a grid index (0 left, 240 right).
float grid_index_to_x(const PlotScale& s, float index);

// y of a spectrum level in dB, clamped into the plot.
float level_to_y(const PlotScale& s, float level);

// y of a tone gain in dB: 20 dB over the plot's height from +10 (+3 with the contour flag) at the top.
// Not clamped: gains beyond the axis run past the plot and are cut by the clip rectangle.
float tone_to_y(const PlotScale& s, float gain_db);

}  // namespace veltrane
