#pragma once
// Painters of the stage plate's hardware look: a raised panel, the needle gain-reduction gauge, the artwork
// window of a plate, and the mapping of two levels to meter fractions. Stateless, from plain values.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/context.h"
#include "toolkit/paint/painter.h"

namespace veltrane {

// Each level as clamp(dB / 48 + 1, 0, 1): −48 dB and below read 0, 0 dB and above 1; not a number reads 0.
std::pair<float, float> level_pair_fractions(float a_db, float b_db);

// A nameplate title in the palette's title family (`family_key`) and ink: the family's nameplate size (compact:
// "digital" 13, others 16.5; else "barlow" 26.5, "script" 24.5, "mono" and "digital" 17.5, others 21) fitted
// into the rect inset by 3 (compact) or 6 points across and 1 point down.
float plate_title_size(std::string_view family_key, bool compact);
void paint_plate_title(toolkit::Context& ctx, const toolkit::Painter& painter, std::string_view family_key,
                       toolkit::Color32 ink, const toolkit::Rect& rect, const std::string& text, bool compact);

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
