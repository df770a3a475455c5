/*
 * Paints rects as flat fills, vertex-coloured gradient strips and thin lines, stacked back to
 * front so that later layers lie over earlier ones. The panel and the bezel both get their shading
 * from the same gradient mesh. The panel checks its rect and clips to it; the bezel does neither
 * and can paint up to four points outside, so its caller has to leave that room.
 */
#include "studio_kit/components/analysis/shared_panels.h"

#include <cmath>

#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/instrument/rack_material.h"

namespace veltrane::studio_kit {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

namespace {

constexpr Color32 kBezelRim = Color32::from_rgb(16, 18, 20);
constexpr Color32 kSunkTop = Color32::from_rgb(38, 40, 42);

void bevel_line(const toolkit::Painter& painter, Vec2 a, Vec2 b, uint32_t word) {
    painter.line_segment(a, b, {1.0f, Color32::from_word(word)});
}

void vertical_gradient(const toolkit::Painter& painter, const Rect& rect, Color32 top, Color32 bottom) {
    const GradientStop stops[] = {{0.0f, top}, {1.0f, bottom}};
    paint_gradient_rect(painter, rect, false, stops);
}

}  // namespace

bool drawable_rect(const Rect& r) {
    // The comparisons alone would let an infinite maximum through, hence the finite tests as well.
    return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y) &&
           r.min.x < r.max.x && r.min.y < r.max.y;
}

// A negative amount beyond half the width or height turns the rect inside out: 10 points wide with
// −6 puts min 2 points past max, which drawable_rect rejects.
Rect grown(const Rect& r, float amount) { return {r.min - Vec2{amount, amount}, r.max + Vec2{amount, amount}}; }

toolkit::Mesh gradient_rect_mesh(const Rect& rect, bool horizontal, std::span<const GradientStop> stops) {
    toolkit::Mesh mesh;
    for (size_t k = 0; k < stops.size(); ++k) {
        const float p = stops[k].position;
        if (horizontal) {
            const float x = rect.min.x + p * (rect.max.x - rect.min.x);
            mesh.add_vertex({x, rect.min.y}, stops[k].colour);
            mesh.add_vertex({x, rect.max.y}, stops[k].colour);
        } else {
            const float y = rect.min.y + p * (rect.max.y - rect.min.y);
            mesh.add_vertex({rect.min.x, y}, stops[k].colour);
            mesh.add_vertex({rect.max.x, y}, stops[k].colour);
        }
        if (k >= 1) {
            // Stop k owns vertices 2k and 2k + 1, so the second stop joins 0 to 3 as (0, 1, 2) and
            // (2, 1, 3). This numbering relies on the mesh starting empty.
            const auto i = static_cast<uint32_t>(2 * k);
            mesh.add_triangle(i - 2, i - 1, i);
            mesh.add_triangle(i, i - 1, i + 1);
        }
    }
    return mesh;
}

void paint_gradient_rect(const toolkit::Painter& painter, const Rect& rect, bool horizontal,
                         std::span<const GradientStop> stops) {
    painter.add(toolkit::MeshShape{gradient_rect_mesh(rect, horizontal, stops)});
}

void paint_inset_panel(toolkit::Context& ctx, const toolkit::Painter& outer, const Rect& r, Color32 base,
                       uint8_t texture_class) {
    if (!drawable_rect(r)) return;
    const toolkit::Painter painter = outer.with_clip_rect(r);
    painter.rect_filled(r, {}, base);
    rack_material_texture(ctx, painter, texture_class, r);
    const GradientStop shade[] = {
        {0.0f, scale_colour(mix_toward(base, kOpaqueWhite, 0.115f), 0.65f)},
        {0.18f, scale_colour(base, 0.55f)},
        {0.8f, scale_colour(base, 0.52f)},
        {1.0f, scale_colour(mix_toward(base, kOpaqueBlack, 0.3f), 0.53f)},
    };
    // Has to follow the fill and the texture, as it shades both; the bevel lines come after it so
    // that they keep their own colours.
    paint_gradient_rect(painter, r, false, shade);
    // The half-point offset centres a one-point line inside the edge: with the top at 10 it covers
    // 10 to 11. The two bottom lines use 1.5 and 0.5 to lie side by side.
    bevel_line(painter, {r.min.x, r.min.y + 0.5f}, {r.max.x, r.min.y + 0.5f}, 0x39393939u);
    bevel_line(painter, {r.min.x, r.max.y - 1.5f}, {r.max.x, r.max.y - 1.5f}, 0x41000000u);
    bevel_line(painter, {r.min.x, r.max.y - 0.5f}, {r.max.x, r.max.y - 0.5f}, 0xc5000000u);
    bevel_line(painter, {r.min.x + 0.5f, r.min.y}, {r.min.x + 0.5f, r.max.y}, 0x16161616u);
    bevel_line(painter, {r.max.x - 0.5f, r.min.y}, {r.max.x - 0.5f, r.max.y}, 0x50000000u);
}

void paint_hardware_bezel(const toolkit::Painter& painter, const Rect& r, Color32 colour, bool raised) {
    painter.rect_filled(grown(r, 1.0f), {}, kBezelRim);
    if (raised) {
        // The rings go from widest to narrowest because each is a full rect, not a frame. In the
        // reverse order an opaque 4-point rect would cover the smaller ones.
        painter.rect_filled(grown(r, 4.0f), {}, linear_scale_colour(colour, 0.07f));
        painter.rect_filled(grown(r, 2.0f), {}, linear_scale_colour(colour, 0.17f));
        painter.rect_filled(grown(r, 1.0f), {}, linear_scale_colour(colour, 0.32f));
        vertical_gradient(painter, r, mix_toward(colour, kOpaqueWhite, 0.67f), colour);
    } else {
        vertical_gradient(painter, r, kSunkTop, mix_toward(colour, kOpaqueBlack, 0.79f));
    }
}

}  // namespace veltrane::studio_kit
