#pragma once
// The frame shared by the kit's text fields: a focus halo, the body, the dark theme's bottom highlight and
// the edge, placed into slots reserved before the field's input so that they lie beneath its text.

#include <array>
#include <optional>

#include "toolkit/paint/painter.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// The rectangle of `size` centred at `centre`.
inline toolkit::Rect centred_rect(toolkit::Vec2 centre, toolkit::Vec2 size) {
    return toolkit::Rect::from_min_size(centre - size * 0.5f, size);
}

// The frame's shapes, in drawing order: halo, body, bottom line, edge.
using FieldFrameSlots = std::array<toolkit::ShapeSlot, 4>;
FieldFrameSlots reserve_field_frame_slots(const toolkit::Painter& painter);

struct FieldFrameLook {
    toolkit::Color32 fill;
    toolkit::Color32 edge;
    float edge_width = 1.0f;
    std::optional<toolkit::Color32> halo;  // with its alpha, premultiplied
    bool bottom_line = false;
};

// A field's fill: in an enabled region a mix of background and surface in dark themes, `raised` in light
// ones; `surface` in a disabled region.
toolkit::Color32 field_fill(const KitTheme& theme, bool enabled);
// The edge of a field at rest, between its fill and `border`.
toolkit::Color32 resting_field_edge(const KitTheme& theme, toolkit::Color32 fill);
// The colour's red, green and blue at `alpha`, premultiplied.
toolkit::Color32 halo_colour(toolkit::Color32 colour, float alpha);

// Fills the slots: a 3-point halo outside the rect grown by 1.5 (radius r + 2), the body, a white line
// at alpha 12 one half point above the bottom from r to r, and the edge inside the rect.
void place_field_frame(const toolkit::Painter& painter, const FieldFrameSlots& slots, const toolkit::Rect& rect,
                       uint8_t radius, const FieldFrameLook& look);

}  // namespace veltrane::ui_kit
