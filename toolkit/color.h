#pragma once
// The toolkit colour: red, green, blue, alpha bytes with alpha premultiplied, as the renderers blend
// them (ONE, ONE_MINUS_SRC_ALPHA). As one word it reads 0xAABBGGRR (red in the lowest byte).

#include <cstdint>

namespace veltrane::toolkit {

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    static constexpr Color32 transparent() { return {0, 0, 0, 0}; }
    static constexpr Color32 from_rgb(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }
    static constexpr Color32 from_premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return {r, g, b, a}; }
    // From unmultiplied sRGB channels: each channel is decoded to linear light, multiplied by
    // alpha / 255 and encoded back to sRGB.
    static Color32 from_unmultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    static constexpr Color32 from_word(uint32_t word) {
        return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
                static_cast<uint8_t>(word >> 24)};
    }
    constexpr uint32_t word() const {
        return uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16 | uint32_t{a} << 24;
    }
    constexpr bool is_transparent() const { return a == 0 && r == 0 && g == 0 && b == 0; }

    friend constexpr bool operator==(Color32, Color32) = default;
};

// Byte scaling: every stored channel, alpha included, becomes channel × factor + 0.5 clamped to 0..255
// and truncated. Fading, dimming and the painters' opacity use it.
Color32 scale_colour(Color32 colour, float factor);

// Linear-light scaling: all four premultiplied components are decoded from sRGB to linear light,
// multiplied by the factor and encoded back (alpha, raised to the largest colour channel should the input
// have had one above it). The result is always a valid premultiplied colour of the same hue. Glows use it.
Color32 linear_scale_colour(Color32 colour, float factor);

// `top` composited over `base`: per channel min(255, top + floor((base × (255 − top alpha) + 127) / 255)).
Color32 blend_over(Color32 base, Color32 top);

}  // namespace veltrane::toolkit
