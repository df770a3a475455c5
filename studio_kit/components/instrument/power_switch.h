#pragma once
// A stage header's hardware power switch in the look of the stage's skin: one of eleven models (rotary
// selectors, a lit ring, a lit slot, a rocker, push buttons, a slide switch, a toggle lever), each with its
// lamp. Compact below 60 points of height, tall from there. It only paints; the header passes the states in.

#include "studio_kit/components/instrument/hardware_skin.h"
#include "toolkit/context.h"
#include "toolkit/paint/painter.h"

namespace veltrane::studio_kit {

inline constexpr uint8_t kSwitchModelCount = 11;
inline constexpr float kTallSwitchHeight = 60.0f;

// The lamp colour of an inactive switch: the accent greyed toward #453D36.
toolkit::Color32 greyed_lamp_colour(toolkit::Color32 accent);

// A rotary selector on its hex nut with the grip bar and a cap of `cap_style` without a pointer.
void paint_rotary_switch_knob(toolkit::Context& ctx, const toolkit::Painter& painter, toolkit::Vec2 centre, float radius,
                              bool pressed, uint8_t cap_style);

// A model past the eleven fails a check.
void paint_power_switch(toolkit::Context& ctx, const toolkit::Painter& painter, const toolkit::Rect& rect,
                        const HardwareSkin& skin, bool on, bool active, bool pressed);

}  // namespace veltrane::studio_kit
