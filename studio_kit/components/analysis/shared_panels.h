#pragma once
// The hardware pieces most of the studio's painters share: the multi-stop gradient rect, the recessed panel
// with its rack material and bevel, and the dark-rimmed bezel of knob faces and switches. Stateless: each call
// paints into the given painter (already clipped to what is visible) and keeps nothing.

#include <span>

#include "toolkit/context.h"
#include "toolkit/paint/painter.h"
#include "ui_kit/fonts/heading_font.h"

namespace veltrane::studio_kit {

using ui_kit::heading_font;

struct GradientStop {
    float position = 0.0f;  // 0 at the rect's top (or left), 1 at its bottom (or right); not clamped
    toolkit::Color32 colour;
};

// One mesh on the white texel: two vertices per stop across the rect, two triangles between neighbouring stops.
// Stops are used in the order given; a single stop adds its two vertices and no triangle.
toolkit::Mesh gradient_rect_mesh(const toolkit::Rect& rect, bool horizontal, std::span<const GradientStop> stops);
void paint_gradient_rect(const toolkit::Painter& painter, const toolkit::Rect& rect, bool horizontal,
                         std::span<const GradientStop> stops);

// A recessed panel in `base`: the fill, the rack material of `texture_class` (0 … 6), a darkening 4-stop
// gradient and five one-point bevel lines. Nothing for a rect that is not finite or is empty.
void paint_inset_panel(toolkit::Context& ctx, const toolkit::Painter& painter, const toolkit::Rect& rect,
                       toolkit::Color32 base, uint8_t texture_class);

// A hardware face in `colour` with a dark rim one point outside the rect; raised faces get three soft shadow
// rings and a highlight toward the top, sunk faces a dark gradient.
void paint_hardware_bezel(const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::Color32 colour,
                          bool raised);

// Whether all four coordinates are finite and the rect has a positive width and height.
bool drawable_rect(const toolkit::Rect& rect);
// The rect grown by `amount` on every side (shrunk for a negative amount).
toolkit::Rect grown(const toolkit::Rect& rect, float amount);

}  // namespace veltrane::studio_kit
