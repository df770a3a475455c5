/*
 * Gives the column's hover and click areas their shared behaviour, so a bar, a readout or the
 * trace only has to pass its response and text. The same string serves both the accessible
 * description and the tooltip, which keeps the two from drifting apart.
 */
#include "app/views/meters/meter_widgets.h"

#include "app/views/common/anchored_popup.h"
#include "app/views/common/studio_menus.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/controls/describe_control.h"

namespace veltrane {

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

void explain_area(toolkit::Ui& ui, const toolkit::Response& response, const std::string& text, bool clickable) {
    ui_kit::describe_interaction(ui, response, clickable ? toolkit::AccessRole::Button : toolkit::AccessRole::Label,
                                 text);
    if (clickable && response.hovered) ui.ctx().output().cursor = toolkit::CursorIcon::PointingHand;
    toolkit::show_hover_text(ui, response, text);
}

void loudness_target_popup(toolkit::Ui& ui, const toolkit::Response& response, const StudioView& view,
                           UiActions& actions) {
    uint8_t request = 0;
    // Deriving the popup's id from the area's own id keeps the popups of different areas apart.
    toolkit::Popup popup = popup_for_response(ui.ctx(), response, response.id.child("popup"), request);
    popup.show(ui.ctx(), [&](toolkit::Ui& menu) { loudness_target_items(menu, view, actions); });
}

}  // namespace veltrane
