/*
 * Paints gradient bodies, shadows and top highlights, each function standing alone and returning
 * early when its rect is too small to show anything. The gradient is the involved one:
 * gradient_rows chooses the heights, corner_inset gives the left and right edge at each height,
 * and every row becomes two vertices of one colour joined to the next row. The size tests are
 * written as negated comparisons, so a NaN width or height also ends in nothing being drawn.
 */
#include "ui_kit/painters/surface_painters.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/numbers.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;

// The radii limited to half the short side.
struct LimitedRadii {
    float nw, ne, sw, se;
};

// The y of every row of the gradient mesh, ascending, with rows closer than 0.05 to the previous dropped.
std::vector<float> gradient_rows(float top, float bottom, float top_radius, float bottom_radius) {
    // Eight steps of π/16 make a quarter turn, so an arc takes 9 rows. Equal angles put the rows
    // closest together near the flat edge, where the outline changes fastest with height.
    constexpr float kStep = std::numbers::pi_v<float> / 16.0f;
    std::vector<float> ys;
    ys.reserve(49);
    if (top_radius > 0.5f) {
        for (int j = 0; j <= 8; ++j) ys.push_back(top + (1.0f - std::cos(j * kStep)) * top_radius);
    } else {
        ys.push_back(top);
    }
    // The straight part between the arcs. For a height of 40 with radii of 8 it runs from 8 to 32,
    // and its 31 inner rows lie 0.75 apart; they are needed for the easing, which two end rows
    // would reduce to a straight blend. Taking the maximum keeps b from falling above a.
    const float a = std::min(top + top_radius, (top + bottom) * 0.5f);
    const float b = std::max(a, bottom - bottom_radius);
    if (b - a > 1.0f) {
        for (int j = 1; j <= 31; ++j) ys.push_back(a + (static_cast<float>(j) / 32.0f) * (b - a));
    }
    if (bottom_radius > 0.5f) {
        // Sine instead of cosine, so this arc also runs downwards: j = 0 gives bottom − radius and
        // j = 8 the bottom edge.
        for (int j = 0; j <= 8; ++j) ys.push_back(bottom - (1.0f - std::sin(j * kStep)) * bottom_radius);
    } else {
        ys.push_back(bottom);
    }
    std::sort(ys.begin(), ys.end());
    std::vector<float> kept;
    kept.reserve(ys.size());
    for (const float y : ys) {
        // The distance is measured from the last row kept, not the last one seen, so a run of tiny
        // gaps still yields a row once they add up. Arcs that meet halfway down give the same y
        // twice, and this drops the second.
        if (kept.empty() || !(std::fabs(y - kept.back()) <= 0.05f)) kept.push_back(y);
    }
    return kept;
}

// Worked in float because the bottom channel may be the smaller: 200 to 100 at e = 0.25 gives 175.
uint8_t eased_channel(uint8_t top, uint8_t bottom, float e) {
    return mixed_channel(static_cast<float>(top) + e * (static_cast<float>(bottom) - static_cast<float>(top)));
}

}  // namespace

float corner_inset(float dt, float db, float rt, float rb) {
    const auto inset = [](float d, float r) {
        // From d = r on the side is straight, and without this test the circle formula would turn
        // inwards again. With r = 8 the inset is 8 at d = 0, about 2.71 at d = 2 and 0 at d = 8. A
        // slightly negative d, left by rounding, gives the full radius, as the root's argument is
        // held at 0.
        if (!(r > 0.2f && d < r)) return 0.0f;
        return std::max(0.0f, r - std::sqrt(std::max(0.0f, r * r - (r - d) * (r - d))));
    };
    const float top = inset(dt, rt);
    const float bottom = inset(db, rb);
    if (std::isnan(top)) return bottom;
    if (std::isnan(bottom)) return top;
    return std::max(top, bottom);
}

