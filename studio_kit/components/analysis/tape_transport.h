#pragma once
// The tape transport of the overview plate: a supply reel on the left and a take-up reel on the right whose
// tape packs shrink and grow with the play position and which turn as time passes, two guide rollers, the
// tape run along the bottom and a head housing with a two-row level meter. Stateless: the packs and the
// rotation follow from the times passed in each frame.

#include <array>

#include "toolkit/color.h"
#include "toolkit/context.h"
#include "toolkit/paint/painter.h"

namespace veltrane::studio_kit {

struct TapeTransportState {
    bool has_total = false;  // whether the total length is known
    double total = 0.0;      // seconds
    double elapsed = 0.0;    // seconds
};

struct TapeReel {
    float pack = 0.0f;   // the tape pack's radius as a fraction of the reel's: 0.36 bare hub to 0.92 full
    float angle = 0.0f;  // the reel's rotation in radians, in [0, 2π)
};

// One reel at the elapsed time. The tape runs at 1/0.7 reel radii a second and keeps its area, so the packs
// follow √(0.1296 + 0.7168·g) for the reel's fill g. A negative or NaN elapsed time counts as 0 and a time past
// a known total as the total; without a (positive, finite) total both reels are half full.
TapeReel tape_reel_state(double elapsed, bool has_total, double total, bool supply);

// The transport fitted into the rect (its unit is min(width / 2.18, height / 1.43); below 22, or for a rect that
// is not finite, nothing is drawn).
// `levels` are the head meter's upper and lower rows, 0 … 1.
void paint_tape_reels(toolkit::Context& ctx, const toolkit::Painter& painter, const TapeTransportState& state,
                      const toolkit::Rect& rect, toolkit::Color32 accent, std::array<float, 2> levels);

}  // namespace veltrane::studio_kit
