// The user-interface thread posting, polling and withdrawing while the worker measures. Meant to run
// under ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assist/tests/tonal_test_frames.h"
#include "engine/audition/comparison_upkeep.h"
#include "engine/audition/tests/comparison_test_fixtures.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
using P = ParamId;

// The test thread plays the interface while a real worker thread measures. Pauses of 0 to 800
// microseconds make the calls land at different points of the measurement. Outcomes on the way
// depend on timing, so only the edit commands and the settled end state are asserted.
TEST(ComparisonThreads, PostingPollingAndWithdrawingWhileTheWorkerMeasures) {
    ReferenceProfile profile;
    profile.rate = 48000;
    profile.bands = mid_side_bands(test_frames::neutral_frame());
    profile.loudness = -14.0f;
    profile.true_peak = -1.0f;
    profile.typical_peak = -4.0f;
    ProgramHistory main = create_program_history();
    AuditionSession session = audition_session_from_proposals(build_assist_proposals(main, profile).value());
    const SharedComparisonSource source = comparison_test::whole_track_source(comparison_test::sine_track(0.1));
    auto worker = spawn_comparison_worker(source, WakeHandle{});
    ASSERT_TRUE(worker);
    rebuild_comparison(session, make_comparison_link(std::move(worker).value()), main);

    for (int round = 0; round < 60; ++round) {
        session.selected = static_cast<uint8_t>(round % 3);
        refresh_comparison(session, main);
        if (round % 4 == 1) {
            // A short dial drag on the chosen candidate: withdrawn while it lasts, posted again after.
            ASSERT_TRUE(dispatch_parameter_command(session, audition::BeginEdit{}));
            // The rounds that get here set 0.1, 0.5, 0.9, 1.3 and 1.7 in turn, so the committed
            // patch keeps changing.
            ASSERT_TRUE(dispatch_parameter_command(session, audition::SetValue{0.1f * (round % 20), P::Air}));
            refresh_comparison(session, main);
            ASSERT_TRUE(dispatch_parameter_command(session, audition::CommitEdit{}));
        }
        if (round % 7 == 3) restart_comparison(session, Passage{0.2f, 0.8f, -20.0f}, main);
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 5)));
        refresh_comparison(session, main);
    }

    // Settled: the last pair's outcome arrives and is the listed result for that pair.
    ComparisonLink& link = *session.comparison;
    // Only refresh_comparison moves a published result into the link, so the wait has to keep
    // calling it. The bound is at least two minutes of sleeping.
    for (int i = 0; i < 120000 && !link.outcome; ++i) {
        refresh_comparison(session, main);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(link.outcome);
    const SharedReportPair reports = std::get<SharedReportPair>(*link.outcome);
    ComparisonState& state = link.worker->state();
    // The worker may still be adding results for the other candidates. The guard is destroyed
    // before the session, so the lock is free again by the time the worker handle goes.
    std::lock_guard guard(state.lock);
    const PatchPair pair{effective_patch(main.current()), effective_patch_of_selected(session)};
    const auto listed = std::find_if(state.results.begin(), state.results.end(), [&](const ComparisonResult& entry) {
        return passages_equal(entry.key, selection_key(*link.source)) && entry.pair == pair;
    });
    ASSERT_NE(listed, state.results.end());
    // Shared pointers compare by identity: the link holds the listed report object itself, not an
    // equal copy.
    EXPECT_EQ(listed->reports, reports);
}

}  // namespace
}  // namespace veltrane
