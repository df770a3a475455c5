#pragma once
// The spectrum plot of the analysis panel's Overview tab, layered as the panel layers them
// (depth waterfall, original line, processed fill, tone curve and tone panel), for the benchmarks.

#include "app/panes/plot/tone_panel.h"
#include "app/state/stage_tab_state.h"
#include "app/state/studio_view.h"
#include "app/state/ui_action.h"
#include "app/views/common/analysis_palette.h"
#include "app/views/common/plot_scale.h"
#include "toolkit/paint/painter.h"

namespace veltrane::app_testing {

// Paints the live view's curves into the plot, clipped to it. The Tone stage counts as on at scene A.
void paint_overview_curves(const toolkit::Painter& painter, const AnalysisPalette& colours, const StudioView& view,
                           const PlotScale& plot);

// The curves, then the tone panel over them in the accent colour.
ToneReading show_overview_plot(toolkit::Ui& ui, const AnalysisPalette& colours, const StudioView& view,
                               const PlotScale& plot, StageTabState& tabs, UiActions& actions);

}  // namespace veltrane::app_testing
