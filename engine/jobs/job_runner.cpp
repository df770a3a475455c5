/*
 * Runs the engine's file and analysis jobs on one worker thread and turns each outcome into a
 * reply. spawn_job_worker sets up the channels and the thread; job_worker_loop takes requests one
 * by one, and run_engine_job visits the request with JobRunner, which has one overload per job
 * type. Progress and the cancel flag live in a JobProgress shared by worker and thread. Opening
 * audio sends an early TrackDecoded reply before its final one, so a request may be answered
 * twice.
 */
#include "engine/jobs/job_runner.h"

#include "engine/documents/preset_file.h"
#include "engine/jobs/project_jobs.h"
#include "engine/tracks/demo_clip.h"
#include "engine/tracks/track_loading.h"

namespace veltrane {
namespace {

reply::JobFailed failed(EngineError error) { return {error, {}, {}}; }

// A failure of the file at `path`, with what the layer below said about it.
reply::JobFailed failed_at(const std::string& path, EngineFailure failure) {
    // Moves the cause out of its own copy of the failure, so the caller's error is left alone
    // unless it was moved in.
    return {failure.error, path, std::move(failure.cause)};
}

// A project step that failed after the user pressed cancel was stopped by the cancel, whatever it says.
reply::JobFailed failed_project_step(const JobProgress& progress, const std::string& path, EngineFailure failure) {
    if (progress.cancel_requested()) return failed(EngineError::Cancelled);
    return failed_at(path, std::move(failure));
}

// Sends the decoded track at once, then analyses it.
JobReply open_audio(JobProgress& progress, Sender<JobReply>& replies, std::optional<std::string> path,
                    SharedTrack track) {
    ProgressReporter reporter(progress);
    store_progress(reporter, 0.2f);
    if (reporter.cancel_requested()) return failed(EngineError::Cancelled);
    // Path and track are copied here since the final reply needs them again. A failed send means
    // nobody takes replies any more, so the analysis is skipped and the job ends as cancelled.
    if (!replies.send(reply::TrackDecoded{path, track})) return failed(EngineError::Cancelled);
    progress.wake();
    auto analysis = run_spectrum_pass(*track, reporter, kSourcePassProgress);
    if (!analysis) return failed(analysis.error());
    // A missing path is what marks the demo clip; it is read before the path is moved into the
    // reply.
    const bool demo = !path.has_value();
    return reply::AudioOpened{std::move(path), std::move(track), std::move(analysis).value(), demo};
}

// Holds references only, so it must not outlive the call to run_engine_job that owns the request
// and its patch. The overloads take their job by mutable reference to move paths and tracks into
// the reply.
struct JobRunner {
    JobProgress& progress;
    Sender<JobReply>& replies;
    const Patch& patch;

    JobReply operator()(job::TryDemo&) { return open_audio(progress, replies, std::nullopt, synthesize_demo_clip()); }

    JobReply operator()(job::OpenProject& job) {
        // The bundle fills 0..0.4 of the bar, the analyses the rest.
        auto opened = open_project_job(job.path, progress_subrange(sink(), 0.0f, 0.4f));
        if (!opened) return failed_project_step(progress, job.path, opened.error());
        // Decides how the rest of the bar is shared: with a reference, the source pass has to
        // leave room for a second one.
        const bool has_reference = opened->reference.has_value();
        ProgressReporter reporter(progress);
        auto source = run_spectrum_pass(*opened->source.audio, reporter, project_source_pass_progress(has_reference));
        if (!source) return failed(source.error());
        std::optional<TrackAnalysis> reference;
        if (has_reference) {
            auto analysed = run_spectrum_pass(*opened->reference->audio, reporter, kProjectReferencePassProgress);
            if (!analysed) return failed(analysed.error());
            reference = std::move(analysed).value();
        }
        return reply::ProjectOpened{std::move(job.path), std::move(opened).value(), std::move(source).value(),
                                    std::move(reference)};
    }

    JobReply operator()(job::SaveProject& job) {
        // The snapshot is only lent to the save and moves into the reply afterwards, so the
        // receiver learns exactly which state was saved.
        auto saved = save_project_job(job.path, job.snapshot, sink());
        if (!saved) return failed_project_step(progress, job.path, saved.error());
        return reply::ProjectSaved{std::move(saved).value(), std::move(job.snapshot)};
    }

    JobReply operator()(job::OpenAudio& job) {
        // Loading gets neither progress nor cancel flag here, so a cancel made during it is
        // noticed by the check at the start of open_audio.
        auto track = load_audio_track(job.path);
        if (!track) return failed_at(job.path, track.error());
        return open_audio(progress, replies, std::move(job.path), std::move(track).value());
    }

