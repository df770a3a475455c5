#pragma once
// The numbers behind the phase display: the stereo direction of a frame, the smoothed 97-bin histogram of
// directions of a slice, the caller-owned display state that follows two slices over time (fast rise, slower
// fall, a peak hold) and the mapping of bins and guide radii to points on a half disc. Bin i stands for the
// direction 2i/96 − 1: mono at bin 48, left alone at 24, right alone at 72, out of phase at both 0 and 96,
// which always hold the same value.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "studio_kit/components/analysis/vectorscope.h"
#include "toolkit/geometry.h"

namespace veltrane::studio_kit {

inline constexpr size_t kPhaseBins = 97;
using PhaseHistogram = std::array<float, kPhaseBins>;

// Bins 0–96 the smoothed histogram of the second slice, 97–193 its peak hold, 194–290 the smoothed histogram
// of the first slice. All zero at the start; the caller keeps it between frames.
using PhaseDisplayState = std::array<float, 3 * kPhaseBins>;
inline constexpr size_t kPhaseSecondBins = 0;
inline constexpr size_t kPhaseHoldBins = kPhaseBins;
inline constexpr size_t kPhaseFirstBins = 2 * kPhaseBins;

// The direction of a frame in [−1, 1] (0 mono, −0.5 left alone, +0.5 right alone, ±1 out of phase); a frame
// and its negation share it. None for silence (energy 1e-12 or less) or a member that is not finite.
std::optional<float> stereo_angle(const StereoPair& frame);

// The histogram of the first `count` frames of the slice (at most 4,096 of them), each weighted by its
// energy up to 64, smoothed around the circle of 96 directions and divided by the total energy.
PhaseHistogram stereo_angle_histogram(std::span<const StereoPair> frames, size_t count);

// Moves the state toward the histograms of the two slices over `dt` seconds (clamped to [0, 1]; not finite
// reads 0). A state whose peak hold is still empty, or a step of 0, takes the new histograms at once.
void update_phase_histograms(PhaseDisplayState& state, std::span<const StereoPair> first, size_t first_count,
                             std::span<const StereoPair> second, size_t second_count, float dt);

// A half-open range of bin indices.
struct PhaseBinRange {
    size_t begin = 0;
    size_t end = kPhaseBins;
};

// The relative radius of a histogram value on the display: √(ln(1 + 420·v) / ln 421), at most 1.
float phase_radius(float value);

// Where bin `bin` at relative radius `radius` lies on the half disc standing on the middle of the rect's
// bottom edge: straight up for bin 48, along the base for bins 0 and 96.
toolkit::Vec2 phase_point(const toolkit::Rect& rect, size_t bin, float radius);

// One point per bin of the range from the first slice's histogram (bins 194–290 of the state). An index
// of 97 or more fails a check.
std::vector<toolkit::Vec2> phase_curve_points(const PhaseDisplayState& state, const toolkit::Rect& rect,
                                              PhaseBinRange range);

// One point per index of the range on a half circle of relative radius `radius`.
std::vector<toolkit::Vec2> phase_guide_points(const toolkit::Rect& rect, float radius, PhaseBinRange range);

}  // namespace veltrane::studio_kit
