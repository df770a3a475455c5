#include "toolkit/paint/path_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace veltrane::toolkit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kMaxDeviationPx = 0.25f;
constexpr int kMinCircleSegments = 8;
constexpr int kMaxCircleSegments = 1024;

void add_arc_directions(std::vector<Vec2>& directions, float from, int segments) {
    for (int i = 0; i <= segments; ++i) {
        const float angle = from + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        directions.push_back({std::cos(angle), std::sin(angle)});
    }
}

}  // namespace

int circle_segments(float radius_px) {
    if (!(radius_px > kMaxDeviationPx)) return kMinCircleSegments;
    const float step = std::acos(1.0f - kMaxDeviationPx / radius_px);
    const float segments = std::ceil(2.0f * kPi / step);
    return static_cast<int>(std::clamp(segments, static_cast<float>(kMinCircleSegments),
                                       static_cast<float>(kMaxCircleSegments)));
}

CircleOutline::CircleOutline(Vec2 c, float r, float pixels_per_point)
    : center(c), radius(r), segments(circle_segments(r * pixels_per_point)) {
    // The polygon's radius is grown so its area is the circle's.
    const float n = static_cast<float>(segments);
    radius = r * std::sqrt(2.0f * kPi / (n * std::sin(2.0f * kPi / n)));
    directions.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / n;
        directions.push_back({std::cos(angle), std::sin(angle)});
    }
}

void CircleOutline::trace(std::vector<Vec2>& path, float offset) const {
    const float r = std::max(0.0f, radius + offset);
    for (Vec2 d : directions) path.push_back({center.x + r * d.x, center.y + r * d.y});
}

RoundedRectOutline::RoundedRectOutline(const Rect& r, CornerRadius radius, float pixels_per_point) : rect(r) {
    const float half = std::max(0.0f, std::min(r.width(), r.height()) * 0.5f);
    const uint8_t given[4] = {radius.nw, radius.ne, radius.sw, radius.se};
    for (int i = 0; i < 4; ++i) {
        radii[i] = std::min(static_cast<float>(given[i]), half);
        segments[i] = radii[i] > 0.0f ? std::max(1, (circle_segments(radii[i] * pixels_per_point) + 3) / 4) : 0;
    }
    // Traced in the order north-west, north-east, south-east, south-west.
    const float from[4] = {kPi, 1.5f * kPi, 0.5f * kPi, 0.0f};
    for (int i : {0, 1, 3, 2}) {
        if (segments[i] > 0) add_arc_directions(directions, from[i], segments[i]);
    }
}

void RoundedRectOutline::trace(std::vector<Vec2>& path, float offset) const {
    Rect r{rect.min - Vec2{offset, offset}, rect.max + Vec2{offset, offset}};
    if (r.min.x > r.max.x) r.min.x = r.max.x = (rect.min.x + rect.max.x) * 0.5f;
    if (r.min.y > r.max.y) r.min.y = r.max.y = (rect.min.y + rect.max.y) * 0.5f;
    const Vec2* direction = directions.data();
    auto corner = [&](int i, Vec2 sharp, Vec2 inward) {
        if (segments[i] == 0) {
            path.push_back(sharp);
            return;
        }
        const float radius = std::max(0.0f, radii[i] + offset);
        const Vec2 centre{sharp.x + inward.x * radius, sharp.y + inward.y * radius};
        for (int k = 0; k <= segments[i]; ++k, ++direction) {
            path.push_back({centre.x + radius * direction->x, centre.y + radius * direction->y});
        }
    };
    corner(0, r.min, {1, 1});
    corner(1, {r.max.x, r.min.y}, {-1, 1});
    corner(3, r.max, {-1, -1});
    corner(2, {r.min.x, r.max.y}, {1, -1});
}

}  // namespace veltrane::toolkit
