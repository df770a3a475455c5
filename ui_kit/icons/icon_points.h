#pragma once
// Point lists of icon shapes: a fixed-capacity list on the stack, so building an icon's temporary lists
// never allocates. The longest list a design builds has under 64 points; corner rounding turns each point
// into at most 6.

#include <array>
#include <cstddef>
#include <span>

#include "base/check.h"
#include "toolkit/geometry.h"

namespace veltrane::ui_kit {

inline constexpr size_t kMaxIconPoints = 64;
inline constexpr size_t kPointsPerRoundedCorner = 6;
inline constexpr size_t kMaxRoundedIconPoints = kMaxIconPoints * kPointsPerRoundedCorner;

template <size_t Capacity>
class IconPointList {
public:
    // Going past the capacity is a fault in a design's table: a check fails.
    void push(toolkit::Vec2 p) {
        VELTRANE_CHECK_MSG(size_ < Capacity, "icon point list is full");
        points_[size_++] = p;
    }
    void clear() { size_ = 0; }
    size_t size() const { return size_; }
    std::span<const toolkit::Vec2> points() const { return {points_.data(), size_}; }
    operator std::span<const toolkit::Vec2>() const { return points(); }

private:
    std::array<toolkit::Vec2, Capacity> points_;
    size_t size_ = 0;
};

using IconPoints = IconPointList<kMaxIconPoints>;
using RoundedIconPoints = IconPointList<kMaxRoundedIconPoints>;

}  // namespace veltrane::ui_kit
