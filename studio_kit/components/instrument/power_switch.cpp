/*
 * Draws a power switch as flat layers around the middle of its rectangle. paint_power_switch
 * resolves size, layout and lamp colour once into a SwitchFrame, then hands it to one painter
 * chosen by the skin's model number. The painters place their parts at fixed point offsets from
 * the centre, in a tall or a compact arrangement, and share the lamp, bezel, rocker, nut and lever
 * routines declared elsewhere. No state is kept: on and pressed arrive with each call and choose
 * offsets and colours.
 */
#include "studio_kit/components/instrument/power_switch.h"

#include <algorithm>

#include "base/check.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/instrument/knob_cap.h"
#include "studio_kit/components/instrument/switch_parts.h"
#include "ui_kit/icons/paint_icon.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::Painter;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

Rect centred(Vec2 c, float half_w, float half_h) { return {{c.x - half_w, c.y - half_h}, {c.x + half_w, c.y + half_h}}; }
Rect grow(const Rect& r, float by) { return {{r.min.x - by, r.min.y - by}, {r.max.x + by, r.max.y + by}}; }

void switch_gradient(const Painter& painter, const Rect& r, Color32 top, Color32 bottom) {
    const GradientStop stops[] = {{0.0f, top}, {1.0f, bottom}};
    paint_gradient_rect(painter, r, false, stops);
}

// What the model painters share for one call. It holds references to the caller's context and
// painter, so it must not outlive paint_power_switch. lamp already accounts for an inactive
// switch, while on decides separately whether the lamp is lit.
struct SwitchFrame {
    toolkit::Context& ctx;
    const Painter& painter;
    Vec2 c;
    float width;
    bool tall;
    float knob;  // the tall layout's knob radius
    Color32 lamp;
    bool on;
    bool pressed;
};

void paint_rotary_model(const SwitchFrame& f, uint8_t model) {
    // In the tall layout the knob's centre is 10 below c and the lamp 1.85 knob radii above that
    // centre. The base disc ends at 1.21 radii, so the gap grows with the knob: at radius 12 the
    // lamp's centre is 7.7 points clear of it.
    const Vec2 lamp_at = f.tall ? Vec2{f.c.x, f.c.y + 10 - 1.85f * f.knob} : Vec2{f.c.x + 13, f.c.y};
    if (model == 4) {
        paint_hardware_bezel(f.painter, centred(lamp_at, f.tall ? 7.0f : 3.0f, 2.5f), f.lamp, f.on);
    } else {
        // The lamp is painted before the knob because its glow reaches 3.6 lamp radii; the knob
        // then covers the part that falls on it.
        paint_lamp(f.painter, lamp_at, f.tall ? 4.8f : 3.2f, f.lamp, f.on);
    }
    const Vec2 knob_at = f.tall ? Vec2{f.c.x, f.c.y + 10} : Vec2{f.c.x - 8, f.c.y};
    const float r = f.tall ? f.knob : 10.7f;
    // Models 1, 2 and 4 take caps 3, 7 and 7, and models 0 and 3 take cap 9.
    // paint_rotary_switch_knob sizes the cap by these same numbers, so a new cap style needs a
    // look there as well.
    const uint8_t cap = model == 1 ? 3 : (model == 2 || model == 4) ? 7 : 9;
    paint_rotary_switch_knob(f.ctx, f.painter, knob_at, r, f.pressed, cap);
    // The wide dim stroke goes down first as the glow, and the narrow bright ring is drawn over
    // its middle. When off, just a grey ring remains.
    if (model == 3) {
        if (f.on) f.painter.circle_stroke(knob_at, 1.12f * r, Stroke{0.42f * r, linear_scale_colour(f.lamp, 0.2f)});
        f.painter.circle_stroke(knob_at, 1.12f * r, Stroke{0.11f * r, f.on ? f.lamp : rgb(0x52575b)});
    }
}

void paint_rocker_model(const SwitchFrame& f) {
    if (f.tall) {
        paint_rocker(f.painter, centred({f.c.x, f.c.y + 8}, 10.5f, 17.5f), f.on, f.pressed);
        paint_lamp(f.painter, {f.c.x, f.c.y - 23}, 5.0f, f.lamp, f.on);
    } else {
        paint_rocker(f.painter, centred({f.c.x - 7, f.c.y}, 8.5f, 13.0f), f.on, f.pressed);
        paint_lamp(f.painter, {f.c.x + 12, f.c.y}, 3.0f, f.lamp, f.on);
    }
}

