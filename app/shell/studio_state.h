#pragma once
// Everything the program holds between frames: the audition program and its proposals, the loaded audio
// and analyses, the page's own values, the status and failure texts, the settings read at start-up and
// the handles of the worker threads. Touched on the UI thread only. Dropping it ends the workers in a fixed
// order: the wake handle is disarmed first, so no worker reaches the window afterwards, then the presets
// worker, the job worker with its parked request, and last the device worker.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/job_queue.h"
#include "app/shell/job_replies.h"
#include "app/shell/open_request.h"
#include "app/shell/picker/file_dialog_host.h"
#include "app/shell/playback_control.h"
#include "app/state/page_state.h"
#include "app/state/ui_action.h"
#include "engine/api/wake_handle.h"
#include "engine/audition/mix_assist.h"
#include "engine/documents/preset_library.h"
#include "engine/jobs/preset_worker.h"
#include "engine/tracks/passage.h"

namespace veltrane {

struct StudioState {
    explicit StudioState(bool hosted) : hosted(hosted) {}
    StudioState(const StudioState&) = delete;
    StudioState& operator=(const StudioState&) = delete;
    ~StudioState();

    // Workers call it after each message; armed by the window, disarmed first on the way out.
    WakeHandle wake;
    bool hosted = false;

    // Preset library.
    std::optional<std::array<uint8_t, 16>> current_library_preset;
    std::vector<LibraryEntry> library_entries;
    std::optional<bool> window_focused;  // none until the window first reports it
    PendingPresetOperation pending_preset_operation;
    std::unique_ptr<PresetWorker> presets;  // started on the library's first need

    // Devices, transport and the live analysis: the device worker with its session, the route, the
    // device lists, the dropout count, the taps, the live view, the device rate, position and playing.
    PlaybackControl playback;
    bool live = false;
    bool play_after_load = false;

    // The job worker, its parked request and whether the running job opens something.
    JobQueue jobs;

    // The program history, the Mix Assist proposals and whether a run is armed.
    AuditionController audition{wake};
    std::optional<Passage> selection;
    uint8_t compare = 0;      // bit 0: loudness-matched compare
    uint8_t listen_mode = 0;  // 0 Stereo, 1 Mono, 2 Sides, 3 Delta
    bool repeat = false;

    // The loaded source and reference with their analyses, the level measurement, the saved snapshot,
    // and the status and failure texts.
    StudioFiles files;

    // Project.
    std::optional<std::string> project_path;
    bool saving = false;
    std::optional<Patch> remembered_proposal_patch;
    bool quitting = false;
    std::optional<OpenRequest> pending_open;  // waits for a save's reply or the unsaved-changes prompt
    std::vector<std::string> recent_projects;  // at most 8, newest first

    FileDialogHost dialogs;  // dropped after the wake handle is disarmed

    std::optional<std::string> progress_caption;  // "Open audio" or "Open project" on the progress sheet
    PageState page;
    UiActions pending_actions;  // of the frame's passes so far
};

}  // namespace veltrane
