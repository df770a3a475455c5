#include "app/views/common/anchored_popup.h"

namespace veltrane {

toolkit::Popup popup_for_response(toolkit::Context& ctx, const toolkit::Response& response, toolkit::WidgetId id,
                                  uint8_t& request) {
    toolkit::Popup popup = toolkit::Popup::below(id, response);
    if (response.clicked && response.fake_primary_click) {
        toolkit::open_popup(ctx, id);
        request = kPopupOpenRequested;
    } else if (response.clicked) {
        // The toolkit toggles the popup on this click when it is shown, so a second click closes it.
        popup.toggle_on_click_of = response;
        request = kPopupOpenRequested;
    } else {
        keep_popup_open(ctx, id, false);
    }
    return popup;
}

void keep_popup_open(toolkit::Context& ctx, toolkit::WidgetId id, bool force) {
    if (force || toolkit::is_popup_open(ctx, id)) toolkit::open_popup(ctx, id);
}

}  // namespace veltrane
