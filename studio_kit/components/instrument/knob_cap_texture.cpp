/*
 * Computes the cap images texel by texel on the CPU. knob_cap_image joins a style's table row with
 * a geometry table that all styles share, asks pixel_shade for a base colour and a signed amount,
 * and mixes that colour toward white or black. knob_cap_print puts the result behind a cache keyed
 * by style, so the shading loop is run by the maker it hands over and not by each paint. The
 * geometry table is built on first use and then only read.
 */
#include "studio_kit/components/instrument/knob_cap_texture.h"

#include <array>
#include <cmath>
#include <vector>

#include "base/check.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/instrument/cached_print.h"

namespace veltrane::studio_kit {

using toolkit::Color32;

namespace {


constexpr float kMetal = -0.065f;
constexpr float kPainted = -0.12f;

// The row index is the style number. cap_skirt_colour, ring_face_shade and the pointer code in
// knob_cap.cpp switch on the same numbers, so moving a row means changing those too.
constexpr std::array<CapStyle, kCapStyleCount> kStyles = {{
    {kMetal, true, false, rgb(0x232426), 0.74f, 29},
    {kMetal, true, false, rgb(0x232426), 0.89f, 29},
    {kPainted, false, false, rgb(0xF4E0AE), 0.62f, 11},
    {kPainted, false, true, rgb(0xECBD74), 0.82f, 52},
    {kPainted, false, true, rgb(0xC7CBD0), 0.82f, 52},
    {kPainted, false, false, rgb(0xFFEDD1), 0.74f, 29},
    {kMetal, true, true, rgb(0x384150), 0.74f, 52},
    {kPainted, false, true, rgb(0xB2B6B5), 0.62f, 52},
    {kPainted, false, false, rgb(0xDC5133), 0.89f, 52},
    {kPainted, false, true, rgb(0xBFC4C5), 0.89f, 0},
    {kMetal, true, false, rgb(0x232426), 0.89f, 11},
    {kMetal, true, false, rgb(0x257E74), 0.77f, 15},
    {kMetal, true, false, rgb(0x852C46), 0.77f, 15},
    {kPainted, false, false, rgb(0xED9B27), 0.89f, 52},
    {kPainted, false, false, rgb(0xEEE2DC), 0.68f, 21},
    {kPainted, false, true, rgb(0xCD8D65), 0.68f, 52},
}};

// x to a small whole power, without the general pow.
float whole_power(float x, int n) {
    float result = 1.0f;
    for (int i = 0; i < n; ++i) result *= x;
    return result;
}

struct Shade {
    Color32 colour;
    float q;  // toward white when ≥ 0, toward black below, by |q| up to 1
};

// Where a texel lies on the cap and the shading terms that depend only on that place, worked out once for all
// sixteen styles: the trigonometry is most of a cap's cost.
struct CapPixel {
    float x, y;  // -1..1 across the texture
    float r, theta;
    // The even power keeps this at or above zero and gives two opposite highlights, at theta =
    // -0.7 and at pi - 0.7.
    float u;       // the broad highlight, cos^12(theta + 0.7)
    float sweep;   // the ring face's sheen, cos^6(theta - 0.9)
    float ripple;  // the machined rings, cos(95 r)
};

// Every style's rim lies inside the unit circle, so texels at r >= 1 stay clear whatever the style.
constexpr float kPastEveryEdge = 1.0f;

// One entry per texel, row by row, in the order of ColorImage's pixels, so knob_cap_image can walk
// both with a single index.
const std::vector<CapPixel>& cap_geometry() {
    static const std::vector<CapPixel> pixels = [] {
        std::vector<CapPixel> out(kCapTextureSide * kCapTextureSide);
        const float half = static_cast<float>(kCapTextureSide) / 2.0f;
        for (uint64_t j = 0; j < kCapTextureSide; ++j) {
            for (uint64_t i = 0; i < kCapTextureSide; ++i) {
                CapPixel& g = out[j * kCapTextureSide + i];
                // The 0.5 samples texel centres: column 0 gives -0.993 and column 135 gives 0.993.
                // No centre falls on 0, so atan2 always has a real direction to work on.
                g.x = (static_cast<float>(i) + 0.5f) / half - 1.0f;
                g.y = (static_cast<float>(j) + 0.5f) / half - 1.0f;
                g.r = std::hypot(g.x, g.y);
                // The angle terms stay zero out here. knob_cap_image skips these texels by the
                // same test and must go on doing so.
                if (g.r >= kPastEveryEdge) continue;
                g.theta = std::atan2(g.y, g.x);
                g.u = whole_power(std::cos(g.theta + 0.7f), 12);
                g.sweep = whole_power(std::cos(g.theta - 0.9f), 6);
                g.ripple = std::cos(95.0f * g.r);
            }
        }
        return out;
    }();
    return pixels;
}

// The face's machined rings: fine concentric ripples over a broad sheen.
float ring_face_shade(uint8_t style, const CapStyle& s, const CapPixel& g, float light) {
    float sheen;
    if (style == 9) {
        sheen = 0.46f * g.u - 0.26f * std::sin(4.0f * g.theta + 0.35f) + 0.11f;
    } else {
        const float a = s.metal ? 0.09f : 0.19f;
        const float b = s.metal ? 0.18f : 0.49f;
        sheen = a * g.sweep + b * g.u - 0.19f;
    }
    // The ripple repeats every 2 pi / 95 = 0.066 of the radius, about 4.5 texels; a much higher
    // frequency would be too fine for this image size.
    return 0.037f * g.ripple + sheen + 0.13f * light;
}

// Picks the zone from the outside in, each test relying on the ones before it. Style 9 has edge
// 0.997 and face radius 0.89, so its rim is r above 0.962, then come skirt, groove (0.89 to 0.93),
// bevel (above 0.845) and the ringed face.
Shade pixel_shade(uint8_t style, const CapStyle& s, Color32 skirt, const CapPixel& g, float ridge, float edge) {
    const float light = -0.42f * g.x - 0.9f * g.y;
    if (g.r > edge - 0.035f) return {skirt, 0.48f * light - 0.2f};
    // Has to come before the face_radius test, which would otherwise claim the groove as plain
    // skirt.
    if (style == 9 && g.r >= 0.89f && g.r < 0.93f) return {skirt, -0.7f};  // the groove
    if (g.r > s.face_radius) return {skirt, 0.44f * light + 0.19f * ridge + 0.11f * g.u - 0.2f};
    if (g.r > s.face_radius - 0.045f) return {s.face, 0.65f * light + 0.07f};
    if (s.rings) return {s.face, ring_face_shade(style, s, g, light)};
    return {s.face, 0.11f * (1.0f - g.r) + 0.15f * light + s.offset};
}

}  // namespace

const CapStyle& cap_style(uint8_t style) {
    VELTRANE_CHECK_MSG(style < kCapStyleCount, "knob cap style past the table");
    return kStyles[style];
}

Color32 cap_skirt_colour(uint8_t style) {
    switch (style) {
        case 9:
            return rgb(0xADB3B6);
        case 4: case 5: case 8: case 11: case 12: case 13: case 14:
            return cap_style(style).face;
        default:
            return rgb(0x202123);
    }
}

toolkit::ColorImage knob_cap_image(uint8_t style) {
    const CapStyle& s = cap_style(style);
    const Color32 skirt = cap_skirt_colour(style);
    const std::vector<CapPixel>& pixels = cap_geometry();
    toolkit::ColorImage image = toolkit::ColorImage::filled(kCapTextureSide, kCapTextureSide, Color32::transparent());
    for (size_t p = 0; p < pixels.size(); ++p) {
        const CapPixel& g = pixels[p];
        if (g.r >= kPastEveryEdge) continue;
        const float ridge = s.ridges == 0 ? 1.0f : std::cos(static_cast<float>(s.ridges) * g.theta);
        // ridge runs from -1 to 1, so 11 ridges give deep scallops between 0.922 and 0.998, while
        // other counts give a fine knurl between 0.973 and 0.997. Both stay below kPastEveryEdge;
        // a larger swing would be cut off there.
        const float edge = s.ridges == 11 ? 0.96f + 0.038f * ridge : 0.985f + 0.012f * ridge;
        if (g.r >= edge) continue;
        const Shade shade = pixel_shade(style, s, skirt, g, ridge, edge);
        // The sign of q picks the target and its size the amount, capped at 1: the groove's -0.7
        // goes 70 % of the way to black.
        image.pixels[p] = mix_toward(shade.colour, shade.q >= 0.0f ? kOpaqueWhite : kOpaqueBlack, std::fmin(std::fabs(shade.q), 1.0f));
    }
    return image;
}

ui_kit::TexturePrint& knob_cap_print(toolkit::Context& ctx, uint8_t style) {
    cap_style(style);  // checks the style
    // The "cap" child keeps these ids apart from the "surface" ids of rack_material.cpp, which
    // start from the same root and also count from 0.
    const toolkit::WidgetId id = toolkit::WidgetId::from_text("studio-hardware").child("cap").child_number(style);
    return cached_rack_print(ctx, id, [style] { return knob_cap_image(style); });
}

}  // namespace veltrane::studio_kit
