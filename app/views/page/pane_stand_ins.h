#pragma once
// Stand-ins for the studio page's panes that are still being built, each under the name its real view will
// carry, so the page runs whole meanwhile. A stand-in draws an outlined, labelled rectangle over its area.
// Each one is deleted when its real view arrives.
// UI thread.

#include "app/shell/studio_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// The meter column and the report centre take these places.
UiActions meter_column(toolkit::Ui& ui, const StudioView& view, PageState& page);
void draw_report_centre(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions);

}  // namespace veltrane
