/*
 * Checks how the upkeep calls turn the chosen candidate into requests for a comparison worker,
 * without running a thread. The fixture keeps the receiving end of the kick channel and the shared
 * state, so a test can take the pending request, publish an outcome or end the worker at an exact
 * moment. What was posted shows in the generation, the pending request, the in-flight marker and
 * the kicks. The fixture has already posted once before a test body starts, so tests that look for
 * later kicks drain that one first.
 */
#include "engine/audition/comparison_upkeep.h"

#include <gtest/gtest.h>

#include "engine/assist/tests/tonal_test_frames.h"
#include "engine/audition/tests/comparison_test_fixtures.h"

namespace veltrane {
namespace {

using P = ParamId;

ReferenceProfile upkeep_profile() {
    ReferenceProfile profile;
    profile.rate = 48000;
    profile.bands = mid_side_bands(test_frames::neutral_frame());
    profile.loudness = -14.0f;
    profile.true_peak = -1.0f;
    profile.typical_peak = -4.0f;
    return profile;
}

// A session linked to a state that no thread serves: the test plays the worker's part.
struct UpkeepFixture : ::testing::Test {
    // The state has to exist before the worker handle that shares it, and the receiver is stored
    // before the sender moves into that handle. The closing rebuild posts candidate 0, which
    // leaves one request and one kick waiting.
    UpkeepFixture() {
        auto [sender, receiver] = make_channel<ComparisonKick>(1);
        kicks.emplace(std::move(receiver));
        state = std::make_shared<ComparisonState>(WakeHandle{});
        session = audition_session_from_proposals(build_assist_proposals(main, upkeep_profile()).value());
        rebuild_comparison(session,
                           make_comparison_link(std::make_unique<ComparisonWorker>(source, state, std::move(sender))),
                           main);
    }

    // Counting empties the channel, so a second call gives 0 until something kicks again. With
    // room for one kick the answer is 0 or 1.
    size_t kicks_waiting() {
        size_t count = 0;
        while (kicks->try_receive()) ++count;
        return count;
    }
    std::optional<ComparisonRequest> take_pending() {
        std::lock_guard guard(state->lock);
        std::optional<ComparisonRequest> request;
        // Swapping with an empty optional clears the pending request; moving from it would leave
        // it engaged. The in-flight marker stays, so the pair still counts as being measured.
        request.swap(state->pending);
        return request;
    }
    // Publishes an error for the in-flight request, as the worker would.
    void publish(uint64_t generation, EngineError error) {
        std::lock_guard guard(state->lock);
        state->in_flight.reset();
        // The generation comes from the caller so that a test can also publish a result that is
        // out of date.
        state->current = PublishedComparison{generation, error};
    }
    ComparisonLink& link() { return *session.comparison; }

