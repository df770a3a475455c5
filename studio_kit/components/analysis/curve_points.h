#pragma once
// Small point generators for arcs and polylines, each appending to a list the caller owns and draws. Angles
// are radians with y pointing down (positive angles turn clockwise on screen). Index ranges are inclusive.

#include <span>
#include <vector>

#include "toolkit/geometry.h"

namespace veltrane::studio_kit {

struct IndexRange {
    int first = 0;
    int last = 0;  // inclusive
};

// The arc of a knob between two normalised values through the middle of its ring (r_inner + 0.49 · (r_outer −
// r_inner)): index i of 0 … 48 sits at the value from + i/48 · (to − from).
void knob_value_arc_points(std::vector<toolkit::Vec2>& out, float from, float to, toolkit::Vec2 centre, float r_inner,
                           float r_outer, IndexRange range);

// A general arc: index i at the angle a0 + i/count · (a1 − a0).
void arc_points(std::vector<toolkit::Vec2>& out, float a0, float a1, float count, toolkit::Vec2 centre, float radius,
                IndexRange range);

// The stage plate meter's scale over the top of the centre at 0.86 · radius, index i of 0 … 40 from −127.8° to
// −52.2°.
void gauge_arc_points(std::vector<toolkit::Vec2>& out, toolkit::Vec2 centre, float radius, IndexRange range);

// A small waveform: value j of the slice at x = t of the rect's width, t = (first_index + j)/(total − 1) (every
// point at t = 0 when total ≤ 1), and y = centre_y − 0.49 · height · v, v clamped to ±1 (non-finite: 0).
void mini_wave_points(std::vector<toolkit::Vec2>& out, std::span<const float> values, size_t first_index, size_t total,
                      const toolkit::Rect& rect, float centre_y);

}  // namespace veltrane::studio_kit
