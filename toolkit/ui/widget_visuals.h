#pragma once
// The look of an interactive widget for its state: disabled, pressed, hovered, open or resting.

#include "toolkit/style/style.h"
#include "toolkit/ui/response.h"

namespace veltrane::toolkit {

inline const WidgetVisuals& widget_visuals(const Style& style, const Response& response, bool open = false) {
    const WidgetStates& w = style.visuals.widgets;
    if (!response.sense.interactive() || !response.enabled) return w.noninteractive;
    if (response.is_pointer_button_down_on || response.dragged) return w.active;
    if (response.hovered || response.has_focus) return w.hovered;
    if (open) return w.open;
    return w.inactive;
}

// The colour of ordinary text in a region's style.
inline Color32 text_color(const Style& style) {
    return style.visuals.override_text_color.value_or(style.visuals.widgets.noninteractive.fg_stroke.color);
}
// The colour of strong text.
inline Color32 strong_text_color(const Style& style) { return style.visuals.widgets.active.fg_stroke.color; }

}  // namespace veltrane::toolkit
