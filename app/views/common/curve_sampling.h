#pragma once
// Turns the analysis views' value arrays into screen points: measured spectra and waterfall rows (241 dB
// values on the frequency grid of plot_scale.h), the chain's tone response of a Patch, and the bell shapes
// of the stage glyphs. Pure functions; each makes exactly one allocation, its output list.

#include <cstdint>
#include <span>
#include <vector>

#include "app/views/common/plot_scale.h"
#include "toolkit/geometry.h"

namespace veltrane {

struct Patch;

using GridValues = std::span<const float, kGridPoints>;

// The smoothed curve between grid indices i and i + 1 at fraction x (0..1): the values smoothed in power by
// the kernel 0.22, 0.56, 0.22 and turned back to dB, then a cubic Hermite segment with harmonic-mean
// tangents, which never overshoots its two smoothed ends. A lone peak loses about 2.5 dB (10·log10 0.56). An index above 240 fails a check; a fraction that is not finite counts
// as 0.
float smoothed_cubic_at(GridValues values, uint32_t i, float x);

// The smoothed curve's value (dB) under the screen x, as the polyline of sample_curve_polyline draws it.
// An x outside the plot reads the nearer end; a NaN x or a plot without width reads index 0.
float sample_smoothed_curve(const PlotScale& s, GridValues values, float x);

// The smoothed curve as 240·k + 1 points across the plot, k = clamp(ceil(width / 240), 2, 5) points per
// grid step, y by the spectrum level mapping.
std::vector<toolkit::Vec2> sample_curve_polyline(const PlotScale& s, GridValues values);

// The chain's tone response of the patch at the sample rate, one point per grid frequency (241), y by the
// tone mapping (not clamped).
std::vector<toolkit::Vec2> log_frequency_curve(const PlotScale& s, const Patch& patch, uint32_t sample_rate);

// A waterfall row smoothed in power by a 29-tap Hann window: 121 points at grid indices 0, 2, …, 240. Row
// values are clamped to −120 … +12 dB (a NaN counts as −120) before smoothing.
std::vector<toolkit::Vec2> waterfall_row_points(const PlotScale& s, GridValues row);

// n points of a Gaussian bell from (x0, y0 + 0.89·(y1 − y0)) at its peak toward x1: v = 0.11 + 0.78·g with
// g = exp(−2.7·t² / r) over t = 0..1, or 0.11 + 0.78·(1 − g) inverted. One point for n = 1 (t = 0).
std::vector<toolkit::Vec2> bell_curve_points(uint32_t n, float r, bool inverted, float x0, float x1, float y0,
                                             float y1);

}  // namespace veltrane