void paint_power_button_model(const SwitchFrame& f) {
    const float k = f.tall ? 12.5f : 9.5f;
    // Half the button's width. A 36 point switch gives 28 / 2 = 14; switches narrower than 29 or
    // wider than 41 points hit the limits of 10.5 and 16.5.
    const float h = std::clamp(f.width - 8.0f, 21.0f, 33.0f) / 2.0f;
    const float top = f.c.y - k + (f.pressed ? 1.2f : -0.6f);
    const Rect button{{f.c.x - h, top}, {f.c.x + h, top + 2 * k}};
    f.painter.rect_filled(grow(button, 2.3f), toolkit::CornerRadius::same(1), rgb(0x171318));
    if (f.on) {
        // The glow reaches 1.7 points past the dark frame and is laid over it, so it must come
        // after the frame and before the button face.
        f.painter.rect_filled(grow(button, 4.0f), toolkit::CornerRadius::same(2), linear_scale_colour(f.lamp, 0.11f));
        switch_gradient(f.painter, button, mix_toward(f.lamp, kOpaqueWhite, 0.63f), f.lamp);
    } else {
        switch_gradient(f.painter, button, rgb(0x59505b), rgb(0x322931));
    }
    // Taken from the shifted top, so the icon moves the same 1.8 points as the button when
    // pressed.
    const Vec2 m{f.c.x, top + k};
    ui_kit::paint_icon(ui_kit::IconId::Power, f.painter, centred(m, 7.5f, 7.5f), f.on ? rgb(0x391923) : rgb(0xfde7cf));
    // The compact layout has no separate lamp; there the lit button face alone shows the state.
    if (f.tall) paint_lamp(f.painter, {f.c.x, f.c.y - 25}, 3.4f, f.lamp, f.on);
}

void paint_slide_model(const SwitchFrame& f) {
    const Vec2 slot_at = f.tall ? Vec2{f.c.x, f.c.y + 6} : Vec2{f.c.x - 6, f.c.y};
    const Rect slot = centred(slot_at, 8.0f, 13.5f);
    f.painter.rect_filled(grow(slot, 2.0f), toolkit::CornerRadius::same(1), rgb(0x121418));
    switch_gradient(f.painter, slot, rgb(0x2b2828), rgb(0x0b0c0b));
    // The thumb sits down when on and pressed agree (pressing an on switch pulls it down).
    const Vec2 thumb_at{slot_at.x, slot_at.y + (f.on == f.pressed ? 6.0f : -6.0f)};
    // A travel of 6 plus a half height of 7 reaches 13 points from the slot's middle, just inside
    // its 13.5. Changing either number needs a check against the slot.
    const Rect thumb = centred(thumb_at, 7.5f, 7.0f);
    switch_gradient(f.painter, thumb, rgb(0xfff3dd), rgb(0xa39881));
    for (float dy : {-2.0f, 0.0f, 2.0f})
        f.painter.line_segment({thumb.min.x + 2, thumb_at.y + dy}, {thumb.max.x - 2, thumb_at.y + dy},
                               Stroke{1.0f, rgb(0x7c7064)});
    paint_lamp(f.painter, f.tall ? Vec2{f.c.x, f.c.y - 22} : Vec2{f.c.x + 11, f.c.y}, 3.6f, f.lamp, f.on);
}

void paint_push_model(const SwitchFrame& f, uint8_t model) {
    const float width = model == 8 ? 24.0f : 32.0f;
    const float half_h = model == 8 ? 12.0f : 17.5f;
    const Rect outer = centred(f.c, width / 2, half_h);
    f.painter.rect_filled(grow(outer, 2.0f), toolkit::CornerRadius::same(1), rgb(0x111213));
    // An on switch stays down after release, so on and pressed look alike here and the bezel strip
    // tells them apart.
    const bool up = !f.on && !f.pressed;
    const float shift = up ? -1.0f : 1.0f;
    const Rect button{{outer.min.x, outer.min.y + shift}, {outer.max.x, outer.max.y + shift}};
    switch_gradient(f.painter, button, up ? rgb(0x555a63) : rgb(0x34373d), rgb(0x1c1d20));
    if (model == 10) {
        for (int k = 0; k <= 4; ++k)
            f.painter.line_segment({f.c.x - 11, f.c.y + 3.0f * k}, {f.c.x + 11, f.c.y + 3.0f * k},
                                   Stroke{1.0f, Color32::from_premultiplied(0, 0, 0, 150)});
    } else {
        ui_kit::paint_icon(ui_kit::IconId::Power, f.painter, centred({f.c.x, f.c.y + 2}, 6.5f, 6.5f), rgb(0xe1e4e4));
    }
    // Measured from the button, not from f.c, so the strip rides along with the 2 point press.
    const Rect strip{{f.c.x - 0.3f * width, button.min.y + 3}, {f.c.x + 0.3f * width, button.min.y + 5}};
    paint_hardware_bezel(f.painter, strip, f.lamp, f.on);
}

