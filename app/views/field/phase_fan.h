#pragma once
// The phase fan inside the vectorscope: the stereo directions of recent frames as a glowing fan of 97
// wedges, drawn twice point-symmetric through the centre, with the level of each direction and its peak
// hold marked near the rim.

#include <array>
#include <span>

#include "studio_kit/components/analysis/phase_histogram.h"
#include "toolkit/color.h"
#include "toolkit/geometry.h"
#include "toolkit/paint/painter.h"

namespace veltrane {

using studio_kit::kPhaseBins;

// `record` holds the histogram over 97 direction bins, then its peak hold (at least 194 floats; a shorter
// record draws nothing). The ramp runs from the centre direction (low) to the out-of-phase ends (high).
// Nothing below a radius of 45 points or when every peak-hold value is below 1e-9.
void paint_phase_fan(std::span<const float> record, const toolkit::Painter& painter, const toolkit::Rect& square,
                     const std::array<toolkit::Color32, 3>& ramp);

}  // namespace veltrane
