#pragma once
// The small painters that give the meter column its hardware look, several also used elsewhere on the studio
// page: the LED-segment level bar, the recessed frame of a readout, the cut groove of the meter bridge, scale
// tick pairs, slotted screws, the focus and hover mark of clickable areas, and the pointer-to-history mapping.
// Stateless; levels are dB, a non-finite level counts as no reading.

#include <cstddef>
#include <optional>

#include "toolkit/color.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/response.h"

namespace veltrane {

struct MeterBarStyle {
    toolkit::Rect rect;
    toolkit::Color32 track;  // unlit segments
    toolkit::Color32 base;
    toolkit::Color32 warn;   // −5 to −1 dB
    toolkit::Color32 clip;   // above −1 dB
};

// The fraction of a bar's height a level reaches: clamp((v + 60)/60, 0, 1)^1.42; a non-finite level gives 0.
float meter_level_fraction(float level_db);
// Segments of a bar `height` points high: round(height/4) within 4 … 128 (4 for a non-finite height).
size_t meter_segment_count(float height);

// The LED bar: lit bright up to the rms level, dim from there to the peak, coloured by zone (a gradient from
// `low` toward the base colour, then warn, then clip), with a glowing peak line. Nothing under 12 points high
// or 4 wide.
void paint_meter_bar(const MeterBarStyle& style, const toolkit::Painter& painter, float rms_db, float peak_db,
                     toolkit::Color32 low);

// A recessed frame faintly coloured by `tint`; nothing when its smaller side is under 6 points.
void paint_inset_frame(const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::Color32 tint);
// A cut groove across the rect at height y: a dark line above a light one.
void paint_groove_line(const toolkit::Painter& painter, const toolkit::Rect& rect, float y);
// Two horizontal lines from 15 points either side of the rect's centre outward, all the way when major, half when
// not, leaving the middle for the scale's label.
void paint_scale_tick_pair(const toolkit::Painter& painter, const toolkit::Rect& rect, bool major, toolkit::Color32 colour);
// A slotted screw head at (x, y), its cross slot turned by `slot_angle` radians.
void paint_screw(const toolkit::Painter& painter, float x, float y, float slot_angle);
// An outline when the response's widget has keyboard focus, else a corner mark at the bottom left when hovered.
void paint_focus_ring(const toolkit::Painter& painter, const toolkit::Rect& rect, const toolkit::Response& response,
                      toolkit::Color32 colour);

// The index of `count` history points under a pointer inside the rect (round half away from zero of the x
// fraction times count − 1); none outside the rect, for no points or for an empty rect.
std::optional<size_t> trace_index_at(const toolkit::Rect& rect, float x, float y, size_t count);

}  // namespace veltrane
