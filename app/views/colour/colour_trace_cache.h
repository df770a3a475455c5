#pragma once
// The colour view's harmonic analysis, kept in the toolkit's temporary memory between frames: the engine
// computes it again only when the patch, the rate or the live position moves, so a stopped transport with
// untouched controls costs nothing per frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/state/studio_view.h"
#include "core/mixbus/colour_stage.h"
#include "toolkit/widget_id.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

using ColourAnalysis = std::vector<ColourProfile>;

struct ColourTraceCache {
    Patch patch;
    uint32_t rate = 0;
    uint64_t position = 0;  // live frames received when it was computed
    std::shared_ptr<const ColourAnalysis> analysis;
};

// The cache under `key`; none before the first put.
const ColourTraceCache* colour_trace_cache_get(toolkit::Ui& ui, toolkit::WidgetId key);
void colour_trace_cache_put(toolkit::Ui& ui, toolkit::WidgetId key, ColourTraceCache cache);

// The analysis of the view's effective patch at its rate over the live trace: the cached one while patch,
// rate and live position are those it was computed for (a NaN in the patch never matches), else a new one
// that replaces it. Kept under the region's id with "colour.trace".
std::shared_ptr<const ColourAnalysis> colour_analysis(toolkit::Ui& ui, const StudioView& view);

}  // namespace veltrane
