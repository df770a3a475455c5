#pragma once
// Small pieces of studio state several places share: the program summary the views draw from, the job a
// path to open becomes, and fresh analysis taps.

#include <memory>
#include <string>

#include "engine/analysis/analysis_taps.h"
#include "engine/api/program_history.h"
#include "engine/jobs/job_runner.h"

namespace veltrane {

// The effective Patch (scene A blended with scene B by the morph), the Program and whether undo and redo
// have steps.
inline ProgramView summarize_scene(const ProgramHistory& history) { return program_view(history); }

// A project when the path's extension is "vtproject" in any letter case, else audio; the path moves into
// the job. Serves the start file, dialogs, dropped files and recent projects.
JobKind classify_open_path(std::string path);

// New taps with empty rings; the earlier ones live on until their last holder (a running audio callback)
// lets go.
inline std::shared_ptr<AnalysisTaps> new_analysis_taps_arc() { return create_analysis_taps(); }

}  // namespace veltrane
