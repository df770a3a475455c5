#pragma once
// The worker "Veltrane files": every slow job the user starts from the window (opening audio or a project,
// trying the demo, loading a reference, exporting, saving the project, saving or loading a preset file,
// adjusting the level) runs here, one at a time, with the shared progress record, and answers with exactly
// one final reply (opening audio also sends the decoded track early, before its analysis).

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "core/audio/wav/wav_format.h"
#include "core/channel/channel.h"
#include "core/mixbus/meter_snapshot.h"
#include "core/mixbus/patch.h"
#include "engine/analysis/track_analysis.h"
#include "engine/api/engine_error.h"
#include "engine/api/job_progress.h"
#include "engine/documents/project_snapshot.h"
#include "engine/jobs/offline_render.h"
#include "engine/tracks/track.h"
#include "platform/threads/named_thread.h"

namespace veltrane {

namespace job {
struct TryDemo {};
struct OpenProject {
    std::string path;
};
struct SaveProject {
    std::string path;
    ProjectSnapshot snapshot;  // what the project document and its audio are made from
};
struct OpenAudio {
    std::string path;
};
struct LoadReference {
    std::string path;
};
struct ExportWav {
    std::string path;
    SharedTrack track;
    WavFormat format = WavFormat::Pcm24;
};
struct SavePresetFile {
    std::string path;
};
struct LoadPresetFile {
    std::string path;
};
struct AdjustLevel {
    SharedTrack track;
    float target = -14.0f;  // LUFS
};
}  // namespace job

// The variant's index is the job's kind.
using JobKind = std::variant<job::TryDemo, job::OpenProject, job::SaveProject, job::OpenAudio, job::LoadReference,
                             job::ExportWav, job::SavePresetFile, job::LoadPresetFile, job::AdjustLevel>;

// One job with the effective Patch at the moment it was sent.
struct JobRequest {
    JobKind job;
    Patch patch;
};

// Kinds 0 (demo), 1 (project) and 3 (audio): the jobs that replace what the window shows.
bool is_open_type(const JobRequest& request);

namespace reply {
struct TrackDecoded {  // early, before the analysis; no path for the demo
    std::optional<std::string> path;
    SharedTrack track;
};
struct AudioOpened {
    std::optional<std::string> path;
    SharedTrack track;
    TrackAnalysis analysis;
    bool demo = false;
};
struct ProjectSaved {
    std::filesystem::path path;  // where the bundle was published
    ProjectSnapshot snapshot;    // what was saved, for telling unsaved changes later
};
struct ProjectOpened {
    std::string path;
    ProjectSnapshot snapshot;
    TrackAnalysis source_analysis;
    std::optional<TrackAnalysis> reference_analysis;  // exactly when the project has a reference track
};
struct ReferenceOpened {
    std::string path;
    SharedTrack track;
    TrackAnalysis analysis;
};
struct Exported {
    MeterSnapshot snapshot;
};
struct PresetSaved {};
struct PresetLoaded {
    Patch patch;
};
struct LevelAdjusted {
    Patch patch;  // the Patch the job was sent with, so the window can tell whether the mix changed since
    LevelAdjustment adjustment;
};
using JobFailed = FailureReport;
}  // namespace reply

using JobReply =
    std::variant<reply::TrackDecoded, reply::AudioOpened, reply::ProjectSaved, reply::ProjectOpened,
                 reply::ReferenceOpened, reply::Exported, reply::PresetSaved, reply::PresetLoaded,
                 reply::LevelAdjusted, reply::JobFailed>;

// Runs one job; the early TrackDecoded goes out through `replies` as soon as the track exists.
JobReply run_engine_job(JobProgress& progress, JobRequest request, Sender<JobReply>& replies);

// The body of the worker thread: runs each job received and sends its reply, waking the window after each;
// ends when the job channel closes or a reply cannot be delivered.
void job_worker_loop(Receiver<JobRequest>& jobs, Sender<JobReply>& replies, JobProgress& progress);

// What the window keeps of the worker. Dropping it cancels the running job, closes both channels and joins
// the thread.
class JobWorker {
public:
    JobWorker(JobWorker&&) = delete;
    ~JobWorker();

    // Hands a job over, waiting while one is already queued; false when the worker has ended.
    bool send(JobRequest request) { return jobs_.send(std::move(request)); }
    // Hands a job over without waiting.
    TrySend try_send(JobRequest request) { return jobs_.try_send(std::move(request)); }
    std::optional<JobReply> try_receive() { return replies_.try_receive(); }
    // Whether the thread has ended (it can send no more replies).
    bool ended() const { return replies_.closed(); }
    JobProgress& progress() { return *progress_; }

private:
    friend Result<std::unique_ptr<JobWorker>, ThreadStartError> spawn_job_worker(WakeHandle wake);
    JobWorker(std::shared_ptr<JobProgress> progress, Sender<JobRequest> jobs, Receiver<JobReply> replies)
        : progress_(std::move(progress)), jobs_(std::move(jobs)), replies_(std::move(replies)) {}

    std::shared_ptr<JobProgress> progress_;
    Sender<JobRequest> jobs_;
    Receiver<JobReply> replies_;
    std::thread thread_;
};

// Starts "Veltrane files" with a job channel of capacity 1 and a reply channel of capacity 2.
Result<std::unique_ptr<JobWorker>, ThreadStartError> spawn_job_worker(WakeHandle wake);

}  // namespace veltrane
