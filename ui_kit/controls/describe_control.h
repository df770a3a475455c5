#pragma once
// The accessibility record every kit control gives of itself: its role, label, the region's enabled state
// and, for toggles and choices, its selected state; and the one event a pass reports of an interaction.
#include <optional>
#include <string>

#include "toolkit/ui/access_records.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane::ui_kit {

void describe_control(toolkit::Ui& region, toolkit::WidgetId id, toolkit::AccessRole role, const std::string& label,
                      std::optional<bool> selected = std::nullopt);

// The event an interaction gives, the first that applies: clicked, double click, triple click, focus
// gained, value changed; none when nothing happened.
std::optional<toolkit::AccessEventKind> interaction_event_kind(const toolkit::Response& response);

// Describes the control as describe_control does, then reports the interaction's event, if any, with the
// same role, label and enabled state.
void describe_interaction(toolkit::Ui& region, const toolkit::Response& response, toolkit::AccessRole role,
                          const std::string& label, std::optional<bool> selected = std::nullopt);

}  // namespace veltrane::ui_kit
