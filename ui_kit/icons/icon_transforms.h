#pragma once
// Constant point tables made from another by mirroring, turning or shifting it on the 20-unit grid, so that
// sibling icons share their geometry exactly. Turns are about the grid's centre (10, 10) and clockwise on
// screen (y grows downward).

#include <array>
#include <cstddef>

#include "toolkit/geometry.h"

namespace veltrane::ui_kit {

constexpr toolkit::Vec2 mirror_x(toolkit::Vec2 p) {
    return {20 - p.x, p.y};
}
constexpr toolkit::Vec2 mirror_y(toolkit::Vec2 p) {
    return {p.x, 20 - p.y};
}
constexpr toolkit::Vec2 turn_quarter(toolkit::Vec2 p) {
    return {20 - p.y, p.x};
}
constexpr toolkit::Vec2 turn_half(toolkit::Vec2 p) {
    return {20 - p.x, 20 - p.y};
}
constexpr toolkit::Vec2 turn_three_quarters(toolkit::Vec2 p) {
    return {p.y, 20 - p.x};
}

template <size_t N, class Map>
constexpr std::array<toolkit::Vec2, N> map_points(const toolkit::Vec2 (&points)[N], Map map) {
    std::array<toolkit::Vec2, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = map(points[i]);
    return out;
}

template <size_t N, class Map>
constexpr std::array<toolkit::Vec2, N> map_points(const std::array<toolkit::Vec2, N>& points, Map map) {
    std::array<toolkit::Vec2, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = map(points[i]);
    return out;
}

template <size_t N>
constexpr std::array<toolkit::Vec2, N> shifted(const toolkit::Vec2 (&points)[N], toolkit::Vec2 by) {
    return map_points(points, [by](toolkit::Vec2 p) { return p + by; });
}

}  // namespace veltrane::ui_kit
