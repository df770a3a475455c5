#include "engine/audition/comparison_upkeep.h"

#include <algorithm>
#include <mutex>

#include "base/check.h"

namespace veltrane {
namespace {

void fill_candidates(ComparisonLink& link, const AuditionSession& session) {
    link.candidates.clear();
    const size_t count = std::min(session.histories.size(), kComparedCandidates);
    for (size_t i = 0; i < count; ++i) link.candidates.push_back(effective_patch(session.histories[i].current()));
}

PatchPair current_pair(const AuditionSession& session, const ProgramHistory& main) {
    return {effective_patch(main.current()), effective_patch_of_selected(session)};
}

bool editing_selected(const AuditionSession& session) { return selected_history(session).pending().has_value(); }

const ComparisonResult* find_result(const ComparisonState& state, const SelectionKey& key, const PatchPair& pair) {
    const auto found = std::find_if(state.results.begin(), state.results.end(), [&](const ComparisonResult& entry) {
        return passages_equal(entry.key, key) && entry.pair == pair;
    });
    return found == state.results.end() ? nullptr : &*found;
}

// Moves the generation on and forgets everything in flight; the caller holds the lock.
uint64_t supersede(ComparisonState& state) {
    const uint64_t generation = state.generation.fetch_add(1, std::memory_order_acq_rel) + 1;
    state.current.reset();
    state.pending.reset();
    state.in_flight.reset();
    return generation;
}

void withdraw(ComparisonLink& link) {
    if (!link.last_pair) return;
    link.outcome.reset();
    link.last_pair.reset();
    ComparisonState& state = link.worker->state();
    std::lock_guard guard(state.lock);
    supersede(state);
}

void poll(ComparisonLink& link) {
    ComparisonState& state = link.worker->state();
    if (!link.outcome) {
        std::optional<PublishedComparison> published;
        {
            std::lock_guard guard(state.lock);
            published.swap(state.current);
        }
        if (published && published->generation == state.generation.load(std::memory_order_acquire)) {
            link.outcome = std::move(published->outcome);
        }
    }
    if (!link.outcome && link.worker->ended()) link.outcome = EngineError::Busy;
}

// Posts the pair unless its result is already known or being measured; true when a request was posted.
bool post(ComparisonLink& link, const PatchPair& pair) {
    ComparisonState& state = link.worker->state();
    const SelectionKey key = selection_key(*link.source);
    std::lock_guard guard(state.lock);
    if (const ComparisonResult* known = find_result(state, key, pair)) {
        link.outcome = known->reports;
        return false;
    }
    if (state.in_flight && passages_equal(state.in_flight->key, key) && state.in_flight->pair == pair) return false;

    ComparisonRequest request{supersede(state), link.source, pair, {}};
    for (const Patch& candidate : link.candidates) {
        const PatchPair further{pair.first, candidate};
        if (further == pair || find_result(state, key, further) != nullptr) continue;
        request.further.push_back(further);
    }
    state.in_flight = InFlightComparison{key, pair};
    state.pending = std::move(request);
    return true;
}

}  // namespace

ComparisonLink make_comparison_link(std::unique_ptr<ComparisonWorker> worker) {
    VELTRANE_CHECK(worker != nullptr);
    ComparisonLink link;
    link.source = worker->source();
    link.worker = std::move(worker);
    return link;
}

void rebuild_comparison(AuditionSession& session, ComparisonLink link, const ProgramHistory& main) {
    fill_candidates(link, session);
    session.comparison.reset();
    session.comparison = std::move(link);
    request_comparison(session, current_pair(session, main), editing_selected(session));
}

void restart_comparison(AuditionSession& session, const Passage& selection, const ProgramHistory& main) {
    if (!session.comparison) return;
    set_comparison_passage(session, selection);
    fill_candidates(*session.comparison, session);
    request_comparison(session, current_pair(session, main), editing_selected(session));
}

void refresh_comparison(AuditionSession& session, const ProgramHistory& main) {
    if (!session.comparison) return;
    request_comparison(session, current_pair(session, main), editing_selected(session));
}

void set_comparison_passage(AuditionSession& session, const Passage& selection) {
    if (!session.comparison) return;
    ComparisonLink& link = *session.comparison;
    if (!link.worker->has_kick()) return;
    if (passages_equal(selection_key(*link.source), selection)) return;
    std::optional<ComparisonSource> excerpt = comparison_excerpt(*link.source, selection);
    if (!excerpt || same_excerpt(*excerpt, *link.source)) return;
    link.source = std::make_shared<const ComparisonSource>(std::move(*excerpt));
    link.last_pair.reset();
    link.outcome.reset();
}

// 1. While the chosen candidate is being edited, a request that was posted is withdrawn: the worker never
//    measures the settings of a dial drag.
// 2. The pair last posted: poll for its outcome (Busy once the worker has ended without one).
// 3. A new pair: answered from the results list, left alone while it is in flight, or posted with the
//    other candidates' pairs after it, and the worker kicked (Busy when it cannot be).
void request_comparison(AuditionSession& session, const PatchPair& pair, bool editing) {
    if (!session.comparison) return;
    ComparisonLink& link = *session.comparison;
    if (editing) {
        withdraw(link);
        return;
    }
    if (link.last_pair == pair) {
        poll(link);
        return;
    }
    link.outcome.reset();
    link.last_pair = pair;
    if (!post(link, pair)) return;
    // A full channel means a kick is already waiting.
    if (link.worker->kick() == TrySend::Closed) link.outcome = EngineError::Busy;
}

}  // namespace veltrane
