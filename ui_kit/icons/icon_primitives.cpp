#include "ui_kit/icons/icon_primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/numbers.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::Vec2;

constexpr float kMinLineHalfWidth = 0.45f;  // points
constexpr float kMinDotRadius = 0.75f;      // points
constexpr int kLineCapPoints = 7;           // per end of a capsule

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

bool stroke_on(const IconPen& pen) {
    return pen.stroke_width > 0.0f && !pen.stroke_colour.is_transparent();
}

toolkit::PathStroke pen_stroke(const IconPen& pen) {
    return {pen.stroke_width, pen.stroke_colour, {}};
}

void add_circle(const IconPen& pen, Vec2 centre, float radius, Color32 fill, toolkit::Stroke stroke) {
    pen.painter->add(toolkit::CircleShape{centre, radius, fill, stroke});
}

// The list with corners rounded, mapped to points.
std::vector<Vec2> mapped(const IconPen& pen, std::span<const Vec2> points, float radius, bool closed) {
    RoundedIconPoints rounded;
    round_icon_corners(points, radius, closed, rounded);
    std::vector<Vec2> out;
    out.reserve(rounded.size());
    for (Vec2 p : rounded.points()) out.push_back(pen.map(p));
    return out;
}

void add_closed_path(const IconPen& pen, std::vector<Vec2> points, Color32 fill, toolkit::PathStroke stroke) {
    if (points.size() < 3) return;
    pen.painter->add(toolkit::PathShape{std::move(points), true, fill, std::move(stroke)});
}

uint8_t corner_radius_points(const IconPen& pen, float radius) {
    return saturating_cast<uint8_t>(std::clamp(std::round(radius * pen.scale), 0.0f, 127.0f));
}

void add_rect(const IconPen& pen, float x0, float y0, float x1, float y1, float radius, Color32 fill,
              toolkit::Stroke stroke, toolkit::StrokeKind kind) {
    const toolkit::Rect rect{pen.map({x0, y0}), pen.map({x1, y1})};
    pen.painter->add(
        toolkit::RectShape{rect, toolkit::CornerRadius::same(corner_radius_points(pen, radius)), fill, stroke, kind});
}

int clamp_segments(int segments, int minimum) {
    return std::clamp(segments, minimum, static_cast<int>(kMaxIconPoints) - 1);
}

// n + 1 points from angle start to end, both included.
void sample_arc(const IconPen& pen, float cx, float cy, float rx, float ry, float start, float end, int n) {
    IconPoints pixels;
    for (int i = 0; i <= n; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(n);
        const float theta = start * (1.0f - f) + end * f;
        pixels.push(pen.map({cx + rx * std::cos(theta), cy + ry * std::sin(theta)}));
    }
    icon_stroke_path(pen, pixels);
}

}  // namespace

void round_icon_corners(std::span<const Vec2> points, float radius, bool closed, RoundedIconPoints& out) {
    out.clear();
    const size_t n = points.size();
    VELTRANE_CHECK_MSG(n <= kMaxIconPoints, "icon point list too long");
    if (n < 3 || radius <= 0.02f) {
        for (Vec2 p : points) out.push(p);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = points[i];
        if (!closed && (i == 0 || i + 1 == n)) {
            out.push(p);
            continue;
        }
        const Vec2 d1 = points[(i + n - 1) % n] - p;
        const Vec2 d2 = points[(i + 1) % n] - p;
        const float l1 = length(d1);
        const float l2 = length(d2);
        if (l1 < 0.0001f || l2 < 0.0001f) {
            out.push(p);
            continue;
        }
        const Vec2 u1 = d1 * (1.0f / l1);
        const Vec2 u2 = d2 * (1.0f / l2);
        const float c = std::clamp(u1.x * u2.x + u1.y * u2.y, -1.0f, 1.0f);
        if (std::fabs(c) > 0.996f) {  // almost straight, or folding back
            out.push(p);
            continue;
        }
        const float h = std::acos(c) / 2.0f;
        const float tan_h = std::tan(h);
        const float sin_h = std::sin(h);
        if (std::fabs(tan_h) < 0.0001f || std::fabs(sin_h) < 0.0001f) {
            out.push(p);
            continue;
        }
        const float t = std::min({radius / tan_h, 0.45f * l1, 0.45f * l2});
        const float rho = t * tan_h;
        const Vec2 b = u1 + u2;
        const float lb = length(b);
        if (rho < 0.03f || lb < 0.0001f) {
            out.push(p);
            continue;
        }
        const Vec2 centre = p + b * (rho / sin_h / lb);
        const Vec2 t1 = p + u1 * t - centre;
        const Vec2 t2 = p + u2 * t - centre;
        const float alpha = std::atan2(t1.y, t1.x);
        float delta = std::atan2(t2.y, t2.x) - alpha;
        if (delta > kPi) delta -= 2.0f * kPi;
        if (delta < -kPi) delta += 2.0f * kPi;
        for (size_t k = 0; k < kPointsPerRoundedCorner; ++k) {
            const float theta = alpha + delta * static_cast<float>(k) / 5.0f;
            out.push(centre + Vec2{std::cos(theta), std::sin(theta)} * rho);
        }
    }
}

