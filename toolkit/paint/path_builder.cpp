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

void add_arc(std::vector<Vec2>& path, Vec2 center, float radius, float from, int segments) {
    for (int i = 0; i <= segments; ++i) {
        const float angle = from + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        path.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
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
}

void CircleOutline::trace(std::vector<Vec2>& path, float offset) const {
    const float r = std::max(0.0f, radius + offset);
    for (int i = 0; i < segments; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        path.push_back({center.x + r * std::cos(angle), center.y + r * std::sin(angle)});
    }
}

RoundedRectOutline::RoundedRectOutline(const Rect& r, CornerRadius radius, float pixels_per_point) : rect(r) {
    const float half = std::max(0.0f, std::min(r.width(), r.height()) * 0.5f);
    const uint8_t given[4] = {radius.nw, radius.ne, radius.sw, radius.se};
    for (int i = 0; i < 4; ++i) {
        radii[i] = std::min(static_cast<float>(given[i]), half);
        segments[i] = radii[i] > 0.0f ? std::max(1, (circle_segments(radii[i] * pixels_per_point) + 3) / 4) : 0;
    }
}

void RoundedRectOutline::trace(std::vector<Vec2>& path, float offset) const {
    Rect r{rect.min - Vec2{offset, offset}, rect.max + Vec2{offset, offset}};
    if (r.min.x > r.max.x) r.min.x = r.max.x = (rect.min.x + rect.max.x) * 0.5f;
    if (r.min.y > r.max.y) r.min.y = r.max.y = (rect.min.y + rect.max.y) * 0.5f;
    auto corner = [&](int i, Vec2 sharp, Vec2 inward, float from) {
        if (segments[i] == 0) {
            path.push_back(sharp);
            return;
        }
        const float radius = std::max(0.0f, radii[i] + offset);
        add_arc(path, {sharp.x + inward.x * radius, sharp.y + inward.y * radius}, radius, from, segments[i]);
    };
    corner(0, r.min, {1, 1}, kPi);
    corner(1, {r.max.x, r.min.y}, {-1, 1}, 1.5f * kPi);
    corner(3, r.max, {-1, -1}, 0.0f);
    corner(2, {r.min.x, r.max.y}, {1, -1}, 0.5f * kPi);
}

}  // namespace veltrane::toolkit