void paint_gradient_rounded_rect(const toolkit::Painter& painter, const toolkit::Rect& rect,
                                 toolkit::CornerRadius radius, GradientColours colours) {
    const float width = rect.width(), height = rect.height();
    if (!(width > 0.5f) || !(height > 0.5f)) return;
    if (colours.top == colours.bottom) {
        painter.rect_filled(rect, radius, colours.top);
        return;
    }
    // A rect of 100 × 20 limits a radius of 16 to 10, so the corners of one side can't overlap.
    const float half = std::max(0.0f, std::min(width, height) * 0.5f);
    const LimitedRadii r{std::min<float>(radius.nw, half), std::min<float>(radius.ne, half),
                         std::min<float>(radius.sw, half), std::min<float>(radius.se, half)};
    const float top = rect.min.y, bottom = rect.max.y;
    const float span = height > 1.0f ? height : 1.0f;
    const float centre_x = (rect.min.x + rect.max.x) * 0.5f;

    toolkit::Mesh mesh;
    // Both sides share the rows, so the arcs follow the larger radius at the top and at the
    // bottom; a smaller corner is sampled at those same heights.
    const std::vector<float> rows = gradient_rows(top, bottom, std::max(r.nw, r.ne), std::max(r.sw, r.se));
    mesh.vertices.reserve(rows.size() * 2);
    for (const float y : rows) {
        const float s = clampf((y - top) / span, 0.0f, 1.0f);
        // Smoothstep flattens the change at both ends: a quarter of the way down, e is about 0.16
        // instead of 0.25.
        const float e = s * s * (3.0f - 2.0f * s);
        // The left edge stops at the centre and the right edge never lies left of it, so a row can
        // shrink to a point but not cross over.
        const float left = std::min(rect.min.x + corner_inset(y - top, bottom - y, r.nw, r.sw), centre_x);
        const float right = std::max(left, rect.max.x - corner_inset(y - top, bottom - y, r.ne, r.se));
        const Color32 a = colours.top, b = colours.bottom;
        const Color32 colour{eased_channel(a.r, b.r, e), eased_channel(a.g, b.g, e), eased_channel(a.b, b.b, e),
                             eased_channel(a.a, b.a, e)};
        mesh.add_vertex({left, y}, colour);
        mesh.add_vertex({right, y}, colour);
    }
    // Row k owns vertices 2k (left) and 2k + 1 (right), so the first pair of rows gives (0, 1, 3)
    // and (0, 3, 2). Adding 1 to k rather than subtracting from the size avoids wrapping when
    // there are no rows.
    for (uint32_t k = 0; k + 1 < rows.size(); ++k) {
        mesh.add_triangle(2 * k, 2 * k + 1, 2 * k + 3);
        mesh.add_triangle(2 * k, 2 * k + 3, 2 * k + 2);
    }
    painter.add(toolkit::MeshShape{std::move(mesh)});
}

void paint_shadow(const toolkit::Painter& painter, const toolkit::Rect& rect, toolkit::CornerRadius radius,
                  const toolkit::Shadow& shadow) {
    if (!(rect.width() > 1.0f) || !(rect.height() > 1.0f) || shadow.color.a == 0) return;
    painter.add(toolkit::shadow_shape(shadow, rect, radius));
}

void paint_inner_highlight(const toolkit::Painter& painter, const toolkit::Rect& rect, uint8_t left_inset,
                           uint8_t right_inset, Color32 colour) {
    if (colour.a == 0 || !(rect.width() > 4.0f) || !(rect.height() > 3.0f)) return;
    const float x0 = rect.min.x + std::max<float>(left_inset, 2.0f);
    const float x1 = rect.max.x - std::max<float>(right_inset, 2.0f);
    // Checked again after the insets, which can use up a rect that passed the width test: 20 wide
    // with insets of 10 and 9 leaves 1 point.
    if (!(x1 - x0 > 2.0f)) return;
    // The channels are taken out of their premultiplied form before the alpha changes, then
    // combined with the new alpha, so the highlight keeps its hue as it gets fainter.
    const Color32 plain = unmultiplied_channels(colour);
    // An alpha of 200 becomes 110. The floor of 1 keeps a very faint colour from rounding away to
    // nothing.
    const uint8_t alpha = std::max<uint8_t>(mixed_channel(static_cast<float>(colour.a) * 0.55f), 1);
    const float y = rect.min.y + 1.0f;
    painter.line_segment({x0, y}, {x1, y}, {1.0f, colour_from_mixed(plain.r, plain.g, plain.b, alpha)});
}

}  // namespace veltrane::ui_kit
