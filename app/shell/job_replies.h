#pragma once
// What finished jobs change in the window, apart from drawing: the loaded source and reference with their
// analyses, the snapshot of the saved or opened project, the last level measurement, the Program (loaded
// presets and level adjustments are undoable scene edits) and the status and failure texts.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "app/shell/job_queue.h"
#include "engine/documents/project_snapshot.h"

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
    std::string failure;          // the error shown in a sheet; empty when there is none
    std::string failure_details;  // that error's technical details (file and cause); empty when there are none
};

// Shows the failure sheet with `text` and, when not empty, `details` in its technical section.
void show_failure(StudioFiles& files, std::string_view text, std::string details = {});

// Technical details as "Label: value" lines, in order; a line whose value is empty is left out.
struct DetailLine {
    std::string_view label;
    std::string_view value;
};
std::string technical_details(std::initializer_list<DetailLine> lines);

// The technical details of a worker's failure: the file ("File: " and its path) and the cause ("Cause: " and
// the system's, decoder's or library's words), a line each, each only when known.
std::string failure_details(const FailureReport& failure);

struct StudioState;
namespace toolkit {
class Context;
}

// Folds one reply into the application. Decoded audio replaces the session (fresh transport and live
// view, proposals closed, no project path) and counts as saved, so a freshly opened file has no unsaved
// changes; its analysis follows. An opened project replaces everything from its snapshot unless the
// program history refuses its Program ("Invalid project", nothing else changes). A saved project
// releases an open request that waited for it. A level adjustment is applied only to the mix it measured.
// A failed job shows its code's texts and drops the waiting open request.
void apply_job_reply(StudioState& app, toolkit::Context& ctx, JobReply reply);

// The status and failure texts of a failed or refused job, with the failure's technical details.
void show_job_error_status(StudioFiles& files, EngineError error, std::string details = {});

// The frame's job step: applies every waiting reply ("Ready" first, unless it failed), then hands over a
// parked request once the worker is idle.
void poll_job_replies(StudioState& app, toolkit::Context& ctx);

}  // namespace veltrane
