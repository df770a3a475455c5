/*
 * Paints the frame of a text field in two steps around the field's own drawing. Slots are reserved
 * first to fix the layers, and they are filled once the rectangle and the look are known. The
 * array's index decides the layer, so the same array must reach both steps unchanged. The colour
 * helpers only compute values for the look.
 */
#include "ui_kit/components/field_frame.h"

#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {

using toolkit::Color32;
using toolkit::CornerRadius;
using toolkit::Vec2;

FieldFrameSlots reserve_field_frame_slots(const toolkit::Painter& painter) {
    FieldFrameSlots slots;
    for (toolkit::ShapeSlot& slot : slots) slot = painter.reserve_slot();
    return slots;
}

Color32 field_fill(const KitTheme& theme, bool enabled) {
    if (!enabled) return theme.surface;
    return theme.dark ? mix_colours(theme.background, theme.surface, 0.34f) : theme.raised;
}

Color32 resting_field_edge(const KitTheme& theme, Color32 fill) {
    return mix_colours(fill, theme.border, theme.dark ? 0.45f : 0.55f);
}

Color32 halo_colour(Color32 colour, float alpha) {
    return colour_from_mixed(colour.r, colour.g, colour.b, mixed_channel(alpha));
}

void place_field_frame(const toolkit::Painter& painter, const FieldFrameSlots& slots, const toolkit::Rect& rect,
                       uint8_t radius, const FieldFrameLook& look) {
    if (look.halo) {
        // For a rect from x = 10 to 110 the grown one spans 8.5 to 111.5, and the 3-point stroke
        // outside it reaches 5.5 and 114.5.
        const toolkit::Rect grown{rect.min - Vec2{1.5f, 1.5f}, rect.max + Vec2{1.5f, 1.5f}};
        painter.set_slot(slots[0], toolkit::RectShape{grown, CornerRadius::same(static_cast<uint8_t>(radius + 2)), {},
                                                      {3.0f, *look.halo}, toolkit::StrokeKind::Outside});
    }
    painter.set_slot(slots[1], toolkit::RectShape{rect, CornerRadius::same(radius), look.fill, {}});
    if (look.bottom_line) {
        // Half a point up centres the 1-point line on the last row inside the rect.
        const float y = rect.max.y - 0.5f;
        painter.set_slot(slots[2], toolkit::SegmentShape{{rect.min.x + radius, y}, {rect.max.x - radius, y},
                                                         {1.0f, Color32::from_premultiplied(12, 12, 12, 12)}});
    }
    painter.set_slot(slots[3], toolkit::RectShape{rect, CornerRadius::same(radius), {}, {look.edge_width, look.edge},
                                                  toolkit::StrokeKind::Inside});
}

}  // namespace veltrane::ui_kit
