#pragma once
// The studio page's meter column: how loud the mix is and how it peaks. While audio plays it follows the live
// meters; otherwise it shows the last measurement of the processed mix or the analysis of the unprocessed
// track. From the top: the title, the loudness trace with the reset button, the integrated loudness and
// true-peak readouts, the brass meter bridge with the input and output bars, and the field section with the
// phase display and the correlation. Drawn afresh every frame; keeps nothing but the phase display's state
// in the context's memory. UI thread.

#include "app/state/page_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

// Draws the column over the whole rectangle of `ui` and answers the actions it pushed, in push order. Writes
// only the page state's analysis view and Mix Assist results flag (the field toggle).
UiActions meter_column(toolkit::Ui& ui, const StudioView& view, PageState& page);

}  // namespace veltrane
