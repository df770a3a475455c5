/*
 * Levels the text-rendering options of the toolkit's stored dark and light styles, then chooses
 * between the two.
 */
#include "ui_kit/theme/theme_preference.h"

#include <memory>

namespace veltrane::ui_kit {

void set_theme_preference(toolkit::Context& ctx, bool light) {
    // Held by value, because replacing a stored style in the loop may also replace the one in
    // force.
    const toolkit::TextRenderingOptions rendering = ctx.style()->visuals.text_rendering;
    for (const toolkit::Theme theme : {toolkit::Theme::Dark, toolkit::Theme::Light}) {
        const toolkit::StyleHandle stored = ctx.style_of(theme);
        if (stored->visuals.text_rendering == rendering) continue;
        toolkit::Style copy = *stored;
        copy.visuals.text_rendering = rendering;
        ctx.set_style_of(theme, std::make_shared<const toolkit::Style>(std::move(copy)));
    }
    ctx.set_theme_preference(light ? toolkit::ThemePreference::Light : toolkit::ThemePreference::Dark);
}

}  // namespace veltrane::ui_kit
