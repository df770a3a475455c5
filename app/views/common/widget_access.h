#pragma once
// What the studio page's own buttons and painted elements tell the accessibility layer: a node for the
// element and at most one event of its interaction this pass (ui_kit's describe_interaction).

#include <string>

#include "toolkit/ui/response.h"

namespace veltrane::toolkit {
class Ui;
}

namespace veltrane {

// A button with the label and its selected state.
void button_widget_info(toolkit::Ui& ui, const toolkit::Response& response, bool selected, const std::string& label);

// An image labelled with the text.
void widget_visual_state(toolkit::Ui& ui, const toolkit::Response& response, const std::string& text);

}  // namespace veltrane
