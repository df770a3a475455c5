/*
 * Builds the pieces read-only sheets have in common without presenting the sheet itself. A caller
 * gets its SheetSpec from header_sheet_spec, which passes the width through requested_sheet_width,
 * and hands it on to be presented. show_empty_state stands in for a list with nothing to show; it
 * reports a click but clears nothing, so the caller empties its own filter.
 */
#include "ui_kit/dialogs/info_sheet_parts.h"

#include <algorithm>
#include <cmath>

#include "toolkit/ui/label.h"
#include "ui_kit/button/button.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/icons/paint_icon.h"

namespace veltrane::ui_kit {

// Finiteness is tested first, since a NaN would come through std::max unchanged: 100 gives 240,
// 700 stays 700, NaN and infinity give 520.
float requested_sheet_width(float width) { return std::isfinite(width) ? std::max(width, 240.0f) : 520.0f; }

SheetSpec header_sheet_spec(toolkit::WidgetId id, IconId icon, std::string_view title, std::string_view subtitle,
                            float width, const DialogTexts& texts) {
    SheetSpec spec;
    spec.chrome = kSheetHeaderChrome;
    spec.icon = icon;
    spec.tone_or_corner_close = 1;  // the accent tone
    spec.header_close = true;
    spec.title = title;
    spec.subtitle = subtitle;
    spec.sheet_id = id;
    spec.close_label = texts[DialogText::Close];
    spec.width = requested_sheet_width(width);
    return spec;
}

bool show_empty_state(toolkit::Ui& region, const KitTheme& theme, const EmptyStateLook& look, const std::string& message,
                      bool offer_clear, const DialogTexts& texts) {
    // Stays false when no button is offered; the layout closure sets it by reference.
    bool cleared = false;
    region.with_layout(toolkit::Layout::top_down(toolkit::Align::Center), [&](toolkit::Ui& column) {
        column.add_space(look.space_above);
        const toolkit::Rect square =
            column.allocate_exact_size({look.icon_side, look.icon_side}, toolkit::Sense::hover()).rect;
        // The square is allocated either way, so skipping the painting leaves the height as it
        // was.
        if (column.is_visible()) {
            paint_icon(look.icon, column.painter(), square, toolkit::linear_scale_colour(theme.text_muted, 0.65f));
        }
        column.add_space(8.0f);
        toolkit::Label(message).sized(12.5f).coloured(theme.text_muted).wrapped(true).show(column);
        if (offer_clear) {
            column.add_space(10.0f);
            ButtonSpec clear;
            clear.label = std::string(texts[DialogText::Clear]);
            clear.size = ControlSize::Small;
            clear.style = ControlStyle::Ghost;
            clear.leading_icon = IconId::Close;
            cleared = show_button(column, clear).clicked;
        }
        column.add_space(look.space_below);
    });
    return cleared;
}

}  // namespace veltrane::ui_kit
