/*
 * Builds the studio's theme by starting from the kit's dark or light theme and overwriting some of
 * its tokens. Tokens that are not assigned here keep the kit's value.
 */
#include "app/state/studio_palette.h"

#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using toolkit::Color32;

constexpr Color32 rgb(uint32_t hex) {
    // The casts keep the low eight bits of each shift: 0xFF7445 gives 0xFF, 0x74 and 0x45.
    return Color32::from_rgb(static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8), static_cast<uint8_t>(hex));
}

}  // namespace

StudioPalette build_studio_palette(bool dark) {
    StudioPalette palette = dark ? ui_kit::dark_theme() : ui_kit::light_theme();
    palette.background = rgb(dark ? 0x090B12 : 0xFAF9F7);
    palette.surface = rgb(dark ? 0x121520 : 0xF1F0ED);
    palette.raised = rgb(dark ? 0x1F2332 : 0xE2E1DF);
    palette.text = rgb(dark ? 0xF3F2EE : 0x1B1C22);
    palette.text_muted = rgb(dark ? 0xB2B3C1 : 0x4A4B56);
    palette.border = rgb(dark ? 0x33384B : 0xC8C7C7);
    palette.accent = rgb(dark ? 0xFF7445 : 0xBA3F18);
    // The mixes from here on read raised, text and accent from the palette, so they must come
    // after those tokens are replaced; earlier they would blend the kit's colours.
    palette.accent_strong = dark ? palette.accent : ui_kit::lerp_colour(palette.accent, palette.text, 0.22f);
    palette.on_accent = palette.background;  // content on the accent takes the page colour
    palette.accent_tint = ui_kit::lerp_colour(palette.raised, palette.accent, dark ? 0.10f : 0.08f);
    palette.hover_fill = ui_kit::lerp_colour(palette.raised, palette.text, 0.085f);
    palette.success = rgb(dark ? 0x39F0D6 : 0x00776B);
    return palette;
}

}  // namespace veltrane
