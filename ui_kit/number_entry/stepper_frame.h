#pragma once
// The one field a value editor is drawn as: a frame around a decrease button, the value and an increase
// button, with the buttons' hover fills, the separators, the minus and plus icons and a focus edge and
// halo that fade toward the accent.

#include <array>
#include <cstdint>

#include "toolkit/paint/layers.h"
#include "toolkit/paint/painter.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

// The places the frame's shapes go, reserved before the editor's text is drawn so the frame lies beneath
// it: halo, body, decrease hover, increase hover, two separators and the edge, in that order.
using StepperFrameSlot = std::array<toolkit::ShapeSlot, 7>;
StepperFrameSlot reserve_stepper_frame_slot(const toolkit::Painter& painter);

struct StepperFrameParts {
    toolkit::Rect frame;
    uint8_t corner_radius = 0;
    toolkit::Rect decrease;
    toolkit::Rect increase;
    bool decrease_enabled = false;
    bool increase_enabled = false;
};

// How far the frame has faded toward focus, and the facts that decide its colours.
struct StepperFocus {
    float amount = 0.0f;  // 0 … 1
    bool focused = false;
    bool region_enabled = true;
};

// The frame's shapes and icons at a given focus amount.
void paint_stepper_shapes(const toolkit::Painter& painter, const StepperFrameParts& parts, const KitTheme& theme,
                          const StepperFrameSlot& slot, const StepperFocus& focus, const toolkit::Response& decrease,
                          const toolkit::Response& increase);

// Paints the frame into the reserved slot and the icons over the buttons. The region's id keys the focus
// fade; a disabled region is filled with `surface` and never shows a halo.
void paint_stepper_frame(toolkit::Ui& ui, const StepperFrameParts& parts, const KitTheme& theme,
                         const StepperFrameSlot& slot, const toolkit::Response& decrease,
                         const toolkit::Response& increase, const toolkit::Response& editor);

}  // namespace veltrane::ui_kit
