/*
 * Each frame, start_mix_assist gathers what the window knows (live totals, loaded track,
 * selection, worker state) into one signal and lets the audition controller decide the step. The
 * step then either fills the failure sheet, shows the comparison page or changes nothing, so an
 * armed run is simply tried again on the next frame. The other two functions pass on the chosen
 * proposal and look up a measured comparison.
 */
#include "app/shell/mix_assist_run.h"

#include <vector>

namespace veltrane {

namespace {

std::vector<LiveWindowTotals> window_totals(const LiveAnalysis& analysis) {
    std::vector<LiveWindowTotals> windows;
    windows.reserve(analysis.history.size());
    for (const AnalysisWindow& window : analysis.history) {
        // Filled by position, so this order must follow the fields of LiveWindowTotals.
        windows.push_back({window.bands, window.k_weighted_energy, window.left_squares, window.right_squares,
                           window.products, window.frame_count, window.peak});
    }
    return windows;
}

// Null when no excerpt can be captured or when the excerpt yields no comparison source.
SharedComparisonSource live_source(const LiveViewState& view) {
    std::optional<LiveCapture> capture = capture_live_excerpt(view);
    if (!capture) return nullptr;
    std::optional<ComparisonSource> source = live_comparison_source(std::move(*capture));
    if (!source) return nullptr;
    return std::make_shared<const ComparisonSource>(std::move(*source));
}

}  // namespace

void start_mix_assist(StudioState& app) {
    // Leaves before the live history is copied, which would otherwise happen on every frame.
    if (!app.audition.mix_assist_armed()) return;
    MixAssistSignal signal;
    signal.live_input = app.live || app.hosted;
    std::vector<LiveWindowTotals> windows;
    if (signal.live_input) {
        const LiveAnalysis& analysis = app.playback.live_view.live_analysis;
        windows = window_totals(analysis);
        signal.live = LiveAnalysisTotals{live_analysis_coverage(analysis), analysis.rate, windows};
        // Captured only once the run can start: the profile needs the full coverage first.
        if (signal.live->coverage >= 1.0f) signal.live_excerpt = live_source(app.playback.live_view);
    }
    if (app.files.source) {
        signal.track = app.files.source->track;
        // A pointer into app.files, good only while this source stays loaded.
        if (app.files.source->analysis) signal.analysis = &*app.files.source->analysis;
    }
    signal.selection = app.selection;
    signal.job_running = app.jobs.busy();
    signal.comparison_allowed = app.jobs.running();

    switch (app.audition.start_mix_assist(signal)) {
        case MixAssistStep::NoSignal: {
            // Later lines win: the host's input replaces live input, which replaces the file's
            // name.
            std::string_view source = app.files.source ? std::string_view(app.files.source->name) : "";
            if (app.live) source = "live input";
            if (app.hosted) source = "the host's input";
            show_failure(app.files, kNoSignalText,
                         technical_details({{"Source", source}, {"Cause", app.audition.no_signal_cause()}}));
            return;
        }
        case MixAssistStep::Started: app.page.comparison_shown = true; return;
        case MixAssistStep::Idle:
        case MixAssistStep::Waiting: return;
    }
}

bool keep_proposal_choice(StudioState& app) {
    return static_cast<bool>(app.audition.keep_session_choice());
}

std::optional<ComparisonOutcome> comparison_result_for(const ComparisonLink& link, const Patch& a, const Patch& b) {
    if (!link.outcome || !link.last_pair) return std::nullopt;
    // The outcome belongs to the pair it was measured for, so it is withheld once either Patch has
    // changed.
    if (!(*link.last_pair == PatchPair{a, b})) return std::nullopt;
    return link.outcome;
}

}  // namespace veltrane
