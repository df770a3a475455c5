/*
 * Gives each controls page its colours. stage_style picks a row by tab, and stage_theme and
 * stage_hardware_skin each derive from that one row what the kit's widgets and the hardware
 * painters draw with, so a colour changed in the table reaches both.
 */
#include "app/views/common/controls/stage_style.h"

#include <iterator>

#include "app/state/studio_palette.h"
#include "base/check.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane {
namespace {

using toolkit::Color32;

constexpr Color32 stage_rgb(uint8_t r, uint8_t g, uint8_t b) { return Color32::from_rgb(r, g, b); }

// The tab number is the index, so the order of the rows must not change; their number is also the
// limit that stage_style checks.
constexpr StageStyle kStageStyles[] = {
    {"digital", stage_rgb(205, 216, 223), stage_rgb(18, 29, 40), stage_rgb(22, 56, 82), stage_rgb(70, 221, 249), 7, 8},        // Tone
    {"serif", stage_rgb(38, 15, 64), stage_rgb(255, 233, 255), stage_rgb(228, 153, 254), stage_rgb(255, 181, 105), 9, 3},      // Contour
    {"serif", stage_rgb(40, 49, 47), stage_rgb(255, 237, 205), stage_rgb(217, 147, 98), stage_rgb(255, 193, 109), 1, 9},       // Dynamics
    {"script", stage_rgb(255, 204, 57), stage_rgb(33, 21, 19), stage_rgb(179, 51, 20), stage_rgb(255, 106, 29), 10, 2},        // Colour
    {"serif", stage_rgb(4, 44, 42), stage_rgb(217, 255, 233), stage_rgb(226, 203, 125), stage_rgb(89, 239, 196), 3, 1},       // Image
    {"barlow", stage_rgb(34, 36, 40), stage_rgb(243, 241, 221), stage_rgb(218, 250, 72), stage_rgb(218, 251, 87), 6, 10},      // Limit
    {"digital", stage_rgb(16, 23, 44), stage_rgb(215, 232, 255), stage_rgb(114, 154, 255), stage_rgb(69, 255, 235), 6, 4},     // Overview
};

}  // namespace

StageStyle stage_style(uint8_t tab) {
    VELTRANE_CHECK_MSG(tab < std::size(kStageStyles), "stage tab above 6");
    return kStageStyles[tab];
}

ui_kit::KitTheme stage_theme(const StageStyle& style) {
    // Light ink implies a dark body, so the ink's red alone decides: Tone (18) and Colour (33)
    // come out light, the other pages dark. The palette comes first because the lines below
    // overwrite parts of it.
    ui_kit::KitTheme theme = build_studio_palette(style.ink.r >= 126);
    theme.surface = style.body;
    theme.text = style.ink;
    theme.text_muted = ui_kit::mix_colours(style.ink, style.body, 0.13f);
    theme.border = ui_kit::mix_colours(style.ink, style.body, 0.73f);
    theme.accent_strong = theme.dark ? style.glow : style.accent;
    theme.hover_fill = ui_kit::mix_colours(style.body, style.ink, 0.12f);
    return theme;
}

studio_kit::HardwareSkin stage_hardware_skin(const StageStyle& style) {
    return {style.ink, style.glow, style.style_number_2};
}

toolkit::StyleHandle stage_theme_style(const toolkit::Ui& region, const ui_kit::KitTheme& theme) {
    // The theme's visuals go onto a fresh copy, so widgets drawn in the region outside the scope
    // keep their look.
    auto style = std::make_shared<toolkit::Style>(region.style());
    ui_kit::apply_theme_visuals(theme, *style);
    return style;
}

}  // namespace veltrane
