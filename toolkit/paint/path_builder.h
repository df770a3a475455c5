#pragma once
// Outlines for the tessellator, in points, traced clockwise on screen (y down) straight into mesh
// vertices. Circles and rounded rectangles can be traced at an offset from their edge; every offset of one
// shape gives the same number of points, so outlines at two offsets can be joined point to point into a
// band.

#include <span>
#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/paint/mesh.h"
#include "toolkit/paint/paint_style.h"

namespace veltrane::toolkit {

// Segments for a full circle of `radius_px` physical pixels, so the polygon strays from the circle by
// at most a quarter of a pixel.
int circle_segments(float radius_px);

// Unit vectors of the points of outlines, worked out once per count and kept for every thread: the full
// circle in `segments` steps, and quarter arcs of `segments` steps (segments + 1 points) starting at
// angle `quarter` · π/2.
std::span<const Vec2> circle_directions(int segments);
std::span<const Vec2> quarter_arc_directions(int quarter, int segments);

// One step along the four corner arcs of a rounded rectangle whose corners share a segment count: the
// unit vectors of the step's point on each corner, in tracing order (north-west, north-east, south-east,
// south-west), so the four corners are worked out side by side.
struct CornerStep {
    float x[4];
    float y[4];
};
// The segments + 1 steps of the quarter arcs of `segments` steps, kept like the arcs.
std::span<const CornerStep> corner_steps(int segments);

// One row of an outline: traced at `offset` outside its edge, in the colour.
struct OutlineRow {
    float offset = 0.0f;
    Color32 color;
};

struct CircleOutline {
    Vec2 center;
    float radius = 0.0f;  // of the polygon, which covers the circle's area
    int segments = 0;
    std::span<const Vec2> directions;  // unit vectors to the points

    CircleOutline(Vec2 center, float radius, float pixels_per_point);
    size_t point_count() const { return directions.size(); }
    // Each row the circle of radius + offset (at least 0), as point_count() vertices in the row's colour on
    // the white texel; the rows one after another.
    void trace(Vertex* out, std::span<const OutlineRow> rows) const;
    void trace(Vertex* out, float offset, Color32 color) const {
        const OutlineRow row{offset, color};
        trace(out, {&row, 1});
    }
};

struct RoundedRectOutline {
    Rect rect;
    float radii[4] = {};   // north-west, north-east, south-west, south-east; at most half the short side
    int segments[4] = {};  // per corner; 0 for a sharp corner
    // Unit vectors of the arc points: all four corners' when they are rounded with one segment count,
    // else each corner's.
    std::span<const CornerStep> steps;
    std::span<const Vec2> directions[4];

    RoundedRectOutline(const Rect& rect, CornerRadius radius, float pixels_per_point);
    // A rounded corner has segments + 1 points, a sharp one one.
    size_t point_count() const {
        size_t n = 0;
        for (int i = 0; i < 4; ++i) n += static_cast<size_t>(segments[i]) + 1;
        return n;
    }
    // Each row the rectangle grown by the row's offset on every side (collapsing to its centre line where
    // it would turn inside out), each rounded corner's radius grown by it (not below 0), as point_count()
    // vertices in the row's colour on the white texel; the rows one after another. Sharp corners stay sharp.
    void trace(Vertex* out, std::span<const OutlineRow> rows) const;
    void trace(Vertex* out, float offset, Color32 color) const {
        const OutlineRow row{offset, color};
        trace(out, {&row, 1});
    }
};

}  // namespace veltrane::toolkit