    JobReply operator()(job::LoadReference& job) {
        auto track = load_audio_track(job.path);
        if (!track) return failed_at(job.path, track.error());
        ProgressReporter reporter(progress);
        // Unlike open_audio, this sends no early reply: the reference arrives together with its
        // analysis.
        auto analysis = run_spectrum_pass(**track, reporter, kReferencePassProgress);
        if (!analysis) return failed(analysis.error());
        return reply::ReferenceOpened{std::move(job.path), std::move(track).value(), std::move(analysis).value()};
    }

    JobReply operator()(job::ExportWav& job) {
        ProgressReporter reporter(progress);
        auto exported = export_track_to_wav(*job.track, patch, job.path, job.format, reporter);
        if (!exported) return failed_at(job.path, {exported.error().error, std::move(exported.error().detail)});
        return reply::Exported{*exported};
    }

    JobReply operator()(job::SavePresetFile& job) {
        auto written = write_preset_file(job.path, patch);
        if (!written) return failed_at(job.path, std::move(written.error()));
        return reply::PresetSaved{};
    }

    JobReply operator()(job::LoadPresetFile& job) {
        auto read = read_preset_file(job.path);
        if (!read) return failed_at(job.path, std::move(read.error()));
        return reply::PresetLoaded{*read};
    }

    JobReply operator()(job::AdjustLevel& job) {
        ProgressReporter reporter(progress);
        auto adjusted = adjust_level_to_target(*job.track, patch, job.target, reporter);
        if (!adjusted) return {reply::JobFailed{adjusted.error().error, {}, std::move(adjusted.error().cause)}};
        // The patch goes back with the result, so the receiver can tell which settings the
        // adjustment was computed for.
        return reply::LevelAdjusted{patch, std::move(adjusted).value()};
    }

    // The record outlives the job, so a sink over a plain reference is enough here.
    ProgressSink sink() const {
        // Captures the progress record itself rather than `this`, so the sink doesn't depend on
        // the JobRunner staying in place.
        return [&record = progress](float x) { return report_job_progress(record, x); };
    }
};

}  // namespace

// True for jobs that bring in a new source. Loading a reference or a preset leaves the source as
// it is, so those answer false.
bool is_open_type(const JobRequest& request) {
    return std::holds_alternative<job::TryDemo>(request.job) || std::holds_alternative<job::OpenProject>(request.job) ||
           std::holds_alternative<job::OpenAudio>(request.job);
}

JobReply run_engine_job(JobProgress& progress, JobRequest request, Sender<JobReply>& replies) {
    {
        // The inner block ends this reporter before the job creates its own. Resetting to 0 keeps
        // the previous job's progress from showing.
        ProgressReporter reporter(progress);
        store_progress(reporter, 0.0f);
    }
    // Catches a cancel made while the request was still waiting, before any file is opened.
    if (progress.cancel_requested()) return failed(EngineError::Cancelled);
    // The request (paths, tracks) is released when this returns, whatever the outcome.
    return std::visit(JobRunner{progress, replies, request.patch}, request.job);
}

void job_worker_loop(Receiver<JobRequest>& jobs, Sender<JobReply>& replies, JobProgress& progress) {
    // An empty receive ends the loop, as does a failed send of the answer below. Otherwise each
    // request gets a final answer, even when the job throws a std::exception.
    while (std::optional<JobRequest> request = jobs.receive()) {
        JobReply answer;
        try {
            answer = run_engine_job(progress, std::move(*request), replies);
        } catch (const std::exception& failure) {
            // A failed check or an exhausted heap ends this job, not the worker.
            answer = reply::JobFailed{EngineError::Invalid, {}, failure.what()};
        }
        if (!replies.send(std::move(answer))) return;
        progress.wake();
    }
}

JobWorker::~JobWorker() {
    // The order matters: the cancel asks a running job to stop, and closing both channels lets the
    // loop see an empty receive or a failed send. Joining before that could wait for a worker that
    // has no reason to finish.
    progress_->request_cancel();
    jobs_.close();
    replies_.close();
    // There is no thread to join when the worker is destroyed because its thread failed to start.
    if (thread_.joinable()) thread_.join();
}

Result<std::unique_ptr<JobWorker>, ThreadStartError> spawn_job_worker(WakeHandle wake) {
    std::shared_ptr<JobProgress> progress = make_job_progress(std::move(wake));
    auto [job_sender, job_receiver] = make_channel<JobRequest>(1);
    auto [reply_sender, reply_receiver] = make_channel<JobReply>(2);
    std::unique_ptr<JobWorker> worker(new JobWorker(progress, std::move(job_sender), std::move(reply_receiver)));
    // The thread gets its own share of the progress record and takes over the far ends of both
    // channels. The lambda is mutable because the loop needs non-const access to them.
    auto thread = spawn_named_thread(
        "Veltrane files", [progress, jobs = std::move(job_receiver), replies = std::move(reply_sender)]() mutable {
            job_worker_loop(jobs, replies, *progress);
        });
    // Returning here destroys the worker built above, which runs its destructor without a thread.
    if (!thread) return fail(thread.error());
    worker->thread_ = std::move(thread).value();
    return worker;
}

}  // namespace veltrane
