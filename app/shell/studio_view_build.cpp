/*
 * Gathers one frame's StudioView from the application state. build_studio_view first settles which
 * program counts, the proposals session's or the main history's, then checks the level measurement
 * against that program's effective Patch, and only then builds the status line, which uses the
 * result; the order matters. While a session exists, proposals_view adds the comparison, whose
 * shared state comparison_status reads under the lock in that state. The view borrows parts of the
 * StudioState by pointer, so it must not outlive that state or be kept across changes to it.
 */
#include "app/shell/studio_view_build.h"

#include <algorithm>
#include <mutex>

#include "app/shell/mix_assist_run.h"
#include "app/shell/open_request.h"
#include "app/state/studio_operations.h"
#include "app/text/studio_lines.h"
#include "engine/analysis/live_view_state.h"
#include "engine/jobs/offline_render.h"

namespace veltrane {
namespace {

// Gives 0 without a source or a track. The division runs in double because a float cannot hold
// every large frame count exactly, and a rate of 0 counts as 1 so that nothing divides by zero.
// 96,000 frames at 48,000 give 2.0.
float source_seconds(const StudioState& app) {
    if (!app.files.source || !app.files.source->track) return 0.0f;
    const Track& track = *app.files.source->track;
    return static_cast<float>(static_cast<double>(track.frames()) / std::max(track.rate(), 1u));
}

ProposalsView proposals_view(const AuditionSession& session, const ProgramHistory& main) {
    ProposalsView view;
    view.own_program = main.current();
    view.tone_fit = session.marker == 1;
    // Without a comparison the passage, results and progress keep the defaults of a fresh view.
    if (!session.comparison) return view;
    const ComparisonLink& link = *session.comparison;
    if (link.source) view.passage = selection_key(*link.source);
    // Both sides are effective Patches, so a result counts only for the program as it takes
    // effect, not as it was entered.
    const ComparisonStatus status =
        comparison_status(link, effective_patch(main.current()), effective_patch_of_selected(session));
    view.comparison_running = status.running;
    view.results = status.results;
    view.progress = status.progress;
    return view;
}

}  // namespace

// The link must carry a worker, which is used here without a check; candidates and source may be
// missing.
ComparisonStatus comparison_status(const ComparisonLink& link, const Patch& own, const Patch& selected) {
    ComparisonStatus status;
    status.results = comparison_result_for(link, own, selected);
    const PatchPair pair{own, selected};
    ComparisonState& shared = link.worker->state();
    std::lock_guard lock(shared.lock);
    // A finished pair never reads as running. Otherwise the pair must match the one in flight or
    // the one waiting exactly; work on another pair leaves `running` false.
    if (!status.results) {
        const bool in_flight = shared.in_flight && shared.in_flight->pair == pair;
        const bool waiting = shared.pending && shared.pending->first == pair;
        status.running = in_flight || waiting;
    }
    // Progress stays 0 here, which also keeps the division below from dividing by an empty
    // candidate list.
    if (link.candidates.empty() || !link.source) return status;
    const SelectionKey key = selection_key(*link.source);
    // Counts candidates, not results, so two results for one candidate count once, and a result
    // for another passage or another own Patch does not count. With 3 of 4 candidates compared the
    // progress is 0.75.
    const auto compared = std::count_if(link.candidates.begin(), link.candidates.end(), [&](const Patch& candidate) {
        return std::any_of(shared.results.begin(), shared.results.end(), [&](const ComparisonResult& result) {
            return result.key == key && result.pair == PatchPair{own, candidate};
        });
    });
    status.progress = static_cast<float>(compared) / static_cast<float>(link.candidates.size());
    return status;
}

ProgramView current_program_view(const StudioState& app) {
    const std::optional<AuditionSession>& session = app.audition.session();
    if (session) return program_view(*session, app.audition.main());
    return summarize_scene(app.audition.main());
}

const LevelAdjustment* counting_level_measurement(const StudioState& app, const Patch& effective) {
    const std::optional<LevelAdjustment>& measurement = app.files.level_measurement;
    if (!measurement || app.live || app.audition.session()) return nullptr;
    // The pointer leads into `app.files`, so it holds only until that measurement is replaced or
    // cleared.
    return measurement->patch == effective ? &*measurement : nullptr;
}

StudioView build_studio_view(const StudioState& app, ui_kit::LanguageCode language, std::optional<float> job_progress) {
    StudioView view;
    view.language = language;
    view.program = current_program_view(app);
    // An empty `job_progress` means no job, while a job that stands at 0 is still active; the
    // progress alone could not tell the two apart.
    view.job_active = job_progress.has_value();
    view.progress = job_progress.value_or(0.0f);
    view.level_measurement = counting_level_measurement(app, view.program.effective);

    const std::string_view source_name = app.files.source ? std::string_view(app.files.source->name) : "";
    view.status = status_line(language, app.files.status, job_progress, view.level_measurement);
    // The rate and latency are those of an open device: hosted, the host's; standalone, only while a stream runs.
    if (app.hosted || stream_runs(app.playback)) view.device_line = device_line(language, app.playback.device_rate);
    view.failure_details = app.files.failure_details;
    view.title = title_line(language, app.project_path, source_name, session_differs_from_saved(app));
    view.source_label = source_label(language, app.hosted, app.live, source_name);
    view.job_caption = app.progress_caption;
    view.file_dialog_open = app.dialogs.pending();

    if (const std::optional<AuditionSession>& session = app.audition.session()) {
        view.proposals = proposals_view(*session, app.audition.main());
        view.proposal_selected = session->selected;
        view.my_version = session->frozen;
    }
    view.library_preset = app.current_library_preset;
    view.factory_match = matching_factory_preset(view.program.program);
    view.selection = app.selection;

    const PlaybackControl& playback = app.playback;
    view.devices = DeviceLists{playback.output_devices, playback.input_devices};
    view.route = playback.route;
    view.library = app.library_entries;
    view.recent_projects = app.recent_projects;
    view.mix_assist_armed = app.audition.mix_assist_armed();
    view.live_view = &playback.live_view;
    // Audio can be loaded without an analysis, so both are checked before the pointer is taken.
    // The reference's name, too, is set only along with its analysis.
    if (app.files.source && app.files.source->analysis) view.analysis = &*app.files.source->analysis;
    if (app.files.reference && app.files.reference->analysis) {
        view.reference = &*app.files.reference->analysis;
        view.reference_name = app.files.reference->name;
    }

    view.position = playback.position;
    view.duration = source_seconds(app);
    view.device_rate = playback.device_rate;
    view.compare = app.compare;
    view.listen_mode = app.listen_mode;
    view.presets_working = app.presets && app.presets->busy();
    view.hosted = app.hosted;
    view.playing = playback.playing;
    view.live = app.live;
    view.repeat = app.repeat;
    view.scanning = playback.device_lists_pending;
    view.input_dropouts = playback.capture_glitches;
    return view;
}

}  // namespace veltrane
