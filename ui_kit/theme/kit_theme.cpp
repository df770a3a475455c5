#include "ui_kit/theme/kit_theme.h"

#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

constexpr toolkit::Color32 hex(uint32_t rgb) {
    return toolkit::Color32::from_rgb(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                      static_cast<uint8_t>(rgb));
}

}  // namespace

KitTheme dark_theme() {
    KitTheme t;
    t.background = hex(0x0E0F14);
    t.surface = hex(0x15171E);
    t.raised = hex(0x1D202A);
    t.text = hex(0xF4F5FA);
    t.text_muted = hex(0x9CA2B2);
    t.border = hex(0x2D313F);
    t.accent = hex(0x4F5DF0);
    t.accent_strong = hex(0x94A3FF);
    t.on_accent = hex(0xFFFFFF);
    t.accent_tint = mix_rgb(t.surface, t.accent, 0.14f);
    t.hover_fill = hex(0x262A36);
    t.danger = hex(0xFA786C);
    t.success = hex(0x34D399);
    t.warning = hex(0xFBBF24);
    t.reduce_motion = false;
    t.dark = true;
    t.comfortable = true;
    return t;
}

KitTheme light_theme() {
    KitTheme t;
    t.background = hex(0xF8F9FC);
    t.surface = hex(0xF0F2F7);
    t.raised = hex(0xFFFFFF);
    t.text = hex(0x17191F);
    t.text_muted = hex(0x5C616E);
    t.border = hex(0xDFE3EC);
    t.accent = hex(0x4353FF);
    t.accent_strong = hex(0x3442D4);
    t.on_accent = hex(0xFFFFFF);
    t.accent_tint = mix_rgb(t.surface, t.accent, 0.08f);
    t.hover_fill = hex(0xE8EBF3);
    t.danger = hex(0xB91C1C);
    t.success = hex(0x0A7248);
    t.warning = hex(0xA44800);
    t.reduce_motion = false;
    t.dark = false;
    t.comfortable = true;
    return t;
}

}  // namespace veltrane::ui_kit
