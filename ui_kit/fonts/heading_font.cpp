/*
 * Pairs the caller's size with the family of the first style source that has one; the size stored
 * in that source is ignored, so callers control the size alone.
 */
#include "ui_kit/fonts/heading_font.h"

namespace veltrane::ui_kit {

toolkit::FontId heading_font(const toolkit::Style& style, float size) {
    using toolkit::TextStyle;
    toolkit::FontFamily family;  // proportional
    if (style.override_font_id) {
        family = style.override_font_id->family;
    } else if (auto heading = style.text_styles.find(TextStyle::Heading); heading != style.text_styles.end()) {
        family = heading->second.family;
    } else if (auto body = style.text_styles.find(TextStyle::Body); body != style.text_styles.end()) {
        family = body->second.family;
    }
    return {size, std::move(family)};
}

}  // namespace veltrane::ui_kit
