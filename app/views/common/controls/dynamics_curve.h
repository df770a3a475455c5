#pragma once
// The dynamics stage's static curve for the response faces of the controls: 49 points the face chose, run
// through the stage's transfer under the current Patch.

#include <array>
#include <span>

namespace veltrane {

struct Patch;

inline constexpr size_t kDynamicsCurvePoints = 49;

using DynamicsCurve = std::array<float, kDynamicsCurvePoints>;

// Linear amplitudes in, linear amplitudes out: each through dB, the transfer and back.
DynamicsCurve sample_transfer_curve(const Patch& patch, std::span<const float, kDynamicsCurvePoints> amplitudes);

// Display units in (28 dB per unit, 0.38 standing for the reference level): each point moved down by its
// level reduction in units, never below 0.
DynamicsCurve sample_output_curve(const Patch& patch, std::span<const float, kDynamicsCurvePoints> units,
                                  float reference_level_db);

}  // namespace veltrane
