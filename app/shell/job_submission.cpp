/*
 * Jobs go from the window to the files worker through submit_job, which drops, parks, refuses or
 * sends them. On the sending path it writes the caption, saving flag and status first and then
 * calls send_job, which packs the job with the effective Patch of the current Program. When that
 * send is refused, show_send_error_status takes the flags back and shows the code's texts.
 * save_project_to enters the same path with a snapshot built from the session.
 */
#include "app/shell/job_submission.h"

#include <array>

namespace veltrane {
namespace {

bool source_loaded(const StudioState& app) { return app.files.source && app.files.source->track; }

// The file a job would read or write; empty for the jobs without one.
std::string_view job_file(const JobKind& job) {
    return std::visit(
        [](const auto& kind) -> std::string_view {
            // Decided at compile time from the kind's own members: a new job kind with a `path` is
            // reported without a change here. The returned view points into the job and ends with
            // it.
            if constexpr (requires { kind.path; }) {
                return kind.path;
            } else {
                return {};
            }
        },
        job);
}

// Why a job was not handed over (send code 0: the project's snapshot went stale before it was sent).
std::string refused_job_details(std::string_view file, uint8_t code) {
    std::string_view cause = "the files worker took no job: it has stopped";
    if (code == 0) cause = "the program changed after the project's snapshot was taken";
    return technical_details({{"File", file}, {"Cause", cause}});
}

}  // namespace

std::string_view job_status_text(const JobKind& job) {
    // Indexed by the alternative's position in JobKind, so the texts must keep that order. A
    // missing text at the end still compiles and shows as an empty status.
    static constexpr std::array<std::string_view, std::variant_size_v<JobKind>> kTexts = {
        "Analyzing", "Open project", "Save project", "Analyzing", "Analyzing",
        "Export",    "Save preset",  "Load preset",  "Analyzing"};
    return kTexts[job.index()];
}

std::optional<std::string_view> job_progress_caption(const JobKind& job, bool source_loaded) {
    if (std::holds_alternative<job::OpenProject>(job)) return "Open project";
    const bool opens_audio = std::holds_alternative<job::TryDemo>(job) || std::holds_alternative<job::OpenAudio>(job);
    if (opens_audio && source_loaded) return "Open audio";
    return std::nullopt;
}

uint8_t send_job(JobQueue& jobs, const ProgramHistory& history, JobKind job) {
    if (jobs.busy()) return code_of(EngineError::Busy);
    const auto* save = std::get_if<job::SaveProject>(&job);
    // A stale snapshot is turned away before anything reaches the queue, so the file never
    // receives a Program that the history has already left.
    if (save && !(save->snapshot.program == history.current())) return 0;
    return jobs.send(JobRequest{std::move(job), effective_patch(history.current())});
}

void submit_job(StudioState& app, JobKind job) {
    if (!app.jobs.running()) return;
    const ProgramHistory& history = app.audition.main();
    // Built before the busy check because is_open_type and park both take a whole request. A
    // parked job thus goes in with the Patch of the moment it was submitted.
    JobRequest request{std::move(job), effective_patch(history.current())};
    const bool open_type = is_open_type(request);
    if (app.jobs.busy()) {
        if (open_type && app.jobs.running_open_type()) {
            app.jobs.park(std::move(request));
        } else {
            show_job_error_status(app.files, EngineError::Busy,
                                  technical_details({{"File", job_file(request.job)},
                                                     {"Cause", "the files worker is still running another task"}}));
        }
        return;
    }
    if (open_type) app.audition.disarm_mix_assist();
    app.progress_caption = job_progress_caption(request.job, source_loaded(app));
    app.saving = std::holds_alternative<job::SaveProject>(request.job);
    app.files.status = job_status_text(request.job);
    // Copied, since job_file only gives a view into the job, and the job is moved away by the next
    // call while the failure text still needs the name.
    const std::string file(job_file(request.job));
    const uint8_t code = send_job(app.jobs, history, std::move(request.job));
    if (code != kSuccessCode) show_send_error_status(app, code, refused_job_details(file, code));
}

void show_send_error_status(StudioState& app, uint8_t code, std::string details) {
    app.progress_caption.reset();
    app.saving = false;
    app.audition.disarm_mix_assist();
    // An open request waiting for this save would otherwise stay pending with no reply to release
    // it.
    cancel_pending_request(app);
    // Codes above Busy (15) have no error of their own here: 15 keeps its texts, 17 would be shown
    // as Invalid.
    const bool known = code <= code_of(EngineError::Busy);
    show_job_error_status(app.files, known ? static_cast<EngineError>(code) : EngineError::Invalid, std::move(details));
}

std::optional<ProjectSnapshot> build_project_snapshot(const StudioState& app) {
    ProjectState state;
    if (source_loaded(app)) state.source = SnapshotAudio{app.files.source->name, app.files.source->track};
    if (app.files.reference && app.files.reference->track)
        state.reference = SnapshotAudio{app.files.reference->name, app.files.reference->track};
    state.selection = app.selection;
    state.play_position = app.playback.position;
    state.repeat = app.repeat;
    state.program = app.audition.main().current();
    return make_project_snapshot(state);
}

void save_project_to(StudioState& app, std::string path) {
    std::optional<ProjectSnapshot> snapshot = build_project_snapshot(app);
    if (!snapshot) return;
    submit_job(app, job::SaveProject{std::move(path), std::move(*snapshot)});
}

}  // namespace veltrane