void paint_lever_model(const SwitchFrame& f) {
    paint_toggle_lever(f.painter, f.tall ? Vec2{f.c.x, f.c.y + 9} : Vec2{f.c.x - 7, f.c.y}, f.on, f.pressed);
    paint_lamp(f.painter, f.tall ? Vec2{f.c.x, f.c.y - 19} : Vec2{f.c.x + 13, f.c.y}, 4.0f, f.lamp, f.on);
}

}  // namespace

Color32 greyed_lamp_colour(Color32 accent) { return mix_toward(accent, rgb(0x453d36), 0.36f); }

void paint_rotary_switch_knob(toolkit::Context& ctx, const Painter& painter, Vec2 centre, float radius, bool pressed,
                              uint8_t cap_style) {
    const float r = radius;
    painter.circle_filled(centre + Vec2{1, 3}, 1.27f * r, Color32::from_premultiplied(0, 0, 0, 80));
    painter.circle_filled(centre, 1.21f * r, rgb(0x292827));
    painter.circle_stroke(centre, 1.16f * r, Stroke{1.4f, rgb(0x918e89)});
    paint_hex_nut(painter, centre, r);
    painter.circle_filled(centre, 0.63f * r, rgb(0x52565a));
    const GradientStop grip[] = {{0.0f, rgb(0x434042)}, {0.19f, rgb(0xd7d7d7)}, {0.41f, rgb(0x525458)},
                                 {0.88f, rgb(0xf8f4f0)}, {1.0f, rgb(0x121212)}};
    paint_gradient_rect(painter, centred(centre, 0.615f * r, 0.365f * r), true, grip);
    // Each cap style has its own share of the knob radius, and style 9 takes the last branch with
    // 0.69.
    const float cap_radius = cap_style == 3 ? 0.79f * r : cap_style == 7 ? 0.88f * r : 0.69f * r;
    // Pressing lowers the cap from 0.2 r above the centre to 1 point above it: at radius 18 that
    // is 3.6 down to 1. The movement shrinks with the knob and would vanish at radius 5.
    const Vec2 cap_at{centre.x, centre.y - (pressed ? 1.0f : 0.2f * r)};
    paint_knob_cap(ctx, painter, cap_at, cap_radius, cap_style, {0, 0}, kOpaqueWhite);
}

void paint_power_switch(toolkit::Context& ctx, const Painter& painter, const Rect& rect, const HardwareSkin& skin,
                        bool on, bool active, bool pressed) {
    // Needed because the switch below sends everything it doesn't name to the rotary painter,
    // which is meant for models 0 to 4.
    VELTRANE_CHECK_MSG(skin.switch_model < kSwitchModelCount, "switch model past the eleven models");
    const float width = rect.width();
    const SwitchFrame f{ctx,
                        painter,
                        {(rect.min.x + rect.max.x) / 2, (rect.min.y + rect.max.y) / 2},
                        width,
                        rect.height() >= kTallSwitchHeight,
                        std::clamp(0.3f * width, 12.0f, 18.0f),
                        active ? skin.accent : greyed_lamp_colour(skin.accent),
                        on,
                        pressed};
    switch (skin.switch_model) {
        case 5: paint_rocker_model(f); break;
        case 6: paint_power_button_model(f); break;
        case 7: paint_slide_model(f); break;
        case 8:
        case 10: paint_push_model(f, skin.switch_model); break;
        case 9: paint_lever_model(f); break;
        default: paint_rotary_model(f, skin.switch_model); break;
    }
}

}  // namespace veltrane::studio_kit
