/*
 * Tests the cached analysis call, the worker thread fed through its shared state, and the worker
 * loop run directly on the test thread. To post, a test writes a request under the lock and then
 * kicks; to collect, it polls the same state and takes what was published. The generation ties the
 * two together: a measurement may go on only while its token matches the current number. A newer
 * post or a dropped handle therefore stops work in progress.
 */
#include "engine/audition/comparison_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

#include "core/mixbus/factory_presets.h"
#include "engine/audition/tests/comparison_test_fixtures.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
using comparison_test::sine_track;
using comparison_test::whole_track_source;

Patch preset(int index) { return factory_preset_patches()[index]; }

// Waits (bounded) until the worker published a result and takes it.
PublishedComparison wait_for_result(ComparisonState& state) {
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            // The lock is held only for the look and released before the sleep, so that the worker
            // can get in to publish.
            std::lock_guard guard(state.lock);
            if (state.current) {
                PublishedComparison taken = std::move(*state.current);
                // A moved-from optional is still engaged, so without the reset the next wait would
                // return this result again.
                state.current.reset();
                return taken;
            }
        }
        std::this_thread::sleep_for(1ms);
    }
    ADD_FAILURE() << "no result published";
    return {};
}

// What the user interface does to post: a new generation, the pending request, the in-flight marker, a kick.
uint64_t post(ComparisonWorker& worker, const SharedComparisonSource& source, PatchPair first,
              std::vector<PatchPair> further = {}) {
    ComparisonState& state = worker.state();
    uint64_t generation = 0;
    {
        std::lock_guard guard(state.lock);
        // fetch_add returns the old number, so the first post on a fresh state gets generation 1.
        // It happens under the lock so that the worker sees number, marker and request change
        // together.
        generation = state.generation.fetch_add(1) + 1;
        // Drops an uncollected result of an earlier post, which the next wait would otherwise take
        // for the new one.
        state.current.reset();
        state.in_flight = InFlightComparison{selection_key(*source), first};
        state.pending = ComparisonRequest{generation, source, first, std::move(further)};
    }
    // The request is in place before the kick. A kick still waiting in the channel serves as well,
    // because the worker reads the pending slot and not the kick; only a closed channel is a
    // failure.
    EXPECT_NE(worker.kick(), TrySend::Closed);
    return generation;
}

TEST(RunComparisonAnalysis, AnswersRepeatsFromTheCacheAndForgetsTheOldestOfEleven) {
    const SharedComparisonSource source = whole_track_source(sine_track(0.05));
    const SelectionKey key = selection_key(*source);
    std::atomic<uint64_t> generation{0};
    // The token is valid while the generation is 0. Setting the generation to 1 cancels it, and
    // setting it back makes rendering possible again.
    const CancelToken token{generation, 0};
    ReportCache cache;

    ASSERT_TRUE(run_comparison_analysis(cache, key, preset(0), *source, token));
    // A cancelled token cannot render, so only the cache can answer.
    generation = 1;
    EXPECT_TRUE(run_comparison_analysis(cache, key, preset(0), *source, token));
    EXPECT_FALSE(run_comparison_analysis(cache, SelectionKey{}, preset(0), *source, token)) << "other key";
    generation = 0;

    // With preset 0 this makes eleven different entries. The cache keeps ten, so preset 0 drops
    // out while preset 1 is still answered under the cancelled token.
    for (int i = 1; i <= 10; ++i) ASSERT_TRUE(run_comparison_analysis(cache, key, preset(i), *source, token));
    EXPECT_EQ(cache.size(), kReportCacheEntries);
    generation = 1;
    EXPECT_FALSE(run_comparison_analysis(cache, key, preset(0), *source, token)) << "first no longer cached";
    EXPECT_TRUE(run_comparison_analysis(cache, key, preset(1), *source, token));
}

TEST(ComparisonWorker, PublishesTheFirstPairAndKeepsOneResultPerPair) {
    const WakeHandle wake;
    const SharedComparisonSource source = whole_track_source(sine_track(0.2));
    auto worker = spawn_comparison_worker(source, wake);
    ASSERT_TRUE(worker);
    ComparisonState& state = (*worker)->state();
    const PatchPair pair{preset(0), preset(5)};

    const uint64_t first = post(**worker, source, pair, {{preset(0), preset(6)}});
    const PublishedComparison result = wait_for_result(state);
    EXPECT_EQ(result.generation, first);
    ASSERT_TRUE(result.outcome);
    ASSERT_TRUE(std::holds_alternative<SharedReportPair>(*result.outcome));
    // The further pair is measured after the first one is published.
    for (int i = 0; i < 100000; ++i) {
        {
            std::lock_guard guard(state.lock);
            if (state.results.size() == 2) break;
        }
        std::this_thread::sleep_for(1ms);
    }

    // Repeats a pair that is already listed. It has to be published again, yet must not gain a
    // second entry.
    post(**worker, source, pair);
    const PublishedComparison again = wait_for_result(state);
    ASSERT_TRUE(std::holds_alternative<SharedReportPair>(*again.outcome));
    std::lock_guard guard(state.lock);
    // Publishing clears the marker, so nothing counts as under way once the result has been
    // collected.
    EXPECT_FALSE(state.in_flight);
    const auto same = std::count_if(state.results.begin(), state.results.end(),
                                    [&](const ComparisonResult& entry) { return entry.pair == pair; });
    EXPECT_EQ(same, 1);
    EXPECT_EQ(state.results.size(), 2u);
    // The newest result stands in front. The further pair was there before the repeat, which
    // brought this pair back ahead of it.
    EXPECT_EQ(state.results.front().pair, pair);
}

