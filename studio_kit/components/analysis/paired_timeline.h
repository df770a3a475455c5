#pragma once
// Two level envelopes over one time span, one lane above the other: the unprocessed and the processed
// version of a track, say. Both lanes share a vertical grid and one scale (their common peak); the
// selected lane is drawn stronger, and an optional playhead lights the envelopes around it, with a wide
// trail behind and a narrow lead ahead. Stateless: the caller passes everything every frame.

#include <array>
#include <span>

#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane::toolkit {
class Painter;
}

namespace veltrane::studio_kit {

struct PairedTimelineStyle {
    std::array<toolkit::Rect, 2> lanes;           // lane 0 first
    std::array<toolkit::Color32, 2> lane_colours;  // lane 0 first
    toolkit::Color32 grid;
};

// Non-finite levels are skipped, negative ones count as 0. The playhead shows when `playhead_visible` is
// set and `playhead_fraction` is a finite fraction 0..1 of the span. Nothing is drawn unless both lanes are
// at least 2 points wide and high.
void paint_paired_timeline(const PairedTimelineStyle& style, const toolkit::Painter& painter,
                           const std::array<std::span<const float>, 2>& series, size_t selected_lane,
                           bool playhead_visible, float playhead_fraction);

}  // namespace veltrane::studio_kit
