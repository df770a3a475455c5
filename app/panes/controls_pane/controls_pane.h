#pragma once
// The pane in which the user edits the chain: the strip of stage tabs and, below it, the page of the
// selected tab with its plate, header and dials. Called once a frame with the area kept for it; returns
// the actions the user's input produced in the call, in the order they were pushed. UI thread.

#include "app/state/stage_tab_state.h"
#include "app/state/ui_action.h"

namespace veltrane {

namespace toolkit {
class Ui;
}
struct StudioView;

UiActions controls_pane(toolkit::Ui& ui, const StudioView& view, StageTabState& tabs);

}  // namespace veltrane
