/*
 * Turns two hand-written palettes into KitTheme values. Both public functions fill a Palette by
 * position and pass it to from_palette, which unpacks the packed colours, mixes the accent tint
 * and sets the flags. Each call builds a fresh value and touches no shared state.
 */
#include "ui_kit/theme/kit_theme.h"

#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

// A palette as written: #RRGGBB per token, all but the accent tint, which is mixed from surface and accent.
struct Palette {
    // The palettes are brace-filled in this order, so two swapped entries of the same type would
    // still compile.
    uint32_t background, surface, raised, text, text_muted, border, accent, accent_strong, on_accent, hover_fill,
        danger, success, warning;
    bool dark;
};

constexpr toolkit::Color32 hex(uint32_t rgb) {
    return toolkit::Color32::from_rgb(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                      static_cast<uint8_t>(rgb));
}

KitTheme from_palette(const Palette& p) {
    KitTheme t;
    t.background = hex(p.background);
    t.surface = hex(p.surface);
    t.raised = hex(p.raised);
    t.text = hex(p.text);
    t.text_muted = hex(p.text_muted);
    t.border = hex(p.border);
    t.accent = hex(p.accent);
    t.accent_strong = hex(p.accent_strong);
    t.on_accent = hex(p.on_accent);
    // Needs surface and accent set first. Dark red channel: 79 × 0.14 + 21 × 0.86 = 29.12, stored
    // as 0x1D.
    t.accent_tint = mix_rgb(t.surface, t.accent, p.dark ? 0.14f : 0.08f);
    t.hover_fill = hex(p.hover_fill);
    t.danger = hex(p.danger);
    t.success = hex(p.success);
    t.warning = hex(p.warning);
    t.reduce_motion = false;
    t.dark = p.dark;
    t.comfortable = true;
    return t;
}

}  // namespace

KitTheme dark_theme() {
    return from_palette({0x0E0F14, 0x15171E, 0x1D202A, 0xF4F5FA, 0x9CA2B2, 0x2D313F, 0x4F5DF0, 0x94A3FF, 0xFFFFFF,
                         0x262A36, 0xFA786C, 0x34D399, 0xFBBF24, true});
}

KitTheme light_theme() {
    return from_palette({0xF8F9FC, 0xF0F2F7, 0xFFFFFF, 0x17191F, 0x5C616E, 0xDFE3EC, 0x4353FF, 0x3442D4, 0xFFFFFF,
                         0xE8EBF3, 0xB91C1C, 0x0A7248, 0xA44800, false});
}

}  // namespace veltrane::ui_kit
