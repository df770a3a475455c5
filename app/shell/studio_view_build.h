#pragma once
// How the frame turns the application object into the page's read-only view record: the program the page
// shows, the level measurement that still counts, the state of the proposals' comparison and the lines.

#include <optional>

#include "app/shell/studio_state.h"
#include "app/state/studio_view.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

// The comparison as the page shows it for one exact pair of Patches (the user's own, the selected proposal).
struct ComparisonStatus {
    bool running = false;                      // being measured, or waiting to be, for exactly this pair
    std::optional<ComparisonOutcome> results;  // finished for exactly this pair
    float progress = 0.0f;                     // candidates compared ÷ candidates
};
ComparisonStatus comparison_status(const ComparisonLink& link, const Patch& own, const Patch& selected);

// The selected proposal's view while a proposals session exists, else the main program's.
ProgramView current_program_view(const StudioState& app);

// The last level measurement, while it was made for exactly `effective` (every value and switch equal, a
// NaN never), no live input runs and no proposals session exists; else none.
const LevelAdjustment* counting_level_measurement(const StudioState& app, const Patch& effective);

// The view record of this frame in `language` (never the "none" code); `job_progress` is the running job's
// progress while the job worker is busy.
StudioView build_studio_view(const StudioState& app, ui_kit::LanguageCode language, std::optional<float> job_progress);

}  // namespace veltrane
