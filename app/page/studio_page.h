#pragma once
// The studio page: everything the window shows, drawn from the frame's view record. The page changes only
// its own state; every other request is pushed as a `UiAction` for the frame to carry out after drawing.

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// Draws the page into `ui` and answers the actions pushed while drawing, in push order.
UiActions draw_studio_page(toolkit::Ui& ui, const StudioView& view, PageState& page, std::string& failure);

}  // namespace veltrane
