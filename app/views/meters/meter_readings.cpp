/*
 * Chooses where the column's numbers come from and turns the live trace, the track analysis or the
 * level measurement into one common form. loudness_readings picks the source first; the history
 * and time functions then take that source and must be given the same view, because they follow
 * its pointers without checking all of them.
 */
#include "app/views/meters/meter_readings.h"

#include <algorithm>

#include "app/views/common/analysis_palette.h"
#include "engine/analysis/live_view_state.h"
#include "engine/analysis/track_analysis.h"
#include "engine/jobs/offline_render.h"

namespace veltrane {
namespace {

constexpr float kTraceGap = -120.0f;
constexpr float kSilentFloor = -100.0f;   // at or below: no reading
constexpr float kSignalFloor = -90.0f;    // a correlation needs a peak above this
constexpr float kLiveSecondsPerPoint = 0.01f;

// Stands in default meters when there is no live view, so callers need no null check. The
// reference may point into the view's live data and should not be kept beyond the frame.
const MeterSnapshot& live_meters(const StudioView& view) {
    static const MeterSnapshot silent{};
    return view.live_view ? view.live_view->current_meters : silent;
}


template <typename Point>
void copy_offline(std::span<const Point> points, LoudnessHistory& history) {
    // Points beyond the buffer are dropped from the end; entries past count keep whatever they
    // held, so read through frames().
    history.count = std::min(points.size(), history.pairs.size());
    for (size_t i = 0; i < history.count; ++i) history.pairs[i] = {points[i].momentary, points[i].short_term};
}

}  // namespace

std::string_view loudness_source_label(LoudnessSource source) {
    switch (source) {
        case LoudnessSource::Original: return "Original";
        case LoudnessSource::Measured: return "Measured";
        case LoudnessSource::Integrated: break;
    }
    return "Integrated";
}

LoudnessReadings loudness_readings(const StudioView& view) {
    const bool live = view.level_measurement == nullptr || view.playing;
    const MeterSnapshot& meters = live_meters(view);
    if (!live) {
        const MeterSnapshot& measured = view.level_measurement->snapshot;
        return {LoudnessSource::Measured, measured.integrated, measured.true_peak, measured.momentary,
                measured.short_term};
    }
    // The negated comparison also treats NaN as no reading. Only the integrated loudness and true
    // peak come from the analysis here; momentary and short-term stay live.
    if (offline_analysis_used(view) && !(meters.integrated > kSilentFloor))
        return {LoudnessSource::Original, view.analysis->integrated, view.analysis->true_peak, meters.momentary,
                meters.short_term};
    return {LoudnessSource::Integrated, meters.integrated, meters.true_peak, meters.momentary, meters.short_term};
}

// Measured needs a level measurement in the view and Original needs an analysis.
void fill_loudness_history(const StudioView& view, LoudnessSource source, LoudnessHistory& history) {
    switch (source) {
        case LoudnessSource::Original:
            copy_offline(std::span<const LoudnessProfileEntry>(view.analysis->loudness_profile), history);
            return;
        case LoudnessSource::Measured:
            copy_offline(std::span<const LoudnessPoint>(view.level_measurement->profile), history);
            return;
        case LoudnessSource::Integrated: break;
    }
    static const std::vector<TracePoint> no_trace;
    const std::vector<TracePoint>& trace = view.live_view ? view.live_view->trace_history : no_trace;
    const size_t shown = std::min(trace.size(), kLiveTracePairs);
    // With 150 live points the first 450 pairs are gaps and the points fill 450 to 599; with 700
    // the oldest 100 are left out.
    const size_t padding = kLiveTracePairs - shown;
    std::fill_n(history.pairs.begin(), padding, LoudnessHistoryPair{kTraceGap, kTraceGap});
    const size_t first = trace.size() - shown;
    for (size_t i = 0; i < shown; ++i)
        history.pairs[padding + i] = {trace[first + i].momentary, trace[first + i].short_term};
    history.count = kLiveTracePairs;
}

float history_time(const StudioView& view, LoudnessSource source, size_t index, size_t count) {
    if (view.analysis && source != LoudnessSource::Integrated)
        return static_cast<float>(index) * view.analysis->profile_step + view.analysis->block_seconds;
    // Guards the subtraction, as count − 1 would wrap round for an empty history. With 600 frames,
    // index 499 is 100 points before the newest and reads −1 second; an index past the end counts
    // as the newest.
    const size_t newest = count > 0 ? count - 1 : 0;
    return -static_cast<float>(newest - std::min(index, newest)) * kLiveSecondsPerPoint;
}

CorrelationSource correlation_source(const StudioView& view) {
    if (!offline_analysis_used(view)) {
        const MeterSnapshot& meters = live_meters(view);
        // One channel above the floor is enough to make the reading valid.
        return {"Output", meters.correlation,
                meters.output_peak_left > kSignalFloor || meters.output_peak_right > kSignalFloor};
    }
    return {"Original", view.analysis->average.correlation, view.analysis->true_peak > kSignalFloor};
}

}  // namespace veltrane
