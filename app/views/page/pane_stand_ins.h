#pragma once
// A stand-in for the studio page's meter column, still being built, under the name the real view will
// carry, so the page runs whole meanwhile: an outlined, labelled rectangle over its area.
// UI thread.

#include "app/shell/studio_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// The meter column takes this place.
UiActions meter_column(toolkit::Ui& ui, const StudioView& view, PageState& page);

}  // namespace veltrane
