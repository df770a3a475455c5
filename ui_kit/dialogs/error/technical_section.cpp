/*
 * Nests the error trace inside a disclosure, a tinted area and a filled frame, with a divider
 * above and below. The sheet's id is the base for both the disclosure's and the scroll box's ids,
 * so two sheets need different ids to keep their states apart.
 */
#include "ui_kit/dialogs/error/technical_section.h"

#include <string>

#include "toolkit/ui/frame.h"
#include "ui_kit/components/disclosure.h"
#include "ui_kit/dialogs/error/error_event_sheet.h"
#include "ui_kit/dialogs/ornaments.h"
#include "ui_kit/dialogs/sheet_content_rows.h"

namespace veltrane::ui_kit {

void show_technical_section(toolkit::Ui& region, const KitTheme& theme, toolkit::WidgetId sheet_id,
                            std::string_view details, bool open_at_first, std::string_view title) {
    using toolkit::Ui;
    show_tech_disclosure(region, sheet_id.child("details"), std::string(title), open_at_first, [&](Ui& body) {
        show_tinted_area(body, theme, [&](Ui& area, const KitTheme& tinted, toolkit::Color32 tint) {
            // Without vertical spacing the two dividers touch the filled frame.
            area.set_item_spacing({area.item_spacing().x, 0.0f});
            show_divider(area, tinted);
            toolkit::Frame frame;
            frame.inner_margin = {14.0f, 14.0f, 11.0f, 11.0f};
            frame.fill = tint;
            frame.show(area, [&](Ui& inner) {
                // Claims the whole width, so the fill does not shrink to short trace lines.
                inner.set_min_width(inner.available_size().x);
                show_error_trace(inner, tinted, sheet_id, details,
                                 [&](Ui& lines, const ErrorTraceLines& values) { show_trace_lines(lines, values); });
            });
            show_divider(area, tinted);
        });
    });
}

}  // namespace veltrane::ui_kit