TEST(ComparisonWorker, PublishesOnlyTheFirstPairsError) {
    const WakeHandle wake;
    const SharedComparisonSource source = whole_track_source(sine_track(0.05));
    auto worker = spawn_comparison_worker(source, wake);
    ASSERT_TRUE(worker);
    Patch invalid = preset(0);
    // A switch value that the analysis refuses, which gives an error without any timing involved.
    invalid.switches[0] = 7;

    post(**worker, source, {preset(0), invalid});
    const PublishedComparison result = wait_for_result((*worker)->state());
    ASSERT_TRUE(result.outcome);
    EXPECT_EQ(std::get<EngineError>(*result.outcome), EngineError::Invalid);

    post(**worker, source, {preset(0), preset(1)}, {{preset(0), invalid}});
    const PublishedComparison valid = wait_for_result((*worker)->state());
    EXPECT_TRUE(std::holds_alternative<SharedReportPair>(*valid.outcome));
    // The later pair's error is dropped: nothing else is ever published.
    std::this_thread::sleep_for(50ms);
    std::lock_guard guard((*worker)->state().lock);
    EXPECT_FALSE((*worker)->state().current);
}

// A long measurement is superseded by a new request: only the new one is published.
TEST(ComparisonWorker, ANewRequestStopsTheOneBeingMeasured) {
    const WakeHandle wake;
    // 8 seconds are 384,000 frames against 2,400 for the short source, so the first measurement is
    // very likely still running when the second request arrives.
    const SharedComparisonSource long_source = whole_track_source(sine_track(8.0));
    const SharedComparisonSource short_source = whole_track_source(sine_track(0.05));
    auto worker = spawn_comparison_worker(long_source, wake);
    ASSERT_TRUE(worker);
    ComparisonState& state = (*worker)->state();

    post(**worker, long_source, {preset(10), preset(11)});
    // Once the worker took the request it is measuring it.
    for (int i = 0; i < 10000; ++i) {
        {
            std::lock_guard guard(state.lock);
            // An empty pending slot means the worker has taken the request. Posting earlier would
            // merely replace it, and no running measurement would be stopped.
            if (!state.pending) break;
        }
        std::this_thread::sleep_for(1ms);
    }
    const uint64_t newer = post(**worker, short_source, {preset(12), preset(13)});
    const PublishedComparison result = wait_for_result(state);
    EXPECT_EQ(result.generation, newer);
    std::this_thread::sleep_for(50ms);
    std::lock_guard guard(state.lock);
    EXPECT_FALSE(state.current) << "the superseded request published nothing";
    // A stopped measurement leaves no entry in the list either, not even a partial one.
    ASSERT_EQ(state.results.size(), 1u);
    EXPECT_EQ(state.results.front().pair, (PatchPair{preset(12), preset(13)}));
}

TEST(ComparisonWorker, DroppingTheHandleEndsTheThreadMidMeasurement) {
    const WakeHandle wake;
    const SharedComparisonSource source = whole_track_source(sine_track(8.0));
    auto worker = spawn_comparison_worker(source, wake);
    ASSERT_TRUE(worker);
    // There is no wait for the worker to take the request, so the drop may come before or during
    // the measurement. The thread has to end in both cases.
    post(**worker, source, {preset(20), preset(21)});
    const auto started = std::chrono::steady_clock::now();
    worker->reset();  // joins; returns once the measurement noticed the new generation
    EXPECT_LT(std::chrono::steady_clock::now() - started, 60s);
}

TEST(ComparisonWorkerLoop, EndsWhenTheKickChannelClosesAndSaysSo) {
    ComparisonState state{WakeHandle{}};
    auto [kick, kicks] = make_channel<ComparisonKick>(1);
    ASSERT_EQ(kick.try_send({}), TrySend::Sent);  // a kick with nothing pending is ignored
    kick.close();
    // The kick sent before closing is still in the channel, so the loop has to get past it and
    // then notice the close. If it did not return, this call would hang.
    comparison_worker_loop(kicks, state);
    EXPECT_TRUE(state.worker_ended.load());
}

}  // namespace
}  // namespace veltrane
