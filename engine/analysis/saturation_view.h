#pragma once
// What the colour stage does to the material playing now: the recent levels of the live trace turned into
// harmonic profiles of the colour stage, for the colour view to draw.

#include <cstdint>
#include <span>
#include <vector>

#include "core/mixbus/colour_stage.h"
#include "core/mixbus/patch.h"
#include "engine/analysis/scope_frame.h"

namespace veltrane {

// From the newest 96 trace points, smoothed, one profile for every fourth point back from the newest (up
// to 18, the newest first); one profile at −9 dB when there are none or all are below −62 dB.
std::vector<ColourProfile> saturation_view_data(std::span<const TracePoint> trace_history, const Patch& patch,
                                                uint32_t rate);

}  // namespace veltrane
