#pragma once
// The error sheet's collapsible technical section: the "Technical Details" disclosure and, while open, the
// trace as numbered lines in a scroll box between two rules on the tinted area. The open state lives under
// the section's id in the toolkit's temporary memory. UI thread.

#include <string_view>

#include "toolkit/ui/ui.h"
#include "ui_kit/theme/kit_theme.h"

namespace veltrane::ui_kit {

void show_technical_section(toolkit::Ui& region, const KitTheme& theme, toolkit::WidgetId sheet_id,
                            std::string_view details, bool open_at_first, std::string_view title);

}  // namespace veltrane::ui_kit
