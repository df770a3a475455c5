#pragma once
// The report centre: the large area above the controls pane. A 38-point header strip along its top shows
// the Mix Assist progress while Mix Assist is armed, the assist strip while a proposals session is open,
// else the scenes A and B with their blend; below it the analysis panel or, while comparing, the comparison
// of the proposal with the user's own version. Keeps nothing between frames; every request leaves as a
// `UiAction`, except the page's comparison flag and analysis page, which the assist strip writes.

#include "app/state/studio_view.h"
#include "app/state/ui_action.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

struct PageState;

// Fills the region's available rectangle.
void draw_report_centre(toolkit::Ui& ui, const StudioView& view, PageState& page, UiActions& actions);

}  // namespace veltrane
