/*
 * Both functions forward to describe_interaction under a fixed role; the button also passes its
 * selected state, while the image leaves that argument at its default.
 */
#include "app/views/common/widget_access.h"

#include "ui_kit/controls/describe_control.h"

namespace veltrane {

void button_widget_info(toolkit::Ui& ui, const toolkit::Response& response, bool selected, const std::string& label) {
    ui_kit::describe_interaction(ui, response, toolkit::AccessRole::Button, label, selected);
}

void widget_visual_state(toolkit::Ui& ui, const toolkit::Response& response, const std::string& text) {
    ui_kit::describe_interaction(ui, response, toolkit::AccessRole::Image, text);
}

}  // namespace veltrane
