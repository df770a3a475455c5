/*
 * Measures pairs of Patches on a background thread and hands the outcomes back through
 * ComparisonState. A request goes from `pending` through the loop into handle_request, then pair
 * by pair through the report cache to analyse_track. The atomic generation ties both sides
 * together: work whose number no longer matches is dropped. The cache is a local of the loop, so
 * it needs no lock.
 */
#include "engine/audition/comparison_worker.h"

#include <algorithm>
#include <exception>

namespace veltrane {
namespace {

// Measures both Patches of a pair; the first error ends it.
ComparisonOutcome measure_pair(ReportCache& cache, const ComparisonRequest& request, const PatchPair& pair,
                               const CancelToken& cancel) {
    const SelectionKey key = selection_key(*request.source);
    try {
        Result<MixReport, EngineError> first = run_comparison_analysis(cache, key, pair.first, *request.source, cancel);
        if (!first) return first.error();
        Result<MixReport, EngineError> second =
            run_comparison_analysis(cache, key, pair.second, *request.source, cancel);
        if (!second) return second.error();
        return std::make_shared<const ReportPair>(ReportPair{std::move(first).value(), std::move(second).value()});
    } catch (const std::exception&) {
        // A failed check or an exhausted heap fails this pair, not the worker.
        return EngineError::Invalid;
    }
}

// The caller holds state.lock. An older entry for the same key and pair is removed first, so a
// repeated measurement moves to the front instead of appearing twice.
void remember_result(ComparisonState& state, const SelectionKey& key, const PatchPair& pair,
                     const SharedReportPair& reports) {
    std::erase_if(state.results, [&](const ComparisonResult& entry) {
        return passages_equal(entry.key, key) && entry.pair == pair;
    });
    // Makes room before the push: a full list of 8 is cut to 7, then grows back to 8.
    if (state.results.size() >= kComparisonResults) state.results.resize(kComparisonResults - 1);
    state.results.push_front({key, pair, reports});
}

// Measures the request's pairs in order and publishes as it goes; stops once the request is superseded.
void handle_request(ReportCache& cache, ComparisonState& state, const ComparisonRequest& request) {
    const CancelToken cancel{state.generation, request.generation};
    const SelectionKey key = selection_key(*request.source);
    std::vector<PatchPair> pairs;
    if (request.first) pairs.push_back(*request.first);
    pairs.insert(pairs.end(), request.further.begin(), request.further.end());

    for (size_t i = 0; i < pairs.size(); ++i) {
        if (cancel.cancelled()) return;
        ComparisonOutcome outcome = measure_pair(cache, request, pairs[i], cancel);
        std::unique_lock guard(state.lock);
        // Checked again under the lock because the measurement took time. The destructor raises
        // the generation under this same lock, so its change cannot fall between this check and
        // the publishing below.
        if (cancel.cancelled()) return;
        // Must come before the outcome is moved into `current`. Errors are not remembered.
        if (const auto* reports = std::get_if<SharedReportPair>(&outcome)) {
            remember_result(state, key, pairs[i], *reports);
        }
        if (i == 0) {
            state.in_flight.reset();
            state.current = PublishedComparison{request.generation, std::move(outcome)};
            // Unlocks before waking, so a woken reader does not run straight into a lock still
            // held here.
            guard.unlock();
            state.wake();
        }
    }
}

}  // namespace

Result<MixReport, EngineError> run_comparison_analysis(ReportCache& cache, const SelectionKey& key, const Patch& patch,
                                                       const ComparisonSource& source, const CancelToken& cancel) {
    const auto found = std::find_if(cache.begin(), cache.end(), [&](const CachedReport& entry) {
        return passages_equal(entry.key, key) && entry.patch == patch;
    });
    if (found != cache.end()) {
        // The entry is moved out before the erase, which destroys the element and invalidates
        // `found`.
        CachedReport entry = std::move(*found);
        cache.erase(found);
        cache.push_front(std::move(entry));
        return cache.front().report;
    }
    Result<MixReport, EngineError> report = analyse_track(source, patch, cancel);
    // Errors leave the cache untouched, so a cancelled measurement is run afresh when asked for
    // again.
    if (!report) return report;
    if (cache.size() >= kReportCacheEntries) cache.pop_back();
    cache.push_front({key, patch, report.value()});
    return report;
}

void comparison_worker_loop(Receiver<ComparisonKick>& kicks, ComparisonState& state) {
    ReportCache cache;
    while (kicks.receive()) {
        std::optional<ComparisonRequest> request;
        {
            std::lock_guard guard(state.lock);
            // The swap empties `pending` and keeps the lock short; the long measurement runs
            // without it.
            request.swap(state.pending);
        }
        // A kick can find nothing: if a second request and its kick arrive before this swap, the
        // first kick already takes that request.
        if (!request) continue;
        try {
            handle_request(cache, state, *request);
        } catch (const std::exception&) {
            // Nothing more of this request is published; the worker stays for the next one.
        }
    }
    state.worker_ended.store(true, std::memory_order_release);
}

TrySend ComparisonWorker::kick() {
    if (!kick_) return TrySend::Closed;
    return kick_->try_send(ComparisonKick{});
}

// The order matters: the new generation stops a running measurement, closing the channel ends the
// wait for kicks, and then the join can return. Joining first could wait forever.
ComparisonWorker::~ComparisonWorker() {
    {
        std::lock_guard guard(state_->lock);
        state_->generation.fetch_add(1, std::memory_order_acq_rel);
    }
    if (kick_) kick_->close();
    if (thread_.joinable()) thread_.join();
}

Result<std::unique_ptr<ComparisonWorker>, ThreadStartError> spawn_comparison_worker(SharedComparisonSource source,
                                                                                      WakeHandle wake) {
    auto state = std::make_shared<ComparisonState>(std::move(wake));
    auto [kick_sender, kick_receiver] = make_channel<ComparisonKick>(1);
    std::unique_ptr<ComparisonWorker> worker(new ComparisonWorker(std::move(source), state, std::move(kick_sender)));
    // The thread holds its own share of the state and owns the receiving end of the channel.
    auto thread = spawn_named_thread("Veltrane comparison", [state, kicks = std::move(kick_receiver)]() mutable {
        comparison_worker_loop(kicks, *state);
    });
    if (!thread) {
        worker->kick_.reset();
        return fail(thread.error());
    }
    worker->thread_ = std::move(thread).value();
    return worker;
}

}  // namespace veltrane
