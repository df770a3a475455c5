/*
 * Builds the points of a three-quarter arc from the input clock and paints them as one stroked
 * path in a square taken from the layout. The widget stores no angle between frames: the time
 * alone decides it, so a skipped frame makes the arc jump ahead instead of slowing it. Painting
 * and the request for another frame happen together, and only while the region is visible.
 */
#include "toolkit/widgets/spinner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/ui/widget_visuals.h"

namespace veltrane::toolkit {
namespace {

constexpr int kArcSegments = 24;
constexpr float kArcSweep = 1.5f * std::numbers::pi_v<float>;  // three quarters of a turn

float stroke_width(float side) { return std::max(side / 7.0f, 1.0f); }

}  // namespace

std::vector<Vec2> spinner_arc(const Rect& square, double time) {
    const float side = std::min(square.width(), square.height());
    // Half the stroke comes off so the line's outer edge stays inside the square: side 14 gives
    // stroke 2 and radius 6. Tiny sides would go negative and end at 0.
    const float radius = std::max(side * 0.5f - stroke_width(side) * 0.5f, 0.0f);
    const Vec2 centre = (square.min + square.max) * 0.5f;
    // Whole turns are dropped before the conversion to keep the angle precise after long runs.
    const float turn = static_cast<float>(time - std::floor(time));
    const float start = turn * 2.0f * std::numbers::pi_v<float>;
    std::vector<Vec2> points;
    points.reserve(kArcSegments + 1);
    for (int i = 0; i <= kArcSegments; ++i) {
        const float angle = start - kArcSweep * static_cast<float>(i) / kArcSegments;
        points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

Response Spinner::show(Ui& ui) const {
    // An infinite or NaN size falls back to 14, and a negative one becomes 0.
    const float side = std::isfinite(size) ? std::max(size, 0.0f) : kSpinnerSize;
    Response response = ui.allocate_exact_size({side, side}, Sense::hover());
    if (ui.is_visible()) {
        PathShape arc;
        arc.points = spinner_arc(response.rect, ui.ctx().input().time());
        arc.stroke.width = stroke_width(side);
        arc.stroke.color = colour.value_or(text_color(ui.style()));
        ui.painter().add(std::move(arc));
        ui.ctx().request_repaint();
    }
    return response;
}

}  // namespace veltrane::toolkit
