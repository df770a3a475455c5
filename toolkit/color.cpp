#include "toolkit/color.h"

#include <cmath>

namespace veltrane::toolkit {
namespace {

float linear_from_srgb(uint8_t byte) {
    const float s = static_cast<float>(byte) / 255.0f;
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}

uint8_t srgb_from_linear(float linear) {
    const float s = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    const float scaled = std::round(s * 255.0f);
    return static_cast<uint8_t>(scaled < 0.0f ? 0.0f : scaled > 255.0f ? 255.0f : scaled);
}

}  // namespace

Color32 Color32::from_unmultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (a == 255) return {r, g, b, 255};
    if (a == 0) return transparent();
    const float alpha = static_cast<float>(a) / 255.0f;
    return {srgb_from_linear(linear_from_srgb(r) * alpha), srgb_from_linear(linear_from_srgb(g) * alpha),
            srgb_from_linear(linear_from_srgb(b) * alpha), a};
}

}  // namespace veltrane::toolkit
