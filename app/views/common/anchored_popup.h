#pragma once
// A small popup menu anchored below the widget that opens it (the loudness-target popup, the preset options,
// the listen mode chip, the menu bar's menus). A keyboard or accessibility activation opens it, a primary
// click on the anchor opens or closes it, and while open it is registered again every frame. The caller shows
// the returned popup with its menu as content.

#include <cstdint>

#include "toolkit/context.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/response.h"

namespace veltrane {

// What the anchor asked of the popup this frame.
inline constexpr uint8_t kPopupOpenRequested = 2;

// The popup `id` anchored below the response's widget; `request` becomes kPopupOpenRequested when the anchor
// was activated or clicked with the primary button this frame, and is left as it is otherwise.
toolkit::Popup popup_for_response(toolkit::Context& ctx, const toolkit::Response& response, toolkit::WidgetId id,
                                  uint8_t& request);

// Records the popup as open again when it is open (or always, with `force`); repeating it in a frame changes
// nothing.
void keep_popup_open(toolkit::Context& ctx, toolkit::WidgetId id, bool force);

}  // namespace veltrane
