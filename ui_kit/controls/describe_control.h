#pragma once
// The accessibility record every kit control gives of itself: its role, label, the region's enabled state
// and, for toggles and choices, its selected state.
#include <optional>
#include <string>

#include "toolkit/access/access_records.h"
#include "toolkit/ui/ui.h"

namespace veltrane::ui_kit {

void describe_control(toolkit::Ui& region, toolkit::WidgetId id, toolkit::AccessRole role, const std::string& label,
                      std::optional<bool> selected = std::nullopt);

}  // namespace veltrane::ui_kit
