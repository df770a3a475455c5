#pragma once
// The response face of a dial: a parameter's response record drawn as a small luminous graph, a fan of
// faint curves for the range the parameter reaches, the current curve glowing over a fading curtain, and
// a dot where it matters. Draws with the dial's painter and keeps no state.

#include <array>
#include <span>

#include "app/views/common/controls/parameter_response.h"
#include "app/views/common/controls/value_strip_painting.h"
#include "toolkit/paint/painter.h"

namespace veltrane {

// The twelve colours of a dial; colour 4 (the text colour) is the light end active faces are tinted toward.
using DialPalette = std::array<toolkit::Color32, 12>;

// Where a face sits in the knob rectangle: W = clamp(min(width − 14, 1.46·height), 22, 130) wide and
// max(min(height − 13, 0.68·W), 14) high, centred across and 3 px above the knob's centre. Face coordinates
// (u, v), both 0..1 from the top left, map linearly onto it.
struct ResponseFaceFrame {
    toolkit::Rect rect;

    static ResponseFaceFrame in_knob(const toolkit::Rect& knob_rect);
    toolkit::Vec2 at(float u, float v) const;
};

// Draws the record for the knob state; the accent is tinted toward palette colour 4 by 0.35 while active.
// Width, balance and stereo link read the knob's position.
void paint_response_face(const ParameterResponse& response, const toolkit::Painter& painter, const KnobState& knob,
                         const DialPalette& palette, toolkit::Color32 accent);

// The glowing curve through face points (u, v): a curtain strip from each point down 0.48 (to the face's
// bottom at most) fading out toward the ends (none at the very ends, full strength 1/9 of the way in),
// then the curve at width 5 in c × 0.09 and at 1.65 in c. Points that are not finite leave a gap.
void response_ribbon(const toolkit::Painter& painter, const ResponseFaceFrame& frame,
                     std::span<const toolkit::Vec2> points, toolkit::Color32 colour);

// The marker dot at face point (u, v): radius 5 in c × 0.22 under radius 2.65 in c.
void response_marker(const toolkit::Painter& painter, const ResponseFaceFrame& frame, toolkit::Vec2 point,
                     toolkit::Color32 colour);

// The largest |x| over both slices; values that are not numbers are ignored (0 when none is left).
float largest_magnitude(std::span<const float> first, std::span<const float> second = {});

}  // namespace veltrane
