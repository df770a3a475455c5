#include "toolkit/paint/path_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace veltrane::toolkit {
namespace {

constexpr float kMaxDeviationPx = 0.1f;
constexpr int kMinCircleSegments = 8;
constexpr int kMaxCircleSegments = 1024;

void add_arc(std::vector<Vec2>& path, Vec2 center, float radius, float from, float to, float pixels_per_point) {
    const int quarter = std::max(1, (circle_segments(radius * pixels_per_point) + 3) / 4);
    for (int i = 0; i <= quarter; ++i) {
        const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(quarter);
        path.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
    }
}

}  // namespace

int circle_segments(float radius_px) {
    if (!(radius_px > kMaxDeviationPx)) return kMinCircleSegments;
    const float step = std::acos(1.0f - kMaxDeviationPx / radius_px);
    const float segments = std::ceil(2.0f * std::numbers::pi_v<float> / step);
    return static_cast<int>(std::clamp(segments, static_cast<float>(kMinCircleSegments),
                                       static_cast<float>(kMaxCircleSegments)));
}

void add_circle_path(std::vector<Vec2>& path, Vec2 center, float radius, float pixels_per_point) {
    const int n = circle_segments(radius * pixels_per_point);
    for (int i = 0; i < n; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        path.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
    }
}

void add_rounded_rect_path(std::vector<Vec2>& path, const Rect& rect, const float radii[4], float pixels_per_point) {
    constexpr float pi = std::numbers::pi_v<float>;
    const float half = std::max(0.0f, std::min(rect.width(), rect.height()) * 0.5f);
    const float nw = std::min(radii[0], half), ne = std::min(radii[1], half);
    const float sw = std::min(radii[2], half), se = std::min(radii[3], half);
    auto corner = [&](float r, Vec2 sharp, Vec2 center, float from) {
        if (r > 0.0f) {
            add_arc(path, center, r, from, from + 0.5f * pi, pixels_per_point);
        } else {
            path.push_back(sharp);
        }
    };
    corner(nw, rect.min, {rect.min.x + nw, rect.min.y + nw}, pi);
    corner(ne, {rect.max.x, rect.min.y}, {rect.max.x - ne, rect.min.y + ne}, 1.5f * pi);
    corner(se, rect.max, {rect.max.x - se, rect.max.y - se}, 0.0f);
    corner(sw, {rect.min.x, rect.max.y}, {rect.min.x + sw, rect.max.y - sw}, 0.5f * pi);
}

}  // namespace veltrane::toolkit
