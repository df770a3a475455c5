#pragma once
// What the page hands the closures that draw inside kit containers (the central area, the title bar's
// content, the transport frame): the frame's view, the page's own state and the frame's action list. It
// lives for one call of the page; nothing keeps it.

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"

namespace veltrane {

struct PageCapture {
    const StudioView& view;
    PageState& page;
    UiActions& actions;
};

}  // namespace veltrane
