/*
 * Paints a knob cap from back to front: shadows, a dark base, a shaded image, then vector shapes
 * for the pointer. A caller turns a value into a unit vector with knob_direction and passes it to
 * paint_knob_cap, which fetches the style's cached print and scales the layers to the radius. The
 * image holds no pointer, so turning a knob changes just the shapes on top and the light stays
 * put.
 */
#include "studio_kit/components/instrument/knob_cap.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "base/numbers.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/instrument/knob_cap_texture.h"

namespace veltrane::studio_kit {

using toolkit::Color32;
using toolkit::Vec2;

namespace {


struct ShadowDisc {
    float dy;
    float k;
    uint8_t alpha;
};
constexpr ShadowDisc kShadows[] = {{0.24f, 1.18f, 25}, {0.2f, 1.11f, 36}, {0.15f, 1.045f, 70}, {0.1f, 1.0f, 165}};

// Points of the pointer are written centre + a·d + b·n, d the direction scaled by the radius and n it turned a
// quarter to the left.
struct PointerFrame {
    Vec2 c;
    Vec2 d;
    Vec2 n;
    Vec2 at(float a, float b = 0.0f) const { return c + d * a + n * b; }
};

void line(const toolkit::Painter& p, Vec2 a, Vec2 b, float width, Color32 colour) { p.line_segment(a, b, {width, colour}); }

void paint_pointer(const toolkit::Painter& p, const PointerFrame& f, float radius, uint8_t style, Color32 colour) {
    switch (style) {
        case 0: case 1: case 3: case 4: case 5: case 7: case 8: {
            const Color32 ink = (style == 0 || style == 1 || style == 8) ? rgb(0xFFF5DB) : rgb(0x181616);
            // Proportional between radius 13.1 and 27.7 or so; smaller caps keep a 1.7 line,
            // larger ones stop at 3.6.
            const float width = clampf(0.13f * radius, 1.7f, 3.6f);
            // Style 7's face ends at 0.62 of the radius, so its pointer is split there: dark ink
            // on the pale face, then a light tip on the near-black skirt.
            if (style == 7) {
                line(p, f.at(0.12f), f.at(0.58f), width, ink);
                line(p, f.at(0.65f), f.at(1.0f), 1.8f, rgb(0xFFF8DE));
            } else {
                line(p, f.at(0.28f), f.at(0.87f), width, ink);
            }
            return;
        }
        case 2:
            p.add(toolkit::PathShape{{f.at(0.48f, -0.16f), f.at(1.12f), f.at(0.48f, 0.16f)}, true, rgb(0xFBEDCF),
                                     {0.85f, rgb(0x211C14), {}}});
            line(p, f.at(0.1f), f.at(0.85f), 1.8f, rgb(0x382E22));
            return;
        case 6:
            p.circle_filled(f.at(0.61f), 0.119f * radius, rgb(0x14171A));
            p.circle_filled(f.at(0.61f), 0.08f * radius, colour);
            return;
        case 10:
            p.add(toolkit::PathShape{{f.at(1.08f, 0.095f), f.at(1.08f, -0.095f), f.at(-0.5f, -0.32f), f.at(-1.07f, -0.26f),
                                      f.at(-1.07f, 0.26f), f.at(-0.5f, 0.32f)},
                                     true, rgb(0x171719), {1.0f, rgb(0x070606), {}}});
            line(p, f.at(0.98f, 0.07f), f.at(-0.58f, 0.27f), 1.4f, rgb(0x545358));
            line(p, f.at(0.13f), f.at(1.02f), 2.5f, rgb(0xFFEDD2));
            return;
        case 11: case 12: case 14: {
            const Color32 ink = style == 14 ? rgb(0x28262A) : rgb(0xFFF3E0);
            line(p, f.at(0.44f), f.at(0.97f), std::fmax(0.15f * radius, 1.6f), ink);
            p.circle_filled(f.at(0.25f), 0.087f * radius, ink);
            return;
        }
        case 13: case 15:
            line(p, f.at(-0.14f), f.at(0.66f), 1.8f, rgb(0x2B130D));
            p.circle_filled(f.at(0.8f), 0.11f * radius, rgb(0x2B130D));
            return;
        default:  // style 9 has no pointer
            return;
    }
}

}  // namespace

// The value isn't clamped: 0 to 1 sweeps 270 degrees, and a value outside that range turns past
// the end stops.
float knob_angle(float value) { return (1.5f * value - 1.25f) * std::numbers::pi_v<float>; }

Vec2 knob_direction(float value) {
    const float a = knob_angle(value);
    return {std::cos(a), std::sin(a)};
}

void paint_knob_cap(toolkit::Context& ctx, const toolkit::Painter& painter, Vec2 centre, float radius, uint8_t style,
                    Vec2 direction, Color32 colour) {
    ui_kit::TexturePrint& print = knob_cap_print(ctx, style);
    for (const ShadowDisc& s : kShadows) {
        painter.circle_filled(centre + Vec2{0.055f * radius, s.dy * radius}, s.k * radius, Color32{0, 0, 0, s.alpha});
    }
    painter.circle_filled(centre + Vec2{0.0f, 0.09f * radius}, 0.99f * radius, rgb(0x121111));
    // Texels per point across the diameter: radius 34 gives 136 / 68 = 2. The radius must be above
    // zero, since it divides here.
    const double ratio = static_cast<double>(kCapTextureSide) / (2.0 * static_cast<double>(radius));
    painter.image(ui_kit::pick_texture_level(print, ctx, ratio), {centre - Vec2{radius, radius}, centre + Vec2{radius, radius}},
                  {{0.0f, 0.0f}, {1.0f, 1.0f}}, Color32::from_rgb(255, 255, 255));
    if (direction.x == 0.0f && direction.y == 0.0f) return;
    const Vec2 d = direction * radius;
    // With y pointing down, an upward d = (0, -r) gives n = (r, 0), so positive b lies to the
    // right of a pointer that points up.
    paint_pointer(painter, {centre, d, {-d.y, d.x}}, radius, style, colour);
}

}  // namespace veltrane::studio_kit
