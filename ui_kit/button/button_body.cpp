/*
 * Turns a button's style, tint and interaction state into its body, focus ring, dot colour and
 * content offset. colour_in_content splits the styles into two groups, and the ring colour here,
 * like the dot and disabled text colours in the button, follows from that split. The functions
 * work from their arguments alone, so they can be called in whatever order the layers should be
 * painted.
 */
#include "ui_kit/button/button_body.h"

#include "toolkit/ui/rect_ops.h"
#include "ui_kit/painters/control_surface.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {

bool colour_in_content(ControlStyle style) {
    return style == ControlStyle::Secondary || style == ControlStyle::Ghost || style == ControlStyle::DangerSoft;
}

toolkit::Color32 dot_colour(ButtonDot dot, const KitTheme& theme) {
    switch (dot) {
        case ButtonDot::DotAccent: return theme.accent;
        case ButtonDot::DotSuccess: return theme.success;
        case ButtonDot::DotWarning: return theme.warning;
        case ButtonDot::DotDanger: return theme.danger;
        // Covers DotMuted, None and values outside the enumerators.
        default: return theme.text_muted;
    }
}

toolkit::Color32 body_fill(const ControlColours& colours, const KitTheme& theme, bool pressed, float hover) {
    // The hover value is ignored here, so a press during a fade shows its full colour at once.
    if (pressed) return shade_colour(colours.hover_fill, theme.dark, 0.08f);
    return lerp_colour(colours.fill, colours.hover_fill, hover);
}

void paint_button_body(const toolkit::Painter& painter, const ButtonBody& body, const ControlColours& colours,
                       const KitTheme& theme) {
    ControlSurfaceState state;
    state.selected = body.selected ? 1 : 0;
    state.kind = static_cast<uint8_t>(body.style);
    state.sunken = body.tint ? 1u : 0u;
    state.sunken_colour = body.tint.value_or(toolkit::Color32{});
    paint_control_surface(painter, body.rect, body.corner_radius, body_fill(colours, theme, body.pressed, body.hover),
                          colours.show_border ? std::optional(colours.border) : std::nullopt, state, body.pressed);
}

void paint_focus_ring(const toolkit::Painter& painter, const toolkit::Rect& rect, uint8_t corner_radius,
                      ControlStyle style, const KitTheme& theme) {
    const toolkit::Color32 ring = colour_in_content(style) ? theme.accent : theme.text;
    // The inset of 0.75 is half the 1.5 stroke, which is centred on its path. The ring's outer
    // edge therefore meets the rectangle's edge, and a clip to that rectangle does not cut it.
    painter.add(toolkit::RectShape{toolkit::expand_rect(rect, -0.75f), toolkit::CornerRadius::same(corner_radius),
                                   toolkit::Color32::transparent(), toolkit::Stroke{1.5f, ring},
                                   toolkit::StrokeKind::Middle});
}

toolkit::Rect content_box(const toolkit::Rect& rect, bool tinted, bool pressed) {
    if (!tinted) return rect;
    // Shifts without resizing, so horizontal placement is unaffected; a press moves the content by
    // 1.45 in all.
    return toolkit::translate_rect(rect, {0.0f, pressed ? 0.75f : -0.7f});
}

}  // namespace veltrane::ui_kit
