/*
 * Blends, shades and re-weights colours, and paints the dimming scrim built on them. Most results
 * pass through one rounding step that turns a float into a channel byte; the plain interpolation
 * rounds by itself. Colours are stored with their channels multiplied by alpha, so code that sets
 * a new alpha first divides the old one out.
 */
#include "ui_kit/theme/colour_mix.h"

#include <cmath>

#include "base/numbers.h"

namespace veltrane::ui_kit {

using toolkit::Color32;

// Clamped before rounding, which gives the same byte as rounding first; the whole part and the exact
// remainder round it half away from zero without a call into the maths library (every vertex colour of the
// meters and the waterfall goes through here).
uint8_t mixed_channel(float value) {
    const float clamped = clampf(value, 0.0f, 255.0f);
    const auto whole = static_cast<uint8_t>(clamped);
    // For example 127.5 gives 127 with remainder 0.5, hence 128. At the upper limit of 255 the
    // remainder is 0, so the increment cannot wrap.
    return clamped - static_cast<float>(whole) >= 0.5f ? static_cast<uint8_t>(whole + 1) : whole;
}

Color32 colour_from_mixed(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (a == 0) return Color32::transparent();
    return Color32::from_unmultiplied(r, g, b, a);  // alpha 255 keeps the channels as they are
}

Color32 unmultiplied_channels(Color32 c) {
    // Alpha 0 would divide by zero, and at 255 stored and plain channels are equal. Otherwise a
    // stored 64 at alpha 128 becomes 127.5, rounded to 128.
    if (c.a == 0 || c.a == 255) return c;
    const auto channel = [&](uint8_t v) { return mixed_channel(static_cast<float>(v) * 255.0f / static_cast<float>(c.a)); };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

// The alpha is on the byte scale from 0 to 255, not a fraction.
Color32 with_unmultiplied_alpha(Color32 colour, float alpha) {
    const Color32 plain = unmultiplied_channels(colour);
    return Color32::from_unmultiplied(plain.r, plain.g, plain.b, mixed_channel(alpha));
}

// Ignores both alphas and returns an opaque colour; t is not clamped, only the resulting channels
// are.
Color32 mix_rgb(Color32 a, Color32 b, float t) {
    const auto channel = [t](uint8_t x, uint8_t y) {
        return mixed_channel(static_cast<float>(y) * t + static_cast<float>(x) * (1.0f - t));
    };
    return Color32::from_rgb(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b));
}

Color32 mix_colours(Color32 a, Color32 b, float t) {
    t = clampf(t, 0.0f, 1.0f);
    const auto channel = [t](uint8_t x, uint8_t y) {
        return mixed_channel(static_cast<float>(y) * t + static_cast<float>(x) * (1.0f - t));
    };
    return colour_from_mixed(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

Color32 shade_colour(Color32 c, bool toward_black, float t) {
    if (c.a == 0) return Color32::transparent();
    const float level = toward_black ? 0.0f : 255.0f;
    const auto channel = [&](uint8_t v) { return mixed_channel(static_cast<float>(v) * (1.0f - t) + level * t); };
    return colour_from_mixed(channel(c.r), channel(c.g), channel(c.b), c.a);
}

Color32 lerp_colour(Color32 a, Color32 b, float t) {
    const auto channel = [t](uint8_t x, uint8_t y) {
        // Adding 0.5 before the cut to a whole number rounds to nearest: halfway from 100 to 101
        // gives 101.
        const float v = static_cast<float>(x) * (1.0f - t) + static_cast<float>(y) * t + 0.5f;
        return static_cast<uint8_t>(clampf(v, 0.0f, 255.0f));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

void paint_scrim(const toolkit::Painter& painter, const toolkit::Rect& rect, uint8_t corner_radius, bool strong,
                 float amount) {
    amount = clampf(amount, 0.0f, 1.0f);
    // The negated comparisons also turn away sizes that are not a number.
    if (amount <= 0.002f || !(rect.width() > 2.0f) || !(rect.height() > 2.0f)) return;
    // At full amount the alpha is 128 or 52; a strong scrim at half amount gets 64.
    const uint8_t alpha = mixed_channel(amount * (strong ? 128.0f : 52.0f));
    const Color32 colour = strong ? colour_from_mixed(8, 10, 14, alpha) : colour_from_mixed(15, 20, 30, alpha);
    painter.with_clip_rect(rect).rect_filled(rect, toolkit::CornerRadius::same(corner_radius), colour);
}

}  // namespace veltrane::ui_kit
