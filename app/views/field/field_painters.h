#pragma once
// The stereo-by-frequency field's painters: the perspective stage (spokes and rows) and one glowing ribbon
// per band, arched above its row at its balance and as long as the band is wide. Immediate-mode; nothing
// is kept.

#include <cstddef>
#include <optional>
#include <span>

#include "app/views/field/field_geometry.h"
#include "toolkit/paint/painter.h"

namespace veltrane {

// 13 spokes from the front to the back (hard left, centre and hard right strongest) and 13 rows of 41
// points (every fourth stronger). Nothing for an empty field.
void paint_field_grid(const FieldArea& area, const toolkit::Painter& painter);

// Draws every band's ribbon from the back row to the front, with the band `hovered` highlighted; clipped
// to the field grown by 3 points. Ribbons have 48 segments on a field wider than 240 points, else 32.
// Adds, in this order: the row-layer mesh, the lifted-layer mesh, the glow strokes, the highlight.
void paint_field_ribbons(const FieldArea& area, const toolkit::Painter& painter, std::span<const FieldPoint> points,
                         std::optional<size_t> hovered);

}  // namespace veltrane
