/*
 * Paints the small hardware parts that the switch models are assembled from, each as a stack of
 * opaque and translucent shapes from back to front. Later shapes hide much of the earlier ones, so
 * the order of the calls makes the picture. Lamp and nut scale with a radius, the rocker follows
 * its rectangle, and the toggle lever has fixed point sizes and sits on a nut of its own. On and
 * pressed only select colours, lengths and offsets.
 */
#include "studio_kit/components/instrument/switch_parts.h"

#include <cmath>
#include <numbers>

#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "toolkit/paint/painter.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::PathShape;
using toolkit::Rect;
using toolkit::Stroke;
using toolkit::Vec2;

// White at a given alpha, premultiplied.
constexpr Color32 white(uint8_t alpha) { return Color32::from_premultiplied(alpha, alpha, alpha, alpha); }

PathShape filled_polygon(std::vector<Vec2> points, Color32 fill, Stroke outline = {}) {
    PathShape path;
    path.points = std::move(points);
    path.closed = true;
    path.fill = fill;
    path.stroke.width = outline.width;
    path.stroke.color = outline.color;
    return path;
}

}  // namespace

void paint_lamp(const toolkit::Painter& painter, Vec2 centre, float radius, Color32 colour, bool on) {
    const float r = radius;
    painter.circle_filled(centre + Vec2{0.0f, 0.75f}, r + 1.6f, white(80));
    painter.circle_filled(centre, r + 1.3f, rgb(0x141112));
    if (on) {
        struct Glow {
            float k;
            float a;
        };
        // Dimmest and widest first, so the light gathers toward the lamp. The first disc reaches
        // 3.6 radii, 18 points for a radius of 5, and tints whatever was painted there before.
        for (const Glow g : {Glow{3.6f, 0.05f}, Glow{2.6f, 0.09f}, Glow{1.77f, 0.27f}, Glow{1.2f, 0.54f}})
            painter.circle_filled(centre, g.k * r, linear_scale_colour(colour, g.a));
        painter.circle_filled(centre, r, colour);
        painter.circle_filled(centre + Vec2{-0.09f * r, -0.14f * r}, 0.56f * r, mix_toward(colour, kOpaqueWhite, 0.78f));
    } else {
        // An unlit lamp keeps 17 % of its colour, so its hue can still be made out.
        painter.circle_filled(centre, r, mix_toward(rgb(0x1b1819), colour, 0.17f));
    }
    painter.circle_filled(centre + Vec2{-0.25f * r, -0.41f * r}, 0.24f * r, white(150));
}

void paint_hex_nut(const toolkit::Painter& painter, Vec2 centre, float radius) {
    std::vector<Vec2> corners(6);
    for (int k = 0; k < 6; ++k) {
        // Corners start at 30 degrees, which puts one straight down (k = 1), one straight up (k =
        // 4) and flat sides at the left and right.
        const double angle = (30.0 + 60.0 * k) * std::numbers::pi / 180.0;
        corners[k] = centre + Vec2{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))} * radius;
    }
    painter.add(filled_polygon(corners, rgb(0x262626), Stroke{1.0f, rgb(0x0d0c0b)}));
    // In corner order: entry k fills the wedge between corners k and k + 1, and entry 5 closes the
    // circle back to corner 0. With y pointing down, the brightest, entry 4, is the upper right
    // one.
    const uint32_t facets[6] = {0x575a61, 0xe2e3e4, 0x777983, 0xdfdcd4, 0xfefbf8, 0x848793};
    for (int k = 0; k < 6; ++k) painter.add(filled_polygon({centre, corners[k], corners[(k + 1) % 6]}, rgb(facets[k])));
    // The flats lie 0.866 radii from the centre, so this disc hides the middle of the wedges and
    // leaves them visible as a faceted band.
    painter.circle_filled(centre, 0.78f * radius, rgb(0x171718));
    painter.circle_stroke(centre, 0.8f * radius, Stroke{1.1f, rgb(0xa09e96)});
}

void paint_toggle_lever(const toolkit::Painter& painter, Vec2 pivot, bool on, bool pressed) {
    painter.circle_filled(pivot + Vec2{0.4f, 1.6f}, 10.2f, shadow_black(114));
    paint_hex_nut(painter, pivot, 10.0f);
    painter.circle_filled(pivot, 5.7f, rgb(0x161513));
    // A press shortens the lever on the side where it already stands; it changes sides when on
    // changes.
    const float length = pressed ? 8.5f : 12.0f;
    const Vec2 tip = pivot + Vec2{0.0f, on ? -length : length};
    painter.line_segment(pivot + Vec2{1, 2}, tip + Vec2{1, 2}, Stroke{7.0f, shadow_black(112)});
    // The tip may lie above or below the pivot. Building the rectangle around the midpoint keeps
    // its min above its max either way: pivot 0 and tip -12 give -12 to 0.
    const float mid_y = (pivot.y + tip.y) / 2.0f;
    const GradientStop lever[] = {
        {0.0f, rgb(0x615958)}, {0.36f, rgb(0xfffbf2)}, {0.62f, rgb(0x9c9288)}, {1.0f, rgb(0x302c2b)}};
    paint_gradient_rect(painter, {{pivot.x - 3.5f, mid_y - length / 2}, {pivot.x + 3.5f, mid_y + length / 2}}, true, lever);
    painter.circle_filled(tip, 4.3f, rgb(0x454344));
    painter.circle_filled(tip + Vec2{-0.5f, -0.8f}, 3.6f, rgb(0xcdcfcd));
    painter.circle_filled(tip + Vec2{-1.0f, -2.0f}, 1.5f, rgb(0xfff9ef));
}

void paint_rocker(const toolkit::Painter& painter, const Rect& rect, bool on, bool pressed) {
    painter.rect_filled(grown(rect, 2.5f), toolkit::CornerRadius::same(1), rgb(0x0e0e0e));
    // Only the face and its marks sink; the frame and the edge highlight are placed from rect and
    // stay put.
    const float drop = pressed ? 0.6f : 0.0f;
    const Rect face{{rect.min.x, rect.min.y + drop}, {rect.max.x, rect.max.y + drop}};
    const GradientStop lit[] = {{0.0f, rgb(0x631813)}, {1.0f, rgb(0xef311d)}};
    const GradientStop dark[] = {{0.0f, rgb(0x582222)}, {1.0f, rgb(0x2e100b)}};
    paint_gradient_rect(painter, face, false, on ? std::span<const GradientStop>(lit) : std::span<const GradientStop>(dark));
    const Vec2 m{(face.min.x + face.max.x) / 2.0f, (face.min.y + face.max.y) / 2.0f};
    const Color32 marks = rgb(0xffddd5);
    // The marks reach 10 points above the middle, so the rocker needs a half height of more than
    // that; the callers in power_switch.cpp use 17.5 and 13.
    painter.line_segment({m.x, m.y - 4.0f}, {m.x, m.y - 10.0f}, Stroke{1.6f, marks});
    painter.circle_stroke({m.x, m.y + 6.0f}, 2.8f, Stroke{1.0f, marks});
    // The highlight lies along the lower edge when on and along the upper edge when off, so the
    // tilt can be read as well as the colour.
    const float edge_y = on ? rect.max.y - 2.0f : rect.min.y + 1.0f;
    painter.line_segment({rect.min.x, edge_y}, {rect.max.x, edge_y}, Stroke{1.7f, white(100)});
}

}  // namespace veltrane::studio_kit
