/*
 * Plain value functions on rectangles that return a new rectangle or a test result and keep no
 * state. Two notions of empty exist side by side: union_rects skips only inverted rectangles,
 * while rect_is_positive also rejects those of zero width or height.
 */
#pragma once
// Small rectangle operations the layout regions and containers share.

#include <algorithm>

#include "toolkit/geometry.h"

namespace veltrane::toolkit {

inline Vec2 rect_center(const Rect& r) { return {(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f}; }
inline Rect expand_rect(const Rect& r, float amount) {
    return {{r.min.x - amount, r.min.y - amount}, {r.max.x + amount, r.max.y + amount}};
}
inline Rect expand_rect(const Rect& r, Vec2 amount) {
    return {{r.min.x - amount.x, r.min.y - amount.y}, {r.max.x + amount.x, r.max.y + amount.y}};
}
// Margins wider than the rectangle invert it; nothing is clamped here. A width of 10 with margins
// of 6 on both sides ends with max.x 2 below min.x.
inline Rect shrink_by_margin(const Rect& r, const Margin& m) {
    return {{r.min.x + m.left, r.min.y + m.top}, {r.max.x - m.right, r.max.y - m.bottom}};
}
inline Rect grow_by_margin(const Rect& r, const Margin& m) {
    return {{r.min.x - m.left, r.min.y - m.top}, {r.max.x + m.right, r.max.y + m.bottom}};
}
inline Vec2 margin_sum(const Margin& m) { return {m.left + m.right, m.top + m.bottom}; }
inline Rect translate_rect(const Rect& r, Vec2 by) { return {r.min + by, r.max + by}; }
inline bool rect_is_positive(const Rect& r) { return r.max.x > r.min.x && r.max.y > r.min.y; }
inline bool rects_intersect(const Rect& a, const Rect& b) {
    // Edges that merely touch count as intersecting.
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}
// The smallest rectangle holding both; an inverted (empty) rectangle adds nothing.
inline Rect union_rects(const Rect& a, const Rect& b) {
    // The negated form also treats a NaN coordinate as empty. A zero-size rectangle is not empty
    // and still stretches the union to its point.
    if (!(a.max.x >= a.min.x && a.max.y >= a.min.y)) return b;
    if (!(b.max.x >= b.min.x && b.max.y >= b.min.y)) return a;
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}
// An empty rectangle at a point, which any union replaces.
inline Rect nothing_at(Vec2 p) { return {{p.x + 1.0f, p.y + 1.0f}, p}; }

}  // namespace veltrane::toolkit
