#pragma once
// Keeps a Mix Assist session's comparison worker supplied: posts the pair (main program, chosen
// candidate) and the other candidates' pairs, polls for the published outcome, and withdraws the request
// while a dial of the chosen candidate is dragged. User-interface thread only; the worker is reached only
// through its shared ComparisonState and the kick.

#include <memory>

#include "engine/api/program_history.h"
#include "engine/audition/audition_session.h"
#include "engine/audition/comparison_worker.h"

namespace veltrane {

inline constexpr size_t kComparedCandidates = 3;

// A link to the worker, on the source the worker was started for.
ComparisonLink make_comparison_link(std::unique_ptr<ComparisonWorker> worker);

// Installs the link (dropping the session's old one) with the current candidates, then requests.
void rebuild_comparison(AuditionSession& session, ComparisonLink link, const ProgramHistory& main);
// With a link: a new excerpt for the selection, fresh candidates, then a request.
void restart_comparison(AuditionSession& session, const Passage& selection, const ProgramHistory& main);
// With a link: a request for the current pair; called as the edits go on.
void refresh_comparison(AuditionSession& session, const ProgramHistory& main);
// Re-cuts the link's excerpt when the selection changed; ignored by a link without kick or a live source.
void set_comparison_passage(AuditionSession& session, const Passage& selection);
// Posts, polls or withdraws (see comparison_upkeep.cpp).
void request_comparison(AuditionSession& session, const PatchPair& pair, bool editing);

}  // namespace veltrane
