#include "toolkit/color.h"

#include <algorithm>
#include <cmath>

#include <emmintrin.h>

namespace veltrane::toolkit {
namespace {

// Rounded half away from zero and clamped to 0..255; NaN gives 0.
uint8_t rounded_byte(float value) {
    if (!(value > 0.0f)) return 0;
    return value >= 255.0f ? 255 : static_cast<uint8_t>(std::round(value));
}

float linear_from_srgb(uint8_t byte) {
    const float s = static_cast<float>(byte) / 255.0f;
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}

uint8_t srgb_from_linear(float linear) {
    const float s = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return rounded_byte(s * 255.0f);
}

}  // namespace

Color32 Color32::from_unmultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (a == 255) return {r, g, b, 255};
    if (a == 0) return transparent();
    const float alpha = static_cast<float>(a) / 255.0f;
    return {srgb_from_linear(linear_from_srgb(r) * alpha), srgb_from_linear(linear_from_srgb(g) * alpha),
            srgb_from_linear(linear_from_srgb(b) * alpha), a};
}

// Each channel × factor + 0.5, clamped to 0..255 and truncated, NaN giving 0 (max keeps its second operand
// for NaN): the four channels at once, as the painters scale tens of thousands of vertex colours a frame.
Color32 scale_colour(Color32 c, float k) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(c.word()));
    const __m128i channels = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
    const __m128 scaled = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(channels), _mm_set1_ps(k)), _mm_set1_ps(0.5f));
    const __m128 clamped = _mm_min_ps(_mm_max_ps(scaled, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    const __m128i words = _mm_cvttps_epi32(clamped);
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(words, zero), zero);
    return Color32::from_word(static_cast<uint32_t>(_mm_cvtsi128_si32(packed)));
}

Color32 linear_scale_colour(Color32 c, float k) {
    // The stored bytes are premultiplied in sRGB, so alpha decodes to linear light with the colour channels:
    // scaling all four there keeps the colour's hue and every channel at or under alpha. A channel above
    // alpha (only from an input that already had one) lifts alpha, so the result is always valid and never
    // lightens what lies beneath beyond its own colour.
    const auto scaled = [k](uint8_t byte) { return srgb_from_linear(linear_from_srgb(byte) * k); };
    const Color32 out{scaled(c.r), scaled(c.g), scaled(c.b), scaled(c.a)};
    return {out.r, out.g, out.b, std::max({out.a, out.r, out.g, out.b})};
}

Color32 blend_over(Color32 base, Color32 top) {
    const unsigned keep = 255u - top.a;
    auto channel = [keep](uint8_t below, uint8_t above) {
        const unsigned sum = above + (below * keep + 127u) / 255u;
        return static_cast<uint8_t>(sum > 255u ? 255u : sum);
    };
    return {channel(base.r, top.r), channel(base.g, top.g), channel(base.b, top.b), channel(base.a, top.a)};
}

}  // namespace veltrane::toolkit
