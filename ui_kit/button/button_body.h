#pragma once
// The parts the kit button and the icon button paint alike: the body with its hover and pressed fill, the
// status dot colours and the focus ring. Keeps no state.
#include <cstdint>
#include <optional>

#include "toolkit/paint/painter.h"
#include "ui_kit/button/button_layout.h"
#include "ui_kit/controls/control_colours.h"

namespace veltrane::ui_kit {

// Secondary, Ghost and DangerSoft carry their colour in the content; Primary and Danger in the fill.
bool colour_in_content(ControlStyle style);

// The theme colour of a status dot (`DotMuted` for none).
toolkit::Color32 dot_colour(ButtonDot dot, const KitTheme& theme);

struct ButtonBody {
    toolkit::Rect rect;
    uint8_t corner_radius = 0;
    ControlStyle style = ControlStyle::Secondary;
    bool selected = false;
    std::optional<toolkit::Color32> tint;  // the sunken look
    bool pressed = false;
    float hover = 0.0f;  // the hover transition's value, 0 … 1
};

// Pressed: the hover fill shaded 8 % toward black in dark themes and toward white in light ones;
// otherwise fill and hover fill mixed by the hover value.
toolkit::Color32 body_fill(const ControlColours& colours, const KitTheme& theme, bool pressed, float hover);

// The control surface in the body fill, with the colours' border when they show one.
void paint_button_body(const toolkit::Painter& painter, const ButtonBody& body, const ControlColours& colours,
                       const KitTheme& theme);

// A 1.5-point ring inside the rect, in `text` for Primary and Danger and `accent` for the others.
void paint_focus_ring(const toolkit::Painter& painter, const toolkit::Rect& rect, uint8_t corner_radius,
                      ControlStyle style, const KitTheme& theme);

// The content box: moved down 0.75 while pressed and up 0.7 otherwise for the sunken (tinted) look.
toolkit::Rect content_box(const toolkit::Rect& rect, bool tinted, bool pressed);

}  // namespace veltrane::ui_kit
