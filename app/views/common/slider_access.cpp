/*
 * Turns a widget's response into an accessibility node on each call, and into an event when the
 * interaction yields one. The parameter version supplies the label and value text and then takes
 * the same path.
 */
#include "app/views/common/slider_access.h"

#include <string>

#include "app/text/studio_names.h"
#include "app/text/studio_numbers.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/controls/describe_control.h"

namespace veltrane {

void describe_slider(toolkit::Ui& ui, const toolkit::Response& response, const std::string& label,
                     std::string value_text) {
    toolkit::AccessNode node;
    node.id = response.id;
    node.role = toolkit::AccessRole::Slider;
    node.label = label;
    node.enabled = ui.is_enabled();
    node.value = std::move(value_text);
    // The node goes out before the early return below, so a slider that nobody touches is still
    // described in this pass.
    ui.ctx().describe(std::move(node));
    const auto kind = ui_kit::interaction_event_kind(response);
    if (!kind) return;
    toolkit::AccessEvent event;
    event.kind = *kind;
    event.id = response.id;
    event.role = toolkit::AccessRole::Slider;
    event.label = label;
    event.enabled = ui.is_enabled();
    // The event carries no value text: that string was moved into the node above.
    ui.ctx().report(std::move(event));
}

void describe_parameter_handle(toolkit::Ui& ui, const toolkit::Response& response, ui_kit::LanguageCode language,
                               ParamId id, float value) {
    describe_slider(ui, response, std::string(parameter_label(language, id)), format_parameter_value(language, id, value));
}

}  // namespace veltrane
