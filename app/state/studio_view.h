#pragma once
// The read-only record the studio page draws from. The frame builds it afresh after the controller step;
// it owns only the texts it formats, every other field is a copy of application or engine state or points
// into the application object, which outlives the frame. Views read it and push `UiAction`s; they never
// change what it points to.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/api/program_history.h"
#include "engine/devices/route.h"
#include "engine/documents/library_entry.h"
#include "engine/audition/comparison_outcome.h"
#include "engine/tracks/passage.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

struct LevelAdjustment;
struct LiveViewState;
struct TrackAnalysis;

// The device names the device worker last reported.
struct DeviceLists {
    std::span<const std::string> outputs;
    std::span<const std::string> inputs;
};

// The Mix Assist comparison of the user's own version against the selected proposal.
struct ProposalsView {
    std::optional<Passage> passage;  // the passage the comparison analyses; none for live input
    Program own_program;             // the user's own Program
    bool comparison_running = false;  // still being measured for exactly these two Patches
    // The finished comparison of exactly these two Patches: a pair of reports, or the error it ran into.
    std::optional<ComparisonOutcome> results;
    float progress = 0.0f;  // compared candidates ÷ candidates, 0..1
    bool tone_fit = false;  // the proposals were fitted to a reference's tone, not only level and dynamics
};

struct StudioView {
    std::optional<std::array<uint8_t, 16>> library_preset;  // UUID of the library entry last applied
    std::optional<uint8_t> factory_match;  // the factory preset equal to the effective Patch
    std::optional<Passage> selection;
    std::optional<ProposalsView> proposals;  // none while no proposals session exists
    ProgramView program{};                   // of the selected proposal while a session exists
    bool job_active = false;                 // the job worker runs a job that reports progress
    float progress = 0.0f;                   // that job's progress, 0..1
    std::optional<uint8_t> proposal_selected;  // none without a proposals session
    bool my_version = false;                   // the session plays the user's own version
    bool mix_assist_armed = false;             // a Mix Assist run waits for its signal

    std::string title;         // project title line, "  •" appended for unsaved changes
    std::string source_label;  // "Host input", "Live input", the source name or "Demo", translated
    std::string status;        // the status line
    std::string device_line;   // rate and latency; empty while no device can be opened
    std::string failure_details;  // the failure sheet's technical section; empty when there is none
    std::optional<std::string> job_caption;  // the progress sheet's caption
    bool file_dialog_open = false;  // a file dialog runs: it holds the keyboard as a sheet does

    DeviceLists devices;
    Route route;                                // the current audio route
    std::span<const LibraryEntry> library;      // the preset library list
    std::span<const std::string> recent_projects;  // newest first
    const LiveViewState* live_view = nullptr;   // set in every view the frame builds
    const TrackAnalysis* analysis = nullptr;    // the loaded track's, once it arrived
    // The last level adjustment, only while it was measured for exactly the current effective Patch, no live
    // input runs and no proposals are shown.
    const LevelAdjustment* level_measurement = nullptr;
    const TrackAnalysis* reference = nullptr;  // the reference track's analysis
    std::string reference_name;                // its display name, with the reference loaded

    float position = 0.0f;      // playhead, a fraction of the track
    float duration = 0.0f;      // seconds; 0 without a track
    uint32_t device_rate = 0;   // Hz
    uint8_t compare = 0;        // bit 0: loudness-matched compare
    uint8_t listen_mode = 0;    // 0 Stereo, 1 Mono, 2 Sides, 3 Delta
    bool presets_working = false;  // the presets worker has a request in hand
    bool hosted = false;
    bool playing = false;
    bool live = false;
    bool repeat = false;
    ui_kit::LanguageCode language = 0;  // never the "none" code: that reads as English

    // A previewed sound: whether one is active, whether it locks editing, and which preview it is.
    bool preview_active = false;
    bool preview_lock = false;
    uint8_t preview_source = 0;

    bool scanning = false;        // device lists requested and not yet received
    uint64_t input_dropouts = 0;  // live-input dropouts the device worker reported
};

// Whether the controls ignore input: a previewed sound that locks editing is active.
inline bool editing_locked(const StudioView& view) { return view.preview_active && view.preview_lock; }

// Whether the effective Patch has Bypass on.
inline bool bypass_on(const StudioView& view) { return patch_value(view.program.effective, ParamId::Bypass) >= 0.5f; }

}  // namespace veltrane
