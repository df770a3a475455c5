/*
 * Paints the body of a clickable control in one of two ways. With the sunken bit set it hands
 * everything to paint_sunken_track and stops, so the outline, the corner radius and the control
 * kind play no part. Otherwise it draws the fill, then the outline, then a sheen mesh of five rows
 * over both, built from top to bottom through push_sheen_row and push_mesh_row.
 */
#include "ui_kit/painters/control_surface.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ui_kit/painters/mesh_rows.h"
#include "ui_kit/painters/sunken_track.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;

constexpr Color32 kClear = Color32::transparent();

// Stored bytes of the sheen rows: white light at the top, black shade at the bottom.
constexpr Color32 white_light(uint8_t level) { return Color32::from_premultiplied(level, level, level, level); }
constexpr Color32 black_shade(uint8_t alpha) { return Color32::from_premultiplied(0, 0, 0, alpha); }

}  // namespace

// Call it in order of y, since each row is joined to the one appended before it. For a mesh from 0
// to 100 the vertices fall at 0, 22, 78 and 100, with the outer ones faded to soften the sides.
void push_sheen_row(SheenMesh& sheen, float y, Color32 colour) {
    const float w = sheen.right - sheen.left;
    const Color32 faded = toolkit::scale_colour(colour, 0.18f);
    push_mesh_row(sheen.mesh, y, {sheen.left, sheen.left + 0.22f * w, sheen.left + 0.78f * w, sheen.right},
                  {faded, colour, colour, faded});
}

void paint_control_surface(const toolkit::Painter& painter, const toolkit::Rect& rect, uint8_t corner_radius,
                           Color32 fill, std::optional<Color32> stroke, const ControlSurfaceState& state,
                           bool pressed) {
    // Tested apart from the size because a NaN coordinate makes both >= comparisons below false
    // and would get through.
    const bool finite = std::isfinite(rect.min.x) && std::isfinite(rect.min.y) && std::isfinite(rect.max.x) &&
                        std::isfinite(rect.max.y);
    if (!finite || rect.min.x >= rect.max.x || rect.min.y >= rect.max.y) return;
    if (state.sunken & 1u) {
        paint_sunken_track({fill, state.sunken_colour, state.selected}, painter, rect, pressed);
        return;
    }
    const uint8_t r = std::min<uint8_t>(corner_radius, 3);
    const toolkit::CornerRadius corners = toolkit::CornerRadius::same(r);
    if (fill.a != 0) painter.rect_filled(rect, corners, fill);
    if (stroke) painter.rect_stroke(rect, corners, {1.0f, *stroke}, toolkit::StrokeKind::Inside);

    const bool sheen_kind = state.kind != 2 && state.kind != 3;
    if (rect.width() < 10.0f || rect.height() < 10.0f || fill.a == 0 || !sheen_kind) return;
    // Pulls the sheen in from the rounded corners: a radius of 3 gives an inset of 1.38 points.
    const float inset = static_cast<float>(r) * 0.46f;
    // One physical pixel in points, 0.5 on a display with 2 pixels per point. The floor of 0.5
    // also limits it to 2 points, so even a body 10 high keeps its rows in order, at 2, 4, 5, 6
    // and 8.
    const float p = 1.0f / std::max(painter.pixels_per_point(), 0.5f);
    const float top = rect.min.y, bottom = rect.max.y;
    SheenMesh sheen{{}, rect.min.x + inset, rect.max.x - inset};
    // Five rows of 4 vertices make 20; four gaps of 3 quads with 6 indices each make 72.
    sheen.mesh.vertices.reserve(20);
    sheen.mesh.indices.reserve(72);
    // While pressed the light rows turn clear instead of being left out, so the mesh keeps its
    // shape.
    push_sheen_row(sheen, top + p, pressed ? kClear : white_light(18));
    push_sheen_row(sheen, top + 2.0f * p, pressed ? kClear : white_light(9));
    push_sheen_row(sheen, (top + bottom) * 0.5f, kClear);
    push_sheen_row(sheen, bottom - 2.0f * p, black_shade(pressed ? 4 : 14));
    push_sheen_row(sheen, bottom - p, black_shade(pressed ? 8 : 37));
    painter.add(toolkit::MeshShape{std::move(sheen.mesh)});
}

}  // namespace veltrane::ui_kit
