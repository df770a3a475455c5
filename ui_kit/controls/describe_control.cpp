/*
 * Builds a control's accessibility node and, when its response shows an interaction, one matching
 * event. The node goes to the context on each call and the event follows it, both carrying the
 * same id, role, label and enabled state.
 */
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

// The order of the tests is the priority: a click that also brings focus is reported as Clicked
// alone, and the focus gain gives no second event.
std::optional<toolkit::AccessEventKind> interaction_event_kind(const toolkit::Response& response) {
    using Kind = toolkit::AccessEventKind;
    if (response.clicked) return Kind::Clicked;
    if (response.double_clicked) return Kind::DoubleClicked;
    if (response.triple_clicked) return Kind::TripleClicked;
    if (response.gained_focus) return Kind::FocusGained;
    if (response.changed) return Kind::ValueChanged;
    return std::nullopt;
}

void describe_interaction(toolkit::Ui& region, const toolkit::Response& response, toolkit::AccessRole role,
                          const std::string& label, std::optional<bool> selected) {
    describe_control(region, response.id, role, label, selected);
    const std::optional<toolkit::AccessEventKind> kind = interaction_event_kind(response);
    // An idle pass ends here with the node already described.
    if (!kind) return;
    toolkit::AccessEvent event;
    event.kind = *kind;
    event.id = response.id;
    event.role = role;
    event.label = label;
    event.enabled = region.is_enabled();
    region.ctx().report(std::move(event));
}

}  // namespace veltrane::ui_kit
