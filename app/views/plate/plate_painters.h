#pragma once
// Painters of the stage plate's hardware look: a raised panel, the needle gain-reduction gauge, the artwork
// window of a plate, and the mapping of two levels to meter fractions. Stateless, from plain values.

#include <cstdint>
#include <utility>

#include "toolkit/context.h"
#include "toolkit/paint/painter.h"

namespace veltrane {

// Each level as clamp(dB / 48 + 1, 0, 1): −48 dB and below read 0, 0 dB and above 1; not a number reads 0.
std::pair<float, float> level_pair_fractions(float a_db, float b_db);

// A shadowed, dark-outlined panel with a 1-point edge.
void paint_raised_panel(const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::Color32 colour);

// A needle gauge of gain reduction from 20 dB (left) to 0 dB (right), the face lit or not; the scale numbers
// appear from a face 49 points high. The painter must lay text out.
void paint_gain_reduction_gauge(const toolkit::Painter& painter, const toolkit::Rect& rect, float gain_reduction_db, bool lit);

// Cell `row` (1 … 3) of the plate artwork atlas in the rect, faded out at its edges: centred and square, or
// from the left edge and wider. Nothing for an empty rect or a cell the atlas does not have.
void paint_plate_artwork(toolkit::Context& ctx, const toolkit::Painter& painter, const toolkit::Rect& rect, uint64_t row,
                         bool centred);

}  // namespace veltrane
