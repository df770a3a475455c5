#pragma once
// The parts the stage headers' power switches are built from: the lamp, the hex nut, the toggle lever and the
// rocker. They only paint; the header owns the interaction and passes the states in.

#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane::toolkit {
class Painter;
}

namespace veltrane::studio_kit {

// A round lamp in its dark socket: glowing when on, a tinted dark lens when off, a specular dot always.
void paint_lamp(const toolkit::Painter& painter, toolkit::Vec2 centre, float radius, toolkit::Color32 colour, bool on);

// A lit hexagonal nut with six shaded facets, corners at 30° + k·60°.
void paint_hex_nut(const toolkit::Painter& painter, toolkit::Vec2 centre, float radius);

// A bat lever on its nut, up when on and down when off, shortened while pressed.
void paint_toggle_lever(const toolkit::Painter& painter, toolkit::Vec2 pivot, bool on, bool pressed);

// A red rocker in its frame with the power marks, lit red when on.
void paint_rocker(const toolkit::Painter& painter, const toolkit::Rect& rect, bool on, bool pressed);

}  // namespace veltrane::studio_kit
