#pragma once
// The body of the kit's clickable controls (text button, icon button, select field): a rounded fill, a
// hairline outline and a faint vertical sheen that lights the top edge and shades the bottom one, weaker
// while pressed or open. A control may ask for the sunken look instead.

#include <cstdint>
#include <optional>

#include "toolkit/paint/painter.h"

namespace veltrane::ui_kit {

struct ControlSurfaceState {
    uint8_t selected = 0;   // the sunken track's mark mode
    uint8_t kind = 0;       // the control style (the select passes its variant + 1); kinds 2 and 3 get no sheen
    uint32_t sunken = 0;    // bit 0: the sunken look
    toolkit::Color32 sunken_colour;  // the sunken track's mark colour
};

// The sheen mesh under construction: rows of four vertices across the inset body.
struct SheenMesh {
    toolkit::Mesh mesh;
    float left = 0.0f;
    float right = 0.0f;
};

// Appends one row at y: the inner two vertices (at 0.22 and 0.78 of the width) in the colour, the outer
// two in the colour at 18 %, joined to the previous row.
void push_sheen_row(SheenMesh& sheen, float y, toolkit::Color32 colour);

// Nothing for an empty or non-finite rect. With the sunken bit, the sunken track (fill as its base).
// Otherwise the fill (not when transparent) and the 1-point inside outline at corner radius
// min(corner_radius, 3), and, for a body at least 10 × 10 with a visible fill, the sheen.
void paint_control_surface(const toolkit::Painter& painter, const toolkit::Rect& rect, uint8_t corner_radius,
                           toolkit::Color32 fill, std::optional<toolkit::Color32> stroke,
                           const ControlSurfaceState& state, bool pressed);

}  // namespace veltrane::ui_kit
