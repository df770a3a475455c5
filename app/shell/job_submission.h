#pragma once
// Handing jobs to the worker "Veltrane files": the admission rule while a job runs, the status text and
// progress caption of each kind, the send codes (16 sent, 15 refused, 0 a save of a Program that changed
// since its snapshot), the texts of a refused or failed send, and the project save.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/shell/studio_state.h"

namespace veltrane {

// The status text while a job of this kind runs.
std::string_view job_status_text(const JobKind& job);

// "Open audio" for the demo or audio while a source is already loaded, "Open project" for a project, else
// none.
std::optional<std::string_view> job_progress_caption(const JobKind& job, bool source_loaded);

// Sends the job with the effective Patch of the history's Program: 15 while a job runs, when the worker
// never started or has ended; 0 for a save whose snapshot's Program is no longer the history's.
uint8_t send_job(JobQueue& jobs, const ProgramHistory& history, JobKind job);

// The next reply, never waiting; a worker that ended while a job ran answers JobFailed Busy.
inline std::optional<JobReply> try_recv_job_reply(JobQueue& jobs) { return jobs.try_receive(); }

// Without a worker the job is dropped silently. While a job runs, an open (demo, project, audio) during an
// open is parked and cancels the running one; anything else is refused with "Finish the current task
// first". Otherwise the job is sent with its status text, progress caption and saving flag.
void submit_job(StudioState& app, JobKind job);

// Clears the progress caption, the saving flag and an armed Mix Assist, drops the waiting open request,
// then shows the code's texts:
// 2 (cancelled) only the status "Ready"; 11 "Invalid project"; 12 to 14 "Device unavailable"; 15 "Finish
// the current task first"; any other "File error" (status and failure text). `details` go to the failure
// sheet's technical section.
void show_send_error_status(StudioState& app, uint8_t code, std::string details = {});

// What a project save writes; none while no source track is loaded.
std::optional<ProjectSnapshot> build_project_snapshot(const StudioState& app);

// Submits a save of the project to `path`; without a source track nothing happens.
void save_project_to(StudioState& app, std::string path);

}  // namespace veltrane
