#pragma once
// Outlines for the tessellator, in points, traced clockwise on screen (y down). Circles and rounded
// rectangles can be traced at an offset from their edge; every offset of one shape gives the same number
// of points, so outlines at two offsets can be joined point to point into a band.

#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/paint/paint_style.h"

namespace veltrane::toolkit {

// Segments for a full circle of `radius_px` physical pixels, so the polygon strays from the circle by
// at most a quarter of a pixel.
int circle_segments(float radius_px);

struct CircleOutline {
    Vec2 center;
    float radius = 0.0f;  // of the polygon, which covers the circle's area
    int segments = 0;
    std::vector<Vec2> directions;  // unit vectors to the points, worked out once for every offset

    CircleOutline(Vec2 center, float radius, float pixels_per_point);
    // The circle of radius + offset (at least 0).
    void trace(std::vector<Vec2>& path, float offset) const;
};

struct RoundedRectOutline {
    Rect rect;
    float radii[4] = {};   // north-west, north-east, south-west, south-east; at most half the short side
    int segments[4] = {};  // per corner; 0 for a sharp corner
    std::vector<Vec2> directions;  // unit vectors of the arc points, corner after corner

    RoundedRectOutline(const Rect& rect, CornerRadius radius, float pixels_per_point);
    // The rectangle grown by `offset` on every side (collapsing to its centre line where it would turn
    // inside out), each rounded corner's radius grown by it (not below 0). Sharp corners stay sharp.
    void trace(std::vector<Vec2>& path, float offset) const;
};

}  // namespace veltrane::toolkit
