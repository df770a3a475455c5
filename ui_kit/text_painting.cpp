/*
 * Measures and paints one-line text by handing the layout to the toolkit's painter.
 */
#include "ui_kit/text_painting.h"

namespace veltrane::ui_kit {

float measure_text(const toolkit::Painter& painter, std::string text, const toolkit::FontId& font) {
    // The width does not depend on the colour, so a default one serves.
    return painter.layout_no_wrap(std::move(text), font, toolkit::Color32{})->rect.width();
}

toolkit::Rect paint_text(const toolkit::Painter& painter, toolkit::Vec2 pos, toolkit::Align2 anchor, std::string text,
                         const toolkit::FontId& font, toolkit::Color32 colour) {
    return painter.text(pos, anchor, std::move(text), font, colour);
}

}  // namespace veltrane::ui_kit
