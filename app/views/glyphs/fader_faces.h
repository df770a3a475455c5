#pragma once
// The two fader faces of the dials: the vertical fader (a scale, a dark slot and a compact or
// full cap) and the hardware-style Gain fader of the Overview page (scale, reference triangles, slot and a
// shaded cap with grip lines). Both paint only; the knob state says where the value and the reference are.

#include <cstdint>

#include "app/views/common/controls/value_strip_painting.h"
#include "toolkit/paint/painter.h"

namespace veltrane {

struct FaderColours {
    toolkit::Color32 ink;    // scale lines (and the Gain fader's slot frame)
    toolkit::Color32 fader;  // the cap's bezel or index line; the Gain fader's triangles and index
};

// The fader of travel `length` centred in the rect at value v (0 at the bottom): 13 scale lines, the slot
// and a cap of half size 12.5 × 6.5 (compact, with a bezel) or 13.5 × 10.5 (full, with an index line).
void paint_fader_face(const toolkit::Painter& painter, const toolkit::Rect& rect, float length, float value,
                      bool compact, const FaderColours& colours);

struct GainFaderGeometry {
    float cap_width = 27.0f;
    float cap_height = 13.0f;
    float travel = 12.0f;
    int steps = 10;
};

// Blur of the Gain cap's three shadows (points).
inline constexpr float kGainCapShadowBlur = 3.0f;

// The Gain fader in the knob rect. Nothing unless the value and the rect are finite, the travel is at least
// 8, the cap has a size and the rect is not empty.
void paint_gain_fader(const GainFaderGeometry& geometry, const toolkit::Painter& painter, const KnobState& knob,
                      const FaderColours& colours);

}  // namespace veltrane
