/*
 * Forwards to the kit button's own layout and measuring, so no sizing rule is repeated here that
 * could drift from it. `text_width` runs the complete layout in the region's theme and keeps only
 * the total width; the theme's text colour is passed because the layout requires one.
 */
#include "app/views/common/button_measure.h"

#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::app {

float text_width(const ui_kit::ButtonSpec& spec, const toolkit::Ui& region) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ui(region);
    return layout_text_in_style(spec, region, theme, theme.text).widths.width;
}

ui_kit::ButtonLayout layout_text_in_style(const ui_kit::ButtonSpec& spec, const toolkit::Ui& region,
                                          const ui_kit::KitTheme& theme, toolkit::Color32 text_colour) {
    return ui_kit::button_layout(spec, region, theme, text_colour);
}

ui_kit::ButtonWidths button_size_from_parts(const toolkit::Ui& region, const ui_kit::ButtonParts& parts,
                                            const ui_kit::ControlMetrics& metrics, float min_width, bool fill_width) {
    return ui_kit::measure_button(region, parts, metrics, min_width, fill_width);
}

}  // namespace veltrane::app
