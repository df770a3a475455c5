/*
 * Looks up the fixed style of a stage tab and turns it into what the page draws with. A tab number
 * picks a row of the table, and the theme, the hardware skin and the toolkit style are built from
 * that row or from the theme. Nothing is kept between calls.
 */
#include "app/views/controls/stage_style.h"

#include <iterator>

#include "app/state/studio_palette.h"
#include "base/check.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane {
namespace {

using toolkit::Color32;

constexpr Color32 rgb(uint8_t r, uint8_t g, uint8_t b) { return Color32::from_rgb(r, g, b); }

// The row order is the tab number, since `stage_style` indexes the table directly. Seven rows make
// tabs 0 to 6 valid.
constexpr StageStyle kStageStyles[] = {
    {"digital", rgb(205, 216, 223), rgb(18, 29, 40), rgb(22, 56, 82), rgb(70, 221, 249), 7, 8},        // Tone
    {"serif", rgb(38, 15, 64), rgb(255, 233, 255), rgb(228, 153, 254), rgb(255, 181, 105), 9, 3},      // Contour
    {"serif", rgb(40, 49, 47), rgb(255, 237, 205), rgb(217, 147, 98), rgb(255, 193, 109), 1, 9},       // Dynamics
    {"script", rgb(255, 204, 57), rgb(33, 21, 19), rgb(179, 51, 20), rgb(255, 106, 29), 10, 2},        // Colour
    {"serif", rgb(4, 44, 42), rgb(217, 255, 233), rgb(226, 203, 125), rgb(89, 239, 196), 3, 1},       // Image
    {"barlow", rgb(34, 36, 40), rgb(243, 241, 221), rgb(218, 250, 72), rgb(218, 251, 87), 6, 10},      // Limit
    {"digital", rgb(16, 23, 44), rgb(215, 232, 255), rgb(114, 154, 255), rgb(69, 255, 235), 6, 4},     // Overview
};

}  // namespace

StageStyle stage_style(uint8_t tab) {
    VELTRANE_CHECK_MSG(tab < std::size(kStageStyles), "stage tab above 6");
    return kStageStyles[tab];
}

// The red channel of the ink alone decides which base palette is built. The overrides must follow
// that call, because it returns a whole theme. Mix weights lean to the second colour: the border
// is 73 % body, the hover fill 12 % ink.
ui_kit::KitTheme stage_theme(const StageStyle& style) {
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

// Works on a copy of the region's style, so applying the theme leaves the region itself unchanged.
toolkit::StyleHandle stage_theme_style(const toolkit::Ui& region, const ui_kit::KitTheme& theme) {
    auto style = std::make_shared<toolkit::Style>(region.style());
    ui_kit::apply_theme_visuals(theme, *style);
    return style;
}

}  // namespace veltrane
