#pragma once
// What the start screen's cards and recent rows share: a clickable target described as a button, the
// pointing hand over it, a hover fade lit by the pointer or by keyboard focus, and the focus ring.
#include <cstdint>
#include <string>

#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane::ui_kit {

struct StartTarget {
    toolkit::Response response;
    bool keyboard_focus = false;  // focused with its ring showing
    float hover = 0.0f;           // 0..1, under the target's id
};

// Allocates `size` under `id`, sensing clicks, and describes it as a button named `label`.
StartTarget sense_start_target(toolkit::Ui& region, toolkit::WidgetId id, toolkit::Vec2 size, const std::string& label);

// A 1.5-point ring in `colour` on the rectangle inset by 0.75.
void paint_start_focus_ring(const toolkit::Painter& painter, const toolkit::Rect& rect, uint8_t radius,
                            toolkit::Color32 colour);

}  // namespace veltrane::ui_kit
