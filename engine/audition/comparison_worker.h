#pragma once
// The worker "Veltrane comparison": measures pairs of Patches on a comparison source into MixReports, off
// the user-interface thread. The user interface posts the newest request into the shared ComparisonState
// and kicks the worker; the worker measures the pairs in order, keeps recent reports in its own cache and
// publishes the first pair's outcome as the current result.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "base/result.h"
#include "core/channel/channel.h"
#include "core/mixbus/patch.h"
#include "engine/api/engine_error.h"
#include "engine/api/wake_handle.h"
#include "engine/audition/comparison_source.h"
#include "engine/audition/mix_report.h"
#include "engine/audition/report_pair.h"
#include "platform/threads/named_thread.h"

namespace veltrane {

inline constexpr size_t kReportCacheEntries = 10;
inline constexpr size_t kComparisonResults = 8;

// Two Patches measured together: usually the main program's and a candidate's. Equal when all values are
// IEEE-equal and all switches equal, for both.
struct PatchPair {
    Patch first;
    Patch second;
    friend bool operator==(const PatchPair&, const PatchPair&) = default;
};

struct ComparisonRequest {
    uint64_t generation = 0;
    SharedComparisonSource source;
    std::optional<PatchPair> first;
    std::vector<PatchPair> further;
};

struct InFlightComparison {
    SelectionKey key;
    PatchPair pair;
};

struct PublishedComparison {
    uint64_t generation = 0;
    std::optional<ComparisonOutcome> outcome;
};

struct ComparisonResult {
    SelectionKey key;
    PatchPair pair;
    SharedReportPair reports;
};

// What the user interface and the worker share. The generation is read without the lock at every check;
// everything else is touched only under `lock`, for short steps.
struct ComparisonState {
    explicit ComparisonState(WakeHandle wake_handle) : wake(std::move(wake_handle)) {}

    std::atomic<uint64_t> generation{0};
    std::atomic<bool> worker_ended{false};  // set by the worker as its loop ends

    std::mutex lock;
    std::optional<ComparisonRequest> pending;
    std::optional<InFlightComparison> in_flight;
    std::optional<PublishedComparison> current;
    std::deque<ComparisonResult> results;  // newest first, at most 8

    const WakeHandle wake;
};

struct ComparisonKick {};

// The worker's own cache of reports, most recently used first.
struct CachedReport {
    SelectionKey key;
    Patch patch;
    MixReport report;
};
using ReportCache = std::deque<CachedReport>;

// analyse_track answered from the cache when the same key and Patch were measured before.
Result<MixReport, EngineError> run_comparison_analysis(ReportCache& cache, const SelectionKey& key, const Patch& patch,
                                                       const ComparisonSource& source, const CancelToken& cancel);

// The body of the worker thread; returns when the kick channel closes, after setting worker_ended.
void comparison_worker_loop(Receiver<ComparisonKick>& kicks, ComparisonState& state);

// The user interface's handle on one worker. Dropping it moves the generation on (a measurement in flight
// stops at its next check), closes the kick channel and joins the thread, so the thread never outlives it.
class ComparisonWorker {
public:
    // A handle without a thread of its own, for a state that is served elsewhere (or not at all).
    ComparisonWorker(SharedComparisonSource source, std::shared_ptr<ComparisonState> state,
                     std::optional<Sender<ComparisonKick>> kick)
        : source_(std::move(source)), state_(std::move(state)), kick_(std::move(kick)) {}
    ComparisonWorker(const ComparisonWorker&) = delete;
    ComparisonWorker& operator=(const ComparisonWorker&) = delete;
    ~ComparisonWorker();

    // The source the worker was started for.
    const SharedComparisonSource& source() const { return source_; }
    ComparisonState& state() const { return *state_; }
    // Never waits; Closed when there is no kick channel.
    TrySend kick();
    bool has_kick() const { return kick_.has_value(); }
    bool ended() const { return state_->worker_ended.load(std::memory_order_acquire); }

private:
    friend Result<std::unique_ptr<ComparisonWorker>, ThreadStartError> spawn_comparison_worker(SharedComparisonSource source,
                                                                                          WakeHandle wake);

    SharedComparisonSource source_;
    std::shared_ptr<ComparisonState> state_;
    std::optional<Sender<ComparisonKick>> kick_;
    std::thread thread_;
};

// A fresh state (generation 0, nothing pending or published) and a kick channel of capacity 1, served by the
// thread "Veltrane comparison", for a run on `source`. When the thread cannot start, the error and nothing
// runs.
Result<std::unique_ptr<ComparisonWorker>, ThreadStartError> spawn_comparison_worker(SharedComparisonSource source,
                                                                                      WakeHandle wake);

}  // namespace veltrane