    ProgramHistory main = create_program_history();
    SharedComparisonSource source = comparison_test::whole_track_source(comparison_test::sine_track(1.0));
    std::optional<Receiver<ComparisonKick>> kicks;
    std::shared_ptr<ComparisonState> state;
    // Declared last and so destroyed first: the worker handle in its link goes while the state and
    // the receiver still exist.
    AuditionSession session;
};

TEST_F(UpkeepFixture, RebuildPostsTheChosenPairThenTheOtherCandidates) {
    EXPECT_EQ(kicks_waiting(), 1u);
    const std::optional<ComparisonRequest> request = take_pending();
    ASSERT_TRUE(request);
    const Patch mine = effective_patch(main.current());
    EXPECT_EQ(request->generation, state->generation.load());
    EXPECT_EQ(request->first, (PatchPair{mine, effective_patch(session.histories[0].current())}));
    ASSERT_EQ(request->further.size(), 2u);  // candidate 0 is the first pair already
    EXPECT_EQ(request->further[0], (PatchPair{mine, effective_patch(session.histories[1].current())}));
    EXPECT_EQ(request->further[1], (PatchPair{mine, effective_patch(session.histories[2].current())}));
    // The marker names just the first pair; the further ones are extra work that the link does not
    // wait for.
    EXPECT_EQ(state->in_flight->pair, *request->first);
}

TEST_F(UpkeepFixture, TheSamePairIsPostedOnceThenPolled) {
    const uint64_t generation = state->generation.load();
    // Drains the kick from the fixture's own post, so the zero below speaks for the refresh alone.
    kicks_waiting();
    refresh_comparison(session, main);
    EXPECT_EQ(state->generation.load(), generation);
    EXPECT_EQ(kicks_waiting(), 0u);
    EXPECT_FALSE(link().outcome);

    publish(generation - 1, EngineError::Invalid);  // a stale result is dropped
    refresh_comparison(session, main);
    EXPECT_FALSE(link().outcome);
    publish(generation, EngineError::Invalid);
    refresh_comparison(session, main);
    ASSERT_TRUE(link().outcome);
    EXPECT_EQ(std::get<EngineError>(*link().outcome), EngineError::Invalid);
    // Polling empties the published slot as it fills the link, so one result cannot be picked up
    // twice.
    EXPECT_FALSE(state->current) << "taken";
}

TEST_F(UpkeepFixture, ACandidateEqualToTheChosenOneIsNotPostedTwice) {
    session.histories[1] = session.histories[0];
    refresh_comparison(session, main);  // same pair: nothing new
    restart_comparison(session, Passage{0.0f, 1.0f, -20.0f}, main);  // same key: candidates refilled
    // Without a BeginEdit no drag holds posting back. The edit goes to the selected candidate 0,
    // which now differs from its earlier copy in candidate 1.
    ASSERT_TRUE(dispatch_parameter_command(session, audition::SetValue{1.0f, P::Bass}));
    session.histories[2] = session.histories[0];
    restart_comparison(session, Passage{0.0f, 1.0f, -20.0f}, main);
    // The fixture's request and the one from the first restart were never taken; the pending slot
    // holds just the latest.
    const std::optional<ComparisonRequest> request = take_pending();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->further.size(), 1u);  // candidate 1 (the unedited copy); 0 and 2 are the first pair
}

TEST_F(UpkeepFixture, ADialDragWithdrawsAndCommitPostsAgain) {
    kicks_waiting();
    ASSERT_TRUE(dispatch_parameter_command(session, audition::BeginEdit{}));
    ASSERT_TRUE(dispatch_parameter_command(session, audition::SetValue{2.0f, P::Bass}));
    const uint64_t before = state->generation.load();
    refresh_comparison(session, main);
    // Withdrawing moves the generation on by one, which makes the token of a running measurement
    // out of date. No kick is needed, as there is nothing new to fetch.
    EXPECT_EQ(state->generation.load(), before + 1);
    EXPECT_FALSE(take_pending());
    EXPECT_FALSE(state->in_flight);
    EXPECT_EQ(kicks_waiting(), 0u);
    EXPECT_FALSE(link().last_pair);

    ASSERT_TRUE(dispatch_parameter_command(session, audition::SetValue{3.0f, P::Bass}));
    refresh_comparison(session, main);  // still dragging: nothing at all
    // The withdrawal happens once per drag: the second value leaves the generation where the first
    // refresh put it.
    EXPECT_EQ(state->generation.load(), before + 1);

    ASSERT_TRUE(dispatch_parameter_command(session, audition::CommitEdit{}));
    refresh_comparison(session, main);
    EXPECT_EQ(kicks_waiting(), 1u);
    const std::optional<ComparisonRequest> request = take_pending();
    ASSERT_TRUE(request);
    // The request carries 3, the value at commit, and not the 2 that was set when the drag was
    // withdrawn.
    EXPECT_EQ(patch_value(request->first->second, P::Bass), 3.0f);
}

TEST_F(UpkeepFixture, AKnownResultIsHeldWithoutPosting) {
    take_pending();
    kicks_waiting();
    const PatchPair pair{effective_patch(main.current()), effective_patch(session.histories[1].current())};
    // The reports stay default-built because the test compares the pointer and not the contents.
    const auto reports = std::make_shared<const ReportPair>();
    {
        std::lock_guard guard(state->lock);
        state->results.push_front({selection_key(*source), pair, reports});
    }
    const uint64_t generation = state->generation.load();
    session.selected = 1;
    refresh_comparison(session, main);
    ASSERT_TRUE(link().outcome);
    EXPECT_EQ(std::get<SharedReportPair>(*link().outcome), reports);
    // An unchanged generation shows that the answer came from the result list, and that work under
    // way was not cancelled for it.
    EXPECT_EQ(state->generation.load(), generation);
    EXPECT_EQ(kicks_waiting(), 0u);
}

TEST_F(UpkeepFixture, PollingHoldsBusyOnceTheWorkerHasEnded) {
    take_pending();  // the worker went away before measuring
    kicks->close();
    // Runs on the test thread and returns at once, since the channel is closed and nothing is
    // pending. It leaves the state marked as ended, and the refresh then reports Busy for a
    // request nobody will answer.
    comparison_worker_loop(*kicks, *state);
    refresh_comparison(session, main);
    ASSERT_TRUE(link().outcome);
    EXPECT_EQ(std::get<EngineError>(*link().outcome), EngineError::Busy);

    // A new pair cannot be kicked either.
    session.selected = 1;
    refresh_comparison(session, main);
    EXPECT_EQ(std::get<EngineError>(*link().outcome), EngineError::Busy);
}

TEST_F(UpkeepFixture, ANewSelectionCutsANewExcerptAndPostsAnew) {
    take_pending();
    kicks_waiting();
    const uint64_t generation = state->generation.load();
    const Passage selection{0.25f, 0.75f, -18.0f};
    restart_comparison(session, selection, main);
    EXPECT_EQ(*selection_key(*link().source), selection);
    const std::optional<ComparisonRequest> request = take_pending();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->generation, generation + 1);
    // The same source object has to be in the request and in the link; otherwise the worker would
    // measure one excerpt while results were looked up under the key of another.
    EXPECT_EQ(request->source, link().source);

    // On the one-second track this passage lasts about 10 ms.
    restart_comparison(session, Passage{0.25f, 0.26f, -18.0f}, main);  // too short: the excerpt stays
    EXPECT_EQ(*selection_key(*link().source), selection);
}

}  // namespace
}  // namespace veltrane
