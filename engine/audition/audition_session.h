#pragma once
// The audition session: candidate programs beside the main one that the user previews before deciding.
// Either a factory-preset preview (one candidate) or the three Mix Assist proposals. While the session is
// not frozen the chain plays the chosen candidate; the user can switch candidates, tweak them with a few
// of the audition commands, and finally apply the chosen one to the main program as one undo step.
// User-interface thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/result.h"
#include "core/mixbus/patch.h"
#include "engine/api/api_error.h"
#include "engine/api/program_history.h"
#include "engine/assist/assist_proposals.h"
#include "engine/audition/comparison_worker.h"

namespace veltrane {

// The session's side of its comparison worker.
struct ComparisonLink {
    std::unique_ptr<ComparisonWorker> worker;  // never null: the shared state, the kick and the thread
    SharedComparisonSource source;
    std::vector<Patch> candidates;  // effective Patches of the first (at most 3) candidates
    std::optional<ComparisonOutcome> outcome;
    std::optional<PatchPair> last_pair;
};

struct AuditionSession {
    std::optional<ComparisonLink> comparison;
    std::vector<ProgramHistory> histories;  // 1 to 3 candidates
    std::optional<uint8_t> selected;        // Mix Assist: the chosen candidate; preset preview: none
    uint8_t marker = 0;                     // Mix Assist: 1 when the profile had a tonal fit
    uint8_t preset = 0;                     // the factory preset of a preview
    Patch source;                           // the main effective Patch when the session was made
    bool frozen = false;
};

// A preview of factory preset `index` in the main program's selected scene. Refused: an index above 71
// ("preset"), an invalid result ("program").
Result<AuditionSession, ApiError> load_factory_preset(const ProgramHistory& main, uint64_t index);
// The Mix Assist proposals as a session with candidate 0 chosen.
AuditionSession audition_session_from_proposals(AssistProposals proposals);

// SetValue, ResetSection, Undo, Redo, BeginEdit and CommitEdit on the chosen candidate while not frozen;
// everything else, and everything while frozen, is refused ("audition").
ProgramEdit dispatch_parameter_command(AuditionSession& session, const AuditionCommand& command);
// Refused while frozen ("audition") or for an invalid Patch ("curve").
Result<void, ApiError> apply_patch_to_selected(AuditionSession& session, const Patch& patch);

// What the chain plays instead of the main program: none while frozen.
std::optional<Patch> selected_effective_patch(const AuditionSession& session);
Patch effective_patch_of_selected(const AuditionSession& session);
const ProgramHistory& selected_history(const AuditionSession& session);

// Commits the chosen candidate's open edit and sets the frozen flag.
void commit_selected_edit(AuditionSession& session, bool frozen);
// The main history's view, with program, effective Patch and undo/redo from the chosen candidate while
// the session is not frozen.
ProgramView program_view(const AuditionSession& session, const ProgramHistory& main);
// Brings the chosen candidate into the main program's selected scene as one undo step. The main Input and
// Bypass stay unless the user changed them inside the candidate.
ProgramEdit apply_session_choice(const AuditionSession& session, ProgramHistory& main);

}  // namespace veltrane
