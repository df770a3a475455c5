/*
 * Applies the files worker's replies to the application's state, on the caller's thread. Each
 * frame's poll takes the replies that are waiting, dispatches each by its type, and then submits
 * the parked request if no job runs. Opening audio or a project first ends the old session and
 * then installs the new source; saving, presets and level adjustments touch only their own parts.
 * Failures take a separate path that sets the status and the text and details of the failure
 * message.
 */
#include "app/shell/job_replies.h"

#include <filesystem>

#include "app/shell/job_submission.h"
#include "app/shell/studio_state.h"
#include "app/shell/transport_actions.h"
#include "app/state/studio_operations.h"
#include "engine/api/program.h"
#include "engine/audition/audition_session.h"

namespace veltrane {
namespace {

// Joins several lambdas into one callable for `std::visit`. Each reply type needs a matching
// lambda, or the visit does not compile.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The file name of a path, lossy where it is not valid text; empty without a path.
std::string file_name_of(const std::optional<std::string>& path) {
    return path ? std::filesystem::path(*path).filename().string() : std::string();
}

LoadedAudio loaded_from_path(std::optional<std::string> path, SharedTrack track, std::optional<TrackAnalysis> analysis) {
    // Taken before `path` is moved into the result.
    std::string name = file_name_of(path);
    return LoadedAudio{std::move(path), std::move(name), std::move(track), std::move(analysis)};
}

std::optional<LoadedAudio> project_audio(const std::optional<SnapshotAudio>& audio,
                                         std::optional<TrackAnalysis> analysis) {
    // Audio out of a project has a name and samples but no path of its own, so the path stays
    // empty.
    if (!audio) return std::nullopt;
    return LoadedAudio{std::nullopt, audio->name, audio->audio, std::move(analysis)};
}

// What opening anything new leaves of the session before the new content arrives: no playback, fresh
// taps (hosted, the taps stay the rings the host's processing fills) and live view, no proposals, no level
// measurement.
void begin_new_session(StudioState& app) {
    PlaybackControl& playback = app.playback;
    if (playback.worker.session()) stop_playback(playback.worker);
    if (!app.hosted) playback.taps = new_analysis_taps_arc();
    playback.live_view = create_live_view_state();
    playback.playing = false;
    app.live = false;
    app.audition.close_session();
    app.files.level_measurement.reset();
}

// Playback and the files state must hold the same track, so both are set here. The track is read
// before `source` is moved, and without one the device rate keeps its old value.
void install_source(StudioState& app, LoadedAudio source) {
    app.playback.track = source.track;
    if (source.track) app.playback.device_rate = source.track->rate();
    app.files.source = std::move(source);
}

void apply_decoded_audio(StudioState& app, reply::TrackDecoded& decoded) {
    begin_new_session(app);
    // Replaces the "Ready" set by `apply_job_reply`, since the analysis is still to come; the
    // AudioOpened reply brings "Ready" back.
    app.files.status = "Analyzing";
    app.playback.position = 0.0f;
    app.selection.reset();
    app.repeat = !decoded.path;  // the demo loops
    // Moves the path out, so the test for the demo above has to come first.
    install_source(app, loaded_from_path(std::move(decoded.path), std::move(decoded.track), std::nullopt));
    app.project_path.reset();
    app.progress_caption.reset();
    // Taken after the source, selection, repeat and position are set, so the snapshot describes
    // the new audio and not the old session.
    app.files.saved_project = build_project_snapshot(app);
    if (app.play_after_load) {
        // Cleared before playback starts, so the wish serves one load only.
        app.play_after_load = false;
        toggle_playback(app);
    }
}

void apply_opened_project(StudioState& app, toolkit::Context& ctx, reply::ProjectOpened& opened) {
    app.progress_caption.reset();
    // The step that can be refused comes first: on a refusal the current source, reference,
    // selection and playback position are still untouched, and only the requests around the open
    // are dropped.
    if (auto reset = reset_program_history(app.audition.main(), opened.snapshot.program); !reset) {
        app.audition.disarm_mix_assist();
        app.saving = false;
        cancel_pending_request(app);
        app.files.status = "Invalid project";
        const std::string cause = "the studio refuses the project's program (" + std::string(reset.error().code) +
                                  ": " + std::string(reset.error().subject) + ")";
        show_failure(app.files, "Invalid project", technical_details({{"File", opened.path}, {"Cause", cause}}));
        return;
    }
    begin_new_session(app);
    app.play_after_load = false;
    app.compare = 0;
    app.listen_mode = 0;
    ProjectSnapshot& snapshot = opened.snapshot;
    install_source(app, *project_audio(snapshot.source, std::move(opened.source_analysis)));
    // A project without a reference clears the one left from before.
    app.files.reference = project_audio(snapshot.reference, std::move(opened.reference_analysis));
    app.repeat = snapshot.repeat;
    app.selection = snapshot.selection;
    app.playback.position = snapshot.play_position;
    // Moves the snapshot away, so its fields have to be read above.
    app.files.saved_project = std::move(snapshot);
    update_recent_projects(app, ctx, std::move(opened.path));
    app.page.welcome_open = false;
}

// A request to open something that waited for this save is taken up last, when `saving` is off and
// the saved snapshot is in place.
void apply_saved_project(StudioState& app, toolkit::Context& ctx, reply::ProjectSaved& saved) {
    app.saving = false;
    update_recent_projects(app, ctx, saved.path.string());
    // This is the snapshot that was written, not the present state, so a change made while the
    // save ran is not taken for saved.
    app.files.saved_project = std::move(saved.snapshot);
    app.files.status = "Saved";
    // A save started from a proposal wrote that proposal; when it is still the one chosen, the proposals
    // have served their purpose.
    const std::optional<Patch> proposal = std::exchange(app.remembered_proposal_patch, std::nullopt);
    const std::optional<AuditionSession>& session = app.audition.session();
    // Compared by the patch's value: if another proposal with a different patch was chosen during
    // the save, the session stays open.
    if (proposal && session && effective_patch_of_selected(*session) == *proposal) app.audition.close_session();
    if (std::optional<OpenRequest> waiting = std::exchange(app.pending_open, std::nullopt))
        request_open(app, ctx, std::move(*waiting));
}

void apply_level_adjustment(StudioState& app, reply::LevelAdjusted& adjusted) {
    // The user may have moved a dial while the job measured; its result belongs to the old mix.
    const bool mix_changed = app.audition.session() || live_input_runs(app) ||
                             effective_patch(app.audition.main().current()) != adjusted.patch;
    // If the job measured one patch and a dial has since moved, the effective patch differs and
    // the result is dropped. An open session or running live input drops it even when the patches
    // are equal.
    if (mix_changed) {
        app.files.status = kMixChangedStatus;
        return;
    }
    // Applied before the measurement is stored, so a refused patch leaves the earlier measurement
    // in place.
    if (!apply_scene_patch(app.audition.main(), adjusted.adjustment.patch)) {
        app.files.status = "File error";
        return;
    }
    app.files.level_measurement = std::move(adjusted.adjustment);
    app.files.status = "Measured";
}

}  // namespace

void show_failure(StudioFiles& files, std::string_view text, std::string details) {
    files.failure = std::string(text);
    files.failure_details = std::move(details);
}

// Puts each line as "label: value" and leaves out those with an empty value. An empty File with
// the Cause "disk full" gives just "Cause: disk full", with no blank line before it.
std::string technical_details(std::initializer_list<DetailLine> lines) {
    std::string details;
    for (const DetailLine& line : lines) {
        if (line.value.empty()) continue;
        if (!details.empty()) details += '\n';
        details.append(line.label).append(": ").append(line.value);
    }
    return details;
}

std::string failure_details(const FailureReport& failure) {
    return technical_details({{"File", failure.path}, {"Cause", failure.cause}});
}

void show_job_error_status(StudioFiles& files, EngineError error, std::string details) {
    // Moves `details` away, so it may run only once per call; each case returns right after it.
    const auto both = [&](std::string_view text) {
        files.status = std::string(text);
        show_failure(files, text, std::move(details));
    };
    switch (error) {
        // A cancelled job is no failure to report: only the status changes, and a failure message
        // already there stays.
        case EngineError::Cancelled: files.status = "Ready"; return;
        case EngineError::Project: both("Invalid project"); return;
        case EngineError::Rate:
        case EngineError::Device:
        case EngineError::Input: both("Device unavailable"); return;
        case EngineError::Busy: both("Finish the current task first"); return;
        default: both("File error"); return;
    }
}

void apply_job_reply(StudioState& app, toolkit::Context& ctx, JobReply reply) {
    // Handled ahead of the visit so that "Ready" below does not replace the error's status.
    if (const auto* failed = std::get_if<reply::JobFailed>(&reply)) {
        show_send_error_status(app, code_of(failed->error), failure_details(*failed));
        return;
    }
    // Set before the handlers run, so that a handler can put "Saved", "Measured" or an error in
    // its place.
    app.files.status = "Ready";
    std::visit(
        Overloaded{
            [&](reply::TrackDecoded& decoded) { apply_decoded_audio(app, decoded); },
            [&](reply::AudioOpened& opened) {
                // The usual case: the decoded track is already installed, so only its analysis is
                // added. Installing it again is not needed, and playback, selection and position
                // go on undisturbed.
                if (app.files.source && app.files.source->track == opened.track) {
                    app.files.source->analysis = std::move(opened.analysis);
                    return;
                }
                // Only when the early track never arrived: the analysed track replaces the source.
                install_source(app, loaded_from_path(std::move(opened.path), std::move(opened.track),
                                                     std::move(opened.analysis)));
            },
            [&](reply::ProjectOpened& opened) { apply_opened_project(app, ctx, opened); },
            [&](reply::ProjectSaved& saved) { apply_saved_project(app, ctx, saved); },
            [&](reply::ReferenceOpened& opened) {
                app.files.reference = loaded_from_path(std::move(opened.path), std::move(opened.track),
                                                       std::move(opened.analysis));
            },
            [&](reply::Exported&) { app.files.status = "Saved"; },
            [&](reply::PresetSaved&) { app.files.status = "Saved"; },
            [&](reply::PresetLoaded& loaded) {
                // The session closes even if the preset is then refused.
                app.audition.close_session();
                if (!apply_scene_patch_document(app.audition.main(), loaded.patch)) app.files.status = "File error";
            },
            [&](reply::LevelAdjusted& adjusted) { apply_level_adjustment(app, adjusted); },
            [&](reply::JobFailed&) {},  // shown above, before "Ready"
        },
        reply);
}

void poll_job_replies(StudioState& app, toolkit::Context& ctx) {
    // Loops because one job can have two replies waiting, such as the decoded track and then its
    // analysis, and both are applied in order in the same frame.
    while (app.jobs.running()) {
        std::optional<JobReply> reply = try_recv_job_reply(app.jobs);
        if (!reply) break;
        apply_job_reply(app, ctx, std::move(*reply));
    }
    // Comes after the loop because a parked request is given out only once the final reply has
    // ended the job. If a handler above started a new job, the request stays parked until that one
    // has replied.
    if (std::optional<JobRequest> parked = app.jobs.take_parked()) submit_job(app, std::move(parked->job));
}

}  // namespace veltrane
