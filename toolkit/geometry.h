#pragma once
// Points and rectangles in the toolkit's logical units (points; physical pixels = points × pixels per
// point).

namespace veltrane::toolkit {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float f) { return {a.x * f, a.y * f}; }
    friend constexpr bool operator==(Vec2, Vec2) = default;
};

struct Rect {
    Vec2 min;
    Vec2 max;

    static constexpr Rect from_min_size(Vec2 min, Vec2 size) { return {min, min + size}; }
    constexpr float width() const { return max.x - min.x; }
    constexpr float height() const { return max.y - min.y; }
    constexpr Vec2 size() const { return {width(), height()}; }
    constexpr bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Inner margins of a frame or menu, one per side.
struct Margin {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    static constexpr Margin same(float m) { return {m, m, m, m}; }
    friend constexpr bool operator==(const Margin&, const Margin&) = default;
};

}  // namespace veltrane::toolkit
