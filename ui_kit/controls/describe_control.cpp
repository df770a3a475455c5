#include "ui_kit/controls/describe_control.h"

namespace veltrane::ui_kit {

void describe_control(toolkit::Ui& region, toolkit::WidgetId id, toolkit::AccessRole role, const std::string& label,
                      std::optional<bool> selected) {
    toolkit::AccessNode node;
    node.id = id;
    node.role = role;
    node.label = label;
    node.enabled = region.is_enabled();
    node.selected = selected;
    region.ctx().describe(std::move(node));
}

}  // namespace veltrane::ui_kit
