/*
 * Draws a groove in layers, each over the last: a dark fill, a mesh of seven shaded rows, and an
 * optional accent mark. All of it goes through a painter clipped to the rect, so the wide strokes
 * of the mark can't spill out. Pressing shifts most rows and the mark downwards and darkens the
 * whole mesh, while the last row stays in place.
 */
#include "ui_kit/painters/sunken_track.h"

#include <array>
#include <cmath>

#include "base/numbers.h"
#include "ui_kit/painters/mesh_rows.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;

constexpr Color32 kWhite = Color32::from_rgb(255, 255, 255);
constexpr Color32 kBlack = Color32::from_rgb(0, 0, 0);

struct ShadeRow {
    float offset;        // below the top edge
    bool toward_white;
    float amount;
};

bool finite(const toolkit::Rect& r) {
    return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y);
}

}  // namespace

void paint_sunken_track(const SunkenTrackStyle& style, const toolkit::Painter& painter, const toolkit::Rect& rect,
                        bool pressed) {
    const float w = rect.width(), h = rect.height();
    if (!finite(rect) || std::min(w, h) < 10.0f) return;
    const toolkit::Painter clipped = painter.with_clip_rect(rect);
    clipped.rect_filled(rect, toolkit::CornerRadius::same(2), Color32::from_rgb(6, 9, 12));

    const float p = pressed ? 1.0f : 0.0f;
    // The height of the lower lip, which the rows around it and the mark are placed from. For a
    // rect 24 high it is 19.7, or 21.25 while pressed.
    const float a = h - 4.3f + 1.55f * p;
    // Rows have to ascend, as each is joined to the one before. The 10-point minimum ensures it:
    // at that height the pressed offsets are 2.6, 3.6, 4.8, 5.25, 6.35, 7.25 and 8.5.
    const std::array<ShadeRow, 7> rows = {{
        {1.0f + 1.6f * p, true, 0.55f},
        {2.0f + 1.6f * p, true, 0.17f},
        {3.2f + 1.6f * p, true, 0.05f},
        {a - 2.0f, false, 0.045f},
        {a - 0.9f, true, 0.09f},
        {a, false, 0.3f},
        {h - 1.5f, false, 0.5f},
    }};
    // The mesh keeps 1 point away from both sides, leaving the dark fill visible as a rim. With a
    // width of 40 the columns lie 1, 2.5, 37.5 and 39 points from the left edge.
    const float x0 = rect.min.x + 1.0f;
    const std::array<float, 4> xs = {x0, x0 + 1.5f, x0 + (w - 3.5f), x0 + (w - 2.0f)};
    const std::array<float, 4> edge_darkening = {0.17f, 0.0f, 0.0f, 0.29f};
    toolkit::Mesh mesh;
    for (const ShadeRow& row : rows) {
        const Color32 colour = mix_colours(style.base, row.toward_white ? kWhite : kBlack, row.amount);
        std::array<Color32, 4> colours;
        // The outer columns are darkened more than the inner ones, the right most of all: 0.29, or
        // 0.41 while pressed.
        for (size_t j = 0; j < 4; ++j) colours[j] = mix_colours(colour, kBlack, edge_darkening[j] + 0.12f * p);
        push_mesh_row(mesh, rect.min.y + row.offset, xs, colours);
    }
    clipped.add(toolkit::MeshShape{std::move(mesh)});

    if (style.mode > 1) return;
    const float cx = (rect.min.x + rect.max.x) * 0.5f;
    // Half the mark's length: 3.06 points for a width of 20, while a width of 40 would give 6.46
    // and is held at 6.
    const float half = clampf(0.17f * (w - 2.0f), 1.0f, 6.0f);
    const float y = rect.min.y + a - 1.35f;
    const auto mark = [&](float at, float width, Color32 colour) {
        clipped.line_segment({cx - half, at}, {cx + half, at}, {width, colour});
    };
    // A dark bed goes down first, since the accent strokes are drawn on top of it. The lit mark
    // then adds a wide faint glow and a narrow full-strength line; the soft one adds a single thin
    // line slightly lower.
    mark(y, 1.9f, mix_colours(style.base, kBlack, 0.7f));
    if (style.mode == 1) {
        mark(y, 4.0f, toolkit::scale_colour(style.accent, 0.22f));
        mark(y, 1.35f, style.accent);
    } else {
        mark(y + 0.3f, 0.75f, toolkit::scale_colour(style.accent, 0.36f));
    }
}

}  // namespace veltrane::ui_kit
