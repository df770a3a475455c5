#pragma once
// The curves of the Overview spectrum plot, layered as the analysis panel layers them (depth waterfall,
// original line, processed fill, tone curve), for the gallery and the benchmarks.

#include "app/state/studio_view.h"
#include "app/views/plot/analysis_palette.h"
#include "app/views/scale/plot_scale.h"
#include "toolkit/paint/painter.h"

namespace veltrane::app_testing {

// Paints the live view's curves into the plot, clipped to it. The Tone stage counts as on at scene A.
void paint_overview_curves(const toolkit::Painter& painter, const AnalysisPalette& colours, const StudioView& view,
                           const PlotScale& plot);

}  // namespace veltrane::app_testing
