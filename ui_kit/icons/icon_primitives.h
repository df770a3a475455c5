#pragma once
// The shapes icons are drawn from. Positions, lengths and radii are in grid units (mapped through the pen),
// angles in radians from +x toward +y (clockwise on screen); an arc a0 → a1 is sampled from a0 to a1 as
// written. Every shape is in the pen's colour; a pen without a painter draws nothing. A stroke width of zero
// or less, or a fully transparent colour, turns strokes off; fills are unaffected.
//
// Open strokes (polylines, arcs, curves) get round caps, filled circles of half the stroke width at both
// ends, only when the colour is opaque: a translucent icon would otherwise darken where cap and stroke meet.

#include <numbers>
#include <span>

#include "toolkit/geometry.h"
#include "ui_kit/icons/icon_pen.h"
#include "ui_kit/icons/icon_points.h"

namespace veltrane::ui_kit {

inline constexpr float kPi = std::numbers::pi_v<float>;

// Default corner radii in units.
inline constexpr float kPolylineRadius = 0.38f;
inline constexpr float kOutlineRadius = 0.45f;
inline constexpr float kRectRadius = 2.0f;
inline constexpr float kCloudRadius = 0.35f;

// Replaces each corner of the list with 6 points on a circle of radius `radius` tangent to both edges (the
// tangent length limited to 0.45 of either edge). An open list keeps its end points; straight, folded and
// degenerate corners stay as they are; radius ≤ 0.02 or fewer than 3 points leave the list unchanged.
void round_icon_corners(std::span<const toolkit::Vec2> points, float radius, bool closed, RoundedIconPoints& out);

// Point lists (at most kMaxIconPoints), corners rounded first. A list left with fewer than 2 points (open)
// or 3 (closed) draws nothing.
void icon_polyline(const IconPen& pen, std::span<const toolkit::Vec2> points, float radius = kPolylineRadius);
void icon_closed_outline(const IconPen& pen, std::span<const toolkit::Vec2> points, float radius = kOutlineRadius);
// Filled without a stroke; the toolkit fills convex polygons only.
void icon_filled_polygon(const IconPen& pen, std::span<const toolkit::Vec2> points, float radius);

// A filled capsule from a to b, half as wide as `thickness` on each side but at least 0.45 points.
void icon_line(const IconPen& pen, float x1, float y1, float x2, float y2, float thickness = kIconStrokeUnits);

// Rounded rectangles; the corner radius in points is round(radius × scale) limited to 0 … 127.
void icon_rect_stroke(const IconPen& pen, float x0, float y0, float x1, float y1, float radius = kRectRadius);
void icon_rect_stroke_middle(const IconPen& pen, float x0, float y0, float x1, float y1, float radius);
void icon_filled_rect(const IconPen& pen, float x0, float y0, float x1, float y1, float radius);

// Sampled curves: `segments` is raised to 4 (arc), 6 (elliptic arc), 8 (curve) or 12 (ellipse) and
// limited to kMaxIconPoints − 1.
void icon_arc(const IconPen& pen, float cx, float cy, float r, float start, float end, int segments);
void icon_elliptic_arc(const IconPen& pen, float cx, float cy, float rx, float ry, float start, float end,
                       int segments);
void icon_ellipse(const IconPen& pen, float cx, float cy, float rx, float ry, int segments);
void icon_bezier(const IconPen& pen, float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                 int segments);

// A filled circle of radius at least 0.75 points; a stroked circle of radius r × scale.
void icon_dot(const IconPen& pen, float cx, float cy, float r);
void icon_ring(const IconPen& pen, float cx, float cy, float r);

// An open path already in points, stroked centred, with the caps described above.
void icon_stroke_path(const IconPen& pen, std::span<const toolkit::Vec2> pixel_points);

// The cloud of the three cloud icons, its lobes resting on the line y = base. Open leaves a gap at the
// bottom for an arrow; closed joins the bottom edge.
void icon_cloud_path(const IconPen& pen, float base, bool open);

// The point of a cubic curve at t, for outlines built from curves.
toolkit::Vec2 icon_curve_point(toolkit::Vec2 p0, toolkit::Vec2 p1, toolkit::Vec2 p2, toolkit::Vec2 p3, float t);
// Points on the circle about c of radius r at angles base + j × step, for j = first … last.
void icon_circle_points(IconPoints& out, toolkit::Vec2 c, float r, float base, float step, int first, int last);

}  // namespace veltrane::ui_kit
