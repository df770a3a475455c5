#pragma once
// Outlines for the tessellator: polygons of circles and rounded rectangles, in points, traced clockwise
// on screen (y down).

#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/paint/shape.h"

namespace veltrane::toolkit {

// Segments for a full circle of `radius_px` physical pixels, so the polygon strays from the circle by
// at most a tenth of a pixel.
int circle_segments(float radius_px);

void add_circle_path(std::vector<Vec2>& path, Vec2 center, float radius, float pixels_per_point);

// Radii are limited to half the rectangle's short side; a corner of radius 0 is one point.
void add_rounded_rect_path(std::vector<Vec2>& path, const Rect& rect, const float radii[4], float pixels_per_point);

}  // namespace veltrane::toolkit
