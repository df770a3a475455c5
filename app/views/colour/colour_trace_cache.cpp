/*
 * Gives the colour view its harmonic profiles through a single entry in the toolkit's memory:
 * colour_analysis finds the entry, compares the inputs it was computed from, and on a mismatch
 * computes anew and overwrites it.
 */
#include "app/views/colour/colour_trace_cache.h"

#include <span>

#include "engine/analysis/live_view_state.h"
#include "engine/analysis/saturation_view.h"
#include "toolkit/ui/ui.h"

namespace veltrane {

const ColourTraceCache* colour_trace_cache_get(toolkit::Ui& ui, toolkit::WidgetId key) {
    return ui.ctx().memory().find<ColourTraceCache>(key);
}

void colour_trace_cache_put(toolkit::Ui& ui, toolkit::WidgetId key, ColourTraceCache cache) {
    ui.ctx().memory().write(key, std::move(cache));
}

std::shared_ptr<const ColourAnalysis> colour_analysis(toolkit::Ui& ui, const StudioView& view) {
    const toolkit::WidgetId key = ui.id().child("colour.trace");
    const Patch& patch = view.program.effective;
    const LiveViewState* live = view.live_view;
    // Without a live view the position stays 0 and the trace below is empty, so patch and rate
    // alone decide whether the entry matches.
    const uint64_t position = live ? live->frames_received : 0;
    if (const ColourTraceCache* cached = colour_trace_cache_get(ui, key)) {
        if (cached->patch == patch && cached->rate == view.device_rate && cached->position == position) {
            return cached->analysis;
        }
    }
    const std::span<const TracePoint> trace = live ? std::span<const TracePoint>(live->trace_history) : std::span<const TracePoint>();
    // Entry and caller share one vector, so a caller's pointer outlives a later replacement.
    auto analysis = std::make_shared<const ColourAnalysis>(saturation_view_data(trace, patch, view.device_rate));
    colour_trace_cache_put(ui, key, ColourTraceCache{patch, view.device_rate, position, analysis});
    return analysis;
}

}  // namespace veltrane
