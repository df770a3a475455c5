/*
 * Turns what an icon paints into a list of shapes that tests can measure and compare. A
 * ShapeRecorder lends out a painter that writes into its own layers, and take() then flattens
 * those layers into one list. covered_rect measures the area a shape reaches, stroke included. The
 * difference functions return nothing when two shapes match and otherwise a text naming the first
 * mismatch, so a result that converts to true means "different". Positions are compared within the
 * caller's tolerance, colours exactly.
 */
#include "ui_kit/icons/tests/recorded_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace veltrane::ui_kit::testing {

using namespace toolkit;

namespace {

// Far larger than any square the tests draw in, yet finite, so arithmetic on its sides gives no
// infinities.
constexpr Rect kEverywhere{{-1e6f, -1e6f}, {1e6f, 1e6f}};

struct Extent {
    // Starts inverted, so the first point added sets both corners. If nothing is added it stays
    // inverted.
    Rect r{{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()},
           {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}};
    void add(Vec2 p, float grow) {
        r.min = {std::min(r.min.x, p.x - grow), std::min(r.min.y, p.y - grow)};
        r.max = {std::max(r.max.x, p.x + grow), std::max(r.max.y, p.y + grow)};
    }
};

std::string text(Vec2 p) {
    std::ostringstream out;
    out << '(' << p.x << ", " << p.y << ')';
    return out.str();
}

bool near(Vec2 a, Vec2 b, float tolerance) {
    // Each axis is checked by itself, so the diagonal distance may exceed the tolerance. A NaN
    // coordinate is never near anything and shows as a difference.
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

std::optional<std::string> differ(const PathShape& a, const PathShape& b, float tolerance) {
    if (a.closed != b.closed) return "one path is closed, the other open";
    if (a.fill != b.fill) return std::string("path fills differ");
    // The stroke width has its own tight limit, so a loose position tolerance cannot hide a wrong
    // pen.
    if (std::fabs(a.stroke.width - b.stroke.width) > 1e-5f || a.stroke.color != b.stroke.color)
        return "path strokes differ";
    // Must come before the loop, which indexes both lists by the first one's size.
    if (a.points.size() != b.points.size()) {
        return "path point counts " + std::to_string(a.points.size()) + " and " + std::to_string(b.points.size());
    }
    for (size_t i = 0; i < a.points.size(); ++i) {
        if (!near(a.points[i], b.points[i], tolerance)) {
            return "path point " + std::to_string(i) + ": " + text(a.points[i]) + " and " + text(b.points[i]);
        }
    }
    return std::nullopt;
}

std::optional<std::string> differ(const CircleShape& a, const CircleShape& b, float tolerance) {
    if (!near(a.center, b.center, tolerance)) return "circle centres " + text(a.center) + " and " + text(b.center);
    if (std::fabs(a.radius - b.radius) > tolerance) return "circle radii differ";
    if (a.fill != b.fill || !(a.stroke == b.stroke)) return std::string("circle colours or strokes differ");
    return std::nullopt;
}

std::optional<std::string> differ(const RectShape& a, const RectShape& b, float tolerance) {
    if (!near(a.rect.min, b.rect.min, tolerance) || !near(a.rect.max, b.rect.max, tolerance)) {
        return "rectangles " + text(a.rect.min) + "–" + text(a.rect.max) + " and " + text(b.rect.min) + "–" +
               text(b.rect.max);
    }
    // Only the corners of the rectangle get the tolerance; radii, colours and strokes must compare
    // equal.
    if (!(a.radius == b.radius)) return std::string("corner radii differ");
    if (a.fill != b.fill || !(a.stroke == b.stroke) || a.stroke_kind != b.stroke_kind) {
        return std::string("rectangle colours or strokes differ");
    }
    return std::nullopt;
}

}  // namespace

ShapeRecorder::ShapeRecorder() : painter_(layers_, LayerId{}, kEverywhere, 1.0f) {}

std::vector<Shape> ShapeRecorder::take() {
    std::vector<Shape> shapes;
    // Keeps the order of the layers and, within each, the order of drawing, which index-based
    // tests depend on. The clip rectangles are dropped.
    for (LayerShapes& layer : layers_.take()) {
        for (ClippedShape& s : layer.shapes) shapes.push_back(std::move(s.shape));
    }
    return shapes;
}

Rect covered_rect(const Shape& shape) {
    Extent e;
    if (const auto* path = std::get_if<PathShape>(&shape)) {
        // Every point grows by half the stroke in all four directions: a point at x = 3 with a
        // 1.42 stroke reaches 2.29. A filled path with stroke width 0 covers just its points.
        for (Vec2 p : path->points) e.add(p, path->stroke.width / 2.0f);
    } else if (const auto* circle = std::get_if<CircleShape>(&shape)) {
        e.add(circle->center, circle->radius + circle->stroke.width / 2.0f);
    } else if (const auto* rect = std::get_if<RectShape>(&shape)) {
        // A middle stroke straddles the edge, so half of it lies outside. For any other kind the
        // rectangle itself is taken as the extent.
        const float grow = rect->stroke_kind == StrokeKind::Middle ? rect->stroke.width / 2.0f : 0.0f;
        e.add(rect->rect.min, grow);
        e.add(rect->rect.max, grow);
    }
    return e.r;
}

std::optional<std::string> shape_difference(const Shape& a, const Shape& b, float tolerance) {
    // Once the kinds are known to be equal, the std::get calls on b below cannot throw.
    if (a.index() != b.index()) return std::string("shape kinds differ");
    if (const auto* path = std::get_if<PathShape>(&a)) return differ(*path, std::get<PathShape>(b), tolerance);
    if (const auto* circle = std::get_if<CircleShape>(&a)) return differ(*circle, std::get<CircleShape>(b), tolerance);
    if (const auto* rect = std::get_if<RectShape>(&a)) return differ(*rect, std::get<RectShape>(b), tolerance);
    // Reached even when both shapes are of the same unhandled kind, so such shapes never count as
    // equal.
    return std::string("a kind of shape icons never draw");
}

std::optional<std::string> shapes_difference(const std::vector<Shape>& a, const std::vector<Shape>& b,
                                             float tolerance) {
    // Lists of different length are reported at once, which also keeps b[i] within bounds in the
    // loop.
    if (a.size() != b.size()) return "shape counts " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (auto difference = shape_difference(a[i], b[i], tolerance))
            return "shape " + std::to_string(i) + ": " + *difference;
    }
    return std::nullopt;
}

}  // namespace veltrane::ui_kit::testing