void icon_polyline(const IconPen& pen, std::span<const Vec2> points, float radius) {
    if (!pen.painter) return;
    RoundedIconPoints rounded;
    round_icon_corners(points, radius, false, rounded);
    IconPointList<kMaxRoundedIconPoints> pixels;
    for (Vec2 p : rounded.points()) pixels.push(pen.map(p));
    icon_stroke_path(pen, pixels);
}

void icon_closed_outline(const IconPen& pen, std::span<const Vec2> points, float radius) {
    if (!pen.painter || !stroke_on(pen)) return;
    add_closed_path(pen, mapped(pen, points, radius, true), Color32::transparent(), pen_stroke(pen));
}

void icon_filled_polygon(const IconPen& pen, std::span<const Vec2> points, float radius) {
    if (!pen.painter || pen.fill_colour.is_transparent()) return;
    add_closed_path(pen, mapped(pen, points, radius, true), pen.fill_colour, {});
}

void icon_line(const IconPen& pen, float x1, float y1, float x2, float y2, float thickness) {
    if (!pen.painter || pen.fill_colour.is_transparent()) return;
    const Vec2 a = pen.map({x1, y1});
    const Vec2 b = pen.map({x2, y2});
    const float w = std::max(thickness / 2.0f * pen.scale, kMinLineHalfWidth);
    if (length(b - a) < 0.001f) {
        add_circle(pen, a, w, pen.fill_colour, {});
        return;
    }
    const float angle = std::atan2(b.y - a.y, b.x - a.x);
    std::vector<Vec2> capsule;
    capsule.reserve(2 * kLineCapPoints);
    for (const auto& [centre, start] : {std::pair{b, angle - kPi / 2.0f}, std::pair{a, angle + kPi / 2.0f}}) {
        for (int i = 0; i < kLineCapPoints; ++i) {
            const float theta = start + static_cast<float>(i) * kPi / 6.0f;
            capsule.push_back(centre + Vec2{std::cos(theta), std::sin(theta)} * w);
        }
    }
    add_closed_path(pen, std::move(capsule), pen.fill_colour, {});
}

void icon_rect_stroke(const IconPen& pen, float x0, float y0, float x1, float y1, float radius) {
    if (!pen.painter || !stroke_on(pen)) return;
    add_rect(pen, x0, y0, x1, y1, radius, Color32::transparent(), {pen.stroke_width, pen.stroke_colour},
             toolkit::StrokeKind::Inside);
}

void icon_rect_stroke_middle(const IconPen& pen, float x0, float y0, float x1, float y1, float radius) {
    if (!pen.painter || !stroke_on(pen)) return;
    add_rect(pen, x0, y0, x1, y1, radius, Color32::transparent(), {pen.stroke_width, pen.stroke_colour},
             toolkit::StrokeKind::Middle);
}

