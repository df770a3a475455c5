#pragma once
// The toolkit colour: red, green, blue, alpha bytes with alpha premultiplied, as the renderers blend
// them (ONE, ONE_MINUS_SRC_ALPHA).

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

    friend constexpr bool operator==(Color32, Color32) = default;
};

}  // namespace veltrane::toolkit
