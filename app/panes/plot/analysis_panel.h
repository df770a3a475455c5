#pragma once
// The large analysis area of the studio's detail view. It shows the stage the user edits: the spectrum
// page for Tone, Contour and Overview, the compressor's transfer plot and gain-reduction history for
// Dynamics, the history with a draggable ceiling for Limit, the test tone's waveform and harmonics for
// Colour, and the stereo field for Image. It keeps nothing between frames but the colour analysis' cache:
// tab changes go into the shared tab state and edits leave as actions.

#include "app/state/stage_tab_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

inline constexpr float kAnalysisPanelMinWidth = 80.0f;
inline constexpr float kAnalysisPanelMinHeight = 100.0f;

// Draws the page of the selected tab into the region's whole available rectangle; nothing below
// 80 × 100 points.
void analysis_panel(toolkit::Ui& ui, const StudioView& view, StageTabState& tabs, UiActions& actions);

}  // namespace veltrane
