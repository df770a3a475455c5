#pragma once
// The plain values styles and shapes share: strokes, byte corner radii and shadows.

#include <cstdint>

#include "toolkit/color.h"

namespace veltrane::toolkit {

// Corner radii in points, one byte each. As one word, from the lowest byte: north-west, north-east,
// south-west, south-east.
struct CornerRadius {
    uint8_t nw = 0;
    uint8_t ne = 0;
    uint8_t sw = 0;
    uint8_t se = 0;

    static constexpr CornerRadius same(uint8_t r) { return {r, r, r, r}; }
    constexpr bool all_zero() const { return word() == 0; }
    static constexpr CornerRadius from_word(uint32_t word) {
        return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
                static_cast<uint8_t>(word >> 24)};
    }
    constexpr uint32_t word() const {
        return uint32_t{nw} | uint32_t{ne} << 8 | uint32_t{sw} << 16 | uint32_t{se} << 24;
    }
    friend constexpr bool operator==(CornerRadius, CornerRadius) = default;
};

struct Stroke {
    float width = 0.0f;
    Color32 color;

    bool is_empty() const { return !(width > 0.0f) || color.is_transparent(); }
    friend constexpr bool operator==(const Stroke&, const Stroke&) = default;
};

// A shadow as styles describe it, relative to the rectangle it lies under.
struct Shadow {
    int8_t offset_x = 0;
    int8_t offset_y = 0;
    uint8_t blur = 0;
    uint8_t spread = 0;
    Color32 color;

    friend constexpr bool operator==(const Shadow&, const Shadow&) = default;
};

}  // namespace veltrane::toolkit
