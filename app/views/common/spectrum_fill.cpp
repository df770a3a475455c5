/*
 * Builds the glow as one triangle mesh and the bright line as separate stroked runs, from the same
 * points and the same ramp. A finite point becomes a column of six vertices, joined to the column
 * before it if the preceding point was finite too. The outline pass splits at the same non-finite
 * points, so fill and line break together.
 */
#include "app/views/common/spectrum_fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Mesh;
using toolkit::Vec2;

bool finite_point(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The six vertices of a column: a soft glow above the line, the line itself, then the gradient toward the
// bottom. Weights fade the ramp colour.
constexpr size_t kColumnVertices = 6;
// Vertices 1 and 2 share a height but weigh 0.27 and 0.56, which gives a step in brightness at the
// line instead of a blend.
constexpr float kColumnWeights[kColumnVertices] = {0.0f, 0.27f, 0.56f, 0.32f, 0.14f, 0.018f};
// Vertex pairs joined between neighbouring columns; 1-2 stays open so the bright top edge is sharp.
constexpr uint32_t kJoinedPairs[] = {0, 2, 3, 4};

void add_column(Mesh& mesh, Vec2 p, float top, float bottom, Color32 colour, float opacity) {
    // Keeps the fill's edge inside the area; the outline keeps the raw y and is cut by the clip
    // rectangle. std::clamp needs top <= bottom, which the area check in paint_spectrum_fill
    // ensures.
    const float y = std::clamp(p.y, top, bottom);
    // With y 50 and bottom 150 the heights are 41, 50, 50, 66, 117 and 150.
    const float ys[kColumnVertices] = {y - 9.0f, y, y, y + 0.16f * (bottom - y), y + 0.67f * (bottom - y), bottom};
    for (size_t k = 0; k < kColumnVertices; ++k) {
        mesh.add_vertex({p.x, ys[k]}, toolkit::scale_colour(colour, kColumnWeights[k] * opacity));
    }
}

void join_columns(Mesh& mesh, uint32_t previous, uint32_t current) {
    // Four pairs of two triangles make 24 indices per join, which is what the caller reserves per
    // point.
    for (uint32_t k : kJoinedPairs) {
        mesh.add_triangle(previous + k, previous + k + 1, current + k);
        mesh.add_triangle(current + k, previous + k + 1, current + k + 1);
    }
}

void add_outline(const toolkit::Painter& painter, std::vector<Vec2> run, float width,
                 const std::shared_ptr<const toolkit::VertexColorFn>& colour) {
    // A run of one point has no segment to stroke.
    if (run.size() < 2) return;
    painter.add(coloured_polyline(std::move(run), width, colour));
}

}  // namespace

bool ramp_area_paintable(const toolkit::Rect& area) {
    return area.min.x < area.max.x && area.min.y < area.max.y;
}

toolkit::PathShape solid_polyline(std::vector<Vec2> points, float width, Color32 colour) {
    toolkit::PathShape path;
    path.points = std::move(points);
    path.stroke = {width, colour, nullptr};
    return path;
}

toolkit::PathShape coloured_polyline(std::vector<Vec2> points, float width,
                                     std::shared_ptr<const toolkit::VertexColorFn> colour) {
    toolkit::PathShape path;
    path.points = std::move(points);
    path.stroke = {width, Color32::transparent(), std::move(colour)};
    return path;
}

void paint_spectrum_fill(const PlotRamp& ramp, const toolkit::Painter& painter, std::span<const Vec2> points,
                         float opacity, float outline_width) {
    if (points.size() < 2 || !std::isfinite(opacity) || !ramp_area_paintable(ramp.area)) return;
    const toolkit::Painter clipped = painter.with_clip_rect(ramp.area);
    const float o = std::clamp(opacity, 0.0f, 1.0f);
    const studio_kit::ColourRamp3 colours = ramp.colours();
    const float top = ramp.area.min.y;
    const float bottom = ramp.area.max.y;

    Mesh mesh;
    mesh.vertices.reserve(kColumnVertices * points.size());
    mesh.indices.reserve(4 * kColumnVertices * points.size());
    bool previous_finite = false;
    for (Vec2 p : points) {
        const bool finite = finite_point(p);
        if (finite) {
            const auto column = static_cast<uint32_t>(mesh.vertices.size());
            add_column(mesh, p, top, bottom, studio_kit::three_stop_colour(colours, p.x), o);
            // Non-finite points add no vertices, so the previous column starts exactly six
            // vertices before this one.
            if (previous_finite) join_columns(mesh, column - kColumnVertices, column);
        }
        previous_finite = finite;
    }
    if (!mesh.vertices.empty()) clipped.add(toolkit::MeshShape{std::move(mesh)});

    const auto outline_colour = studio_kit::faded_ramp_callback({colours, o});
    std::vector<Vec2> run;
    for (Vec2 p : points) {
        if (finite_point(p)) {
            run.push_back(p);
            continue;
        }
        add_outline(clipped, std::move(run), outline_width, outline_colour);
        // The run was moved from; clearing it gives a known empty vector for the next run.
        run.clear();
    }
    // The loop hands over a run when it meets a non-finite point, so the last run is still waiting
    // here.
    add_outline(clipped, std::move(run), outline_width, outline_colour);
}

}  // namespace veltrane
