#pragma once
// Where something of a known size sits relative to an anchor point: one of left, centre or right
// horizontally and top, centre or bottom vertically.

#include <cstdint>

#include "toolkit/geometry.h"

namespace veltrane::toolkit {

enum class Align : uint8_t { Min, Center, Max };

struct Align2 {
    Align x = Align::Min;
    Align y = Align::Min;

    static constexpr Align2 left_top() { return {Align::Min, Align::Min}; }
    static constexpr Align2 center_top() { return {Align::Center, Align::Min}; }
    static constexpr Align2 right_top() { return {Align::Max, Align::Min}; }
    static constexpr Align2 left_center() { return {Align::Min, Align::Center}; }
    static constexpr Align2 center_center() { return {Align::Center, Align::Center}; }
    static constexpr Align2 right_center() { return {Align::Max, Align::Center}; }
    static constexpr Align2 left_bottom() { return {Align::Min, Align::Max}; }
    static constexpr Align2 center_bottom() { return {Align::Center, Align::Max}; }
    static constexpr Align2 right_bottom() { return {Align::Max, Align::Max}; }

    // The rectangle of `size` placed so that its point named by this alignment lies at `anchor`.
    constexpr Rect anchor_size(Vec2 anchor, Vec2 size) const {
        const auto start = [](Align a, float at, float extent) {
            return a == Align::Min ? at : a == Align::Center ? at - extent / 2.0f : at - extent;
        };
        return Rect::from_min_size({start(x, anchor.x, size.x), start(y, anchor.y, size.y)}, size);
    }
    friend constexpr bool operator==(Align2, Align2) = default;
};

}  // namespace veltrane::toolkit
