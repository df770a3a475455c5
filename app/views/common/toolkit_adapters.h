#pragma once
// Two small toolkit adapters the studio views share: giving a kit button's label its own font, and telling
// the accessibility layer about a dial. UI thread; keep nothing.

#include <string>

#include "toolkit/style/style.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/button/button_layout.h"

namespace veltrane {

// The button description with its label font replaced by `font` when the font's size is above 0 and finite;
// otherwise the description unchanged.
ui_kit::ButtonSpec set_label_font(ui_kit::ButtonSpec label, toolkit::FontId font);

// After a dial's interaction was read: describes it as a slider with `enabled` (the region's enabled state),
// the value and the label, and reports the first event of the response among clicked, double-clicked,
// triple-clicked, gained focus and value changed; with none of them, only the description.
void report_slider_access(toolkit::Ui& region, const toolkit::Response& response, bool enabled, double value,
                          const std::string& label);

}  // namespace veltrane
