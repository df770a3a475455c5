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
#include "app/state/ui_action.h"
#include "app/views/plot/stage_tab_state.h"
#include "engine/api/wake_handle.h"
#include "engine/infra/files/preset_library.h"
#include "engine/service/mix_assist.h"
#include "engine/service/passage.h"
#include "engine/service/preset_worker.h"

namespace veltrane {

// The preset-library request in flight and the entry it concerns.
struct PendingPresetOperation {
    enum Kind : uint8_t { SaveNew = 0, Rename = 1, Overwrite = 2, Delete = 3, None = 4 };
    uint8_t kind = None;
    std::array<uint8_t, 32> entry_key{};
};

// A block of page state that the page asks the controller to reset at the start of the next frame.
struct PageResetBlock {
    bool requested = false;
    std::vector<uint64_t> items;
    uint64_t first_count = 0;
    uint64_t second_count = 0;
    uint64_t generation = 0;  // advances with every reset
    uint8_t state = kIdle;
    static constexpr uint8_t kIdle = 2;
};

// What the unsaved-changes prompt is shown for.
enum class UnsavedPrompt : uint8_t { ForOpen = 0, ForQuit = 1, None = 2 };

inline constexpr uint8_t kNoSaveChoice = 2;  // the pending save choice holds the save-as byte below this

// The page's own flags: lent to the page while it draws, read and written by the actions and the
// controller step.
struct PageState {
    static constexpr uint64_t kMyPresetsSection = 1;

    bool welcome_open = false;
    bool library_hidden = false;
    bool meters_hidden = false;
    bool settings_open = false;
    bool export_open = false;
    UnsavedPrompt unsaved_prompt = UnsavedPrompt::None;
    uint8_t pending_save_choice = kNoSaveChoice;  // while set, the save-choice sheet shows

    std::vector<uint64_t> starred_presets;               // factory preset indices, ascending
    std::vector<std::string> starred_library_entries;    // decimal texts of the entries' identifiers
    uint8_t preset_sheet_mode = PendingPresetOperation::None;  // the preset name sheet shows below None
    std::array<uint8_t, 32> preset_sheet_key{};                 // the library entry the sheet concerns
    uint8_t preset_sheet_extra = 0;  // kept with the sheet for the view that opened it
    std::string preset_sheet_name;

    StageTabState stage_tabs;       // shared by the controls pane and the analysis panel
    bool comparison_shown = false;  // the Mix Assist comparison in place of the analysis panel

    // The preset library pane's filter.
    std::string search_text;  // as typed
    uint64_t section = 0;     // 0 all sounds, 1 my presets, 2 + g factory genre g
    bool favourites_only = false;
    bool search_open = false;

    // The information sheets, raised by the Help menu and the about sheet; each shows while its flag is set.
    bool show_keyboard_shortcuts = false;
    bool show_about = false;
    bool show_notices = false;
    uint8_t title_bar_changed = 0;  // the title bar's changed flag

    PageResetBlock reset_block;
};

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
