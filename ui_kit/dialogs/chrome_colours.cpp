/*
 * Picks five colours out of a toolkit style, following the style's overrides where they are set.
 */
#include "ui_kit/dialogs/chrome_colours.h"

namespace veltrane::ui_kit {

ChromeColours chrome_colours_of(const toolkit::Style& style) {
    const toolkit::Visuals& v = style.visuals;
    // Resolved first because the weak text colour is scaled from it when the style sets none.
    const toolkit::Color32 text = v.override_text_color.value_or(v.widgets.noninteractive.fg_stroke.color);
    return {v.panel_fill, text, v.weak_text_color.value_or(toolkit::scale_colour(text, v.weak_text_alpha)),
            v.selection.bg_fill, v.widgets.noninteractive.bg_stroke.color};
}

ChromeColours chrome_colours(toolkit::Context& ctx) { return chrome_colours_of(*ctx.style()); }

}  // namespace veltrane::ui_kit