void icon_filled_rect(const IconPen& pen, float x0, float y0, float x1, float y1, float radius) {
    if (!pen.painter || pen.fill_colour.is_transparent()) return;
    add_rect(pen, x0, y0, x1, y1, radius, pen.fill_colour, {}, toolkit::StrokeKind::Inside);
}

void icon_arc(const IconPen& pen, float cx, float cy, float r, float start, float end, int segments) {
    if (!pen.painter) return;
    sample_arc(pen, cx, cy, r, r, start, end, clamp_segments(segments, 4));
}

void icon_elliptic_arc(const IconPen& pen, float cx, float cy, float rx, float ry, float start, float end,
                       int segments) {
    if (!pen.painter) return;
    sample_arc(pen, cx, cy, rx, ry, start, end, clamp_segments(segments, 6));
}

void icon_ellipse(const IconPen& pen, float cx, float cy, float rx, float ry, int segments) {
    if (!pen.painter || !stroke_on(pen)) return;
    const int n = clamp_segments(segments, 12);
    std::vector<Vec2> points;
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        points.push_back(pen.map({cx + rx * std::cos(theta), cy + ry * std::sin(theta)}));
    }
    add_closed_path(pen, std::move(points), Color32::transparent(), pen_stroke(pen));
}

Vec2 icon_curve_point(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float s = 1.0f - t;
    return p0 * (s * s * s) + p1 * (3.0f * s * s * t) + p2 * (3.0f * s * t * t) + p3 * (t * t * t);
}

void icon_bezier(const IconPen& pen, float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                 int segments) {
    if (!pen.painter) return;
    const int n = clamp_segments(segments, 8);
    IconPoints pixels;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        pixels.push(pen.map(icon_curve_point({x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}, t)));
    }
    icon_stroke_path(pen, pixels);
}

void icon_dot(const IconPen& pen, float cx, float cy, float r) {
    if (!pen.painter || pen.fill_colour.is_transparent()) return;
    add_circle(pen, pen.map({cx, cy}), std::max(r * pen.scale, kMinDotRadius), pen.fill_colour, {});
}

void icon_ring(const IconPen& pen, float cx, float cy, float r) {
    if (!pen.painter || !stroke_on(pen)) return;
    add_circle(pen, pen.map({cx, cy}), r * pen.scale, Color32::transparent(), {pen.stroke_width, pen.stroke_colour});
}

void icon_stroke_path(const IconPen& pen, std::span<const Vec2> pixel_points) {
    if (!pen.painter || pixel_points.size() < 2 || !stroke_on(pen)) return;  // caps belong to the stroke
    pen.painter->add(
        toolkit::PathShape{{pixel_points.begin(), pixel_points.end()}, false, Color32::transparent(), pen_stroke(pen)});
    if (pen.fill_colour.a == 255) {
        const float cap = pen.stroke_width / 2.0f;
        add_circle(pen, pixel_points.front(), cap, pen.fill_colour, {});
        add_circle(pen, pixel_points.back(), cap, pen.fill_colour, {});
    }
}

void icon_circle_points(IconPoints& out, Vec2 c, float r, float base, float step, int first, int last) {
    for (int j = first; j <= last; ++j) {
        const float angle = base + static_cast<float>(j) * step;
        out.push(c + Vec2{std::cos(angle), std::sin(angle)} * r);
    }
}

void icon_cloud_path(const IconPen& pen, float base, bool open) {
    IconPoints points;
    if (open) points.push({6.6f, base + 3.2f});
    icon_circle_points(points, {5.8f, base}, 3.2f, kPi / 2.0f, 3.2170033f / 11.0f, 0, 11);
    icon_circle_points(points, {10.3f, base - 2.6f}, 4.3f, 3.2795f, 3.0036855f / 14.0f, 1, 14);
    icon_circle_points(points, {14.5f, base + 0.3f}, 2.9f, -1.5363f, 3.1070962f / 11.0f, 1, 11);
    if (open) {
        points.push({13.4f, base + 3.2f});
        icon_polyline(pen, points, kCloudRadius);
    } else {
        icon_closed_outline(pen, points, kCloudRadius);
    }
}

}  // namespace veltrane::ui_kit
