#pragma once
// What finished jobs change in the window, apart from drawing: the loaded source and reference with their
// analyses, the snapshot of the saved or opened project, the last level measurement, the Program (loaded
// presets and level adjustments are undoable scene edits) and the status and failure texts.

#include <optional>
#include <string>

#include "app/shell/job_queue.h"
#include "engine/api/program_history.h"
#include "engine/api/project_snapshot.h"

namespace veltrane {

inline constexpr std::string_view kMixChangedStatus = "Mix changed. Level adjustment skipped.";

struct LoadedAudio {
    std::optional<std::string> path;  // none for the demo and for audio that came out of a project
    std::string name;                 // shown and saved with a project: the file name; empty for the demo
    SharedTrack track;
    std::optional<TrackAnalysis> analysis;  // none while the analysis is still running
};

struct StudioFiles {
    std::optional<LoadedAudio> source;
    std::optional<LoadedAudio> reference;
    std::optional<ProjectSnapshot> saved_project;  // as last saved or opened
    std::optional<LevelAdjustment> level_measurement;
    std::string status = "Ready";
    std::string failure;  // the error shown in a sheet; empty when there is none
};

// Folds one reply into the window's state. The early TrackDecoded installs the track at once, so it plays
// before its analysis arrives; a cancelled job only resets the status; a level adjustment is applied only
// when the Program's effective Patch is still the one the job measured.
void apply_job_reply(StudioFiles& files, ProgramHistory& history, JobReply reply);

// The status and failure texts of a failed or refused job.
void show_job_error_status(StudioFiles& files, EngineError error);

// The frame's job step: takes every waiting reply without waiting, applies it, then hands over a parked
// request once the worker is idle.
void poll_job_replies(JobQueue& jobs, StudioFiles& files, ProgramHistory& history);

}  // namespace veltrane
