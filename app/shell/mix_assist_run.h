#pragma once
// The window's side of a Mix Assist run: the frame's signal handed to the audition controller, the
// outcome turned into the failure text and the page's comparison flag, keeping the chosen proposal, and
// the comparison result of one exact pair of Patches.

#include <optional>

#include "app/shell/studio_state.h"

namespace veltrane {

// Once per frame: an armed run waits for signal (a full live analysis, or the analysis of the loaded file
// while a job runs), then builds the proposals, starts their comparison and shows it. A run without
// signal disarms with "No signal to analyze".
void start_mix_assist(StudioState& app);

// Brings the proposals' choice into the selected scene and ends them; true without proposals. False only
// when the choice is refused, and then nothing changes.
bool keep_proposal_choice(StudioState& app);

// The outcome measured for exactly A and B (every value and switch equal), or none.
std::optional<ComparisonOutcome> comparison_result_for(const ComparisonLink& link, const Patch& a, const Patch& b);

}  // namespace veltrane
