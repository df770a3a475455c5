/*
 * Drives the mix assist through the controller: arm it, offer a signal and act on the step that
 * comes back. Waiting leaves it armed so that the same call can be repeated, while Started,
 * NoSignal and a refusal because a session exists disarm it. After Started there is a session with
 * three candidates and, if a worker could be started, a comparison that fills in as it is
 * refreshed. The analysis of the demo clip is shared by the tests and lent to each signal by
 * pointer.
 */
#include "engine/audition/mix_assist.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/api/job_progress.h"
#include "engine/audition/comparison_upkeep.h"
#include "engine/audition/tests/comparison_test_fixtures.h"
#include "engine/tracks/demo_clip.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
using P = ParamId;

// The order of the members matters: the initializer of the analysis reads the track, which
// therefore has to be declared, and so built, first.
struct DemoAnalysis {
    SharedTrack track = synthesize_demo_clip();
    TrackAnalysis analysis = [this] {
        JobProgress record{WakeHandle{}};
        ProgressReporter progress(record);
        return run_spectrum_pass(*track, progress, kReferencePassProgress).value();
    }();
};

const DemoAnalysis& assist_demo() {
    // Built on the first call and kept until the program ends, so the analysis runs once and
    // pointers into it stay valid.
    static const DemoAnalysis analysis;
    return analysis;
}

MixAssistSignal demo_signal() {
    MixAssistSignal signal;
    signal.track = assist_demo().track;
    // The signal holds a plain pointer here and does not keep the analysis alive; the static in
    // assist_demo() does.
    signal.analysis = &assist_demo().analysis;
    return signal;
}

// Polls the session's comparison until it holds an outcome (bounded).
void wait_for_outcome(AuditionController& controller) {
    // The session and its comparison are dereferenced unchecked, so callers have to make sure that
    // both exist. Refreshing is what brings the outcome into the link, and the loop gives up after
    // at least two minutes of sleeping.
    for (int i = 0; i < 120000 && !controller.session()->comparison->outcome; ++i) {
        refresh_comparison(*controller.session(), controller.main());
        std::this_thread::sleep_for(1ms);
    }
}

TEST(StartMixAssist, FromTheDemoClipProposesMeasuresAndApplies) {
    AuditionController controller{WakeHandle{}};
    // Taken before the start, as the reference for what the candidates inherit and for what is
    // rendered once the session is frozen.
    const Patch main_patch = effective_patch(controller.main().current());
    EXPECT_EQ(controller.start_mix_assist(demo_signal()), MixAssistStep::Idle) << "not armed";
    controller.arm_mix_assist();
    ASSERT_EQ(controller.start_mix_assist(demo_signal()), MixAssistStep::Started);
    EXPECT_FALSE(controller.mix_assist_armed());

    AuditionSession& session = *controller.session();
    ASSERT_EQ(session.histories.size(), 3u);
    EXPECT_EQ(session.selected, std::optional<uint8_t>(0));
    EXPECT_FALSE(session.frozen);
    for (const ProgramHistory& candidate : session.histories) {
        const Patch patch = effective_patch(candidate.current());
        EXPECT_TRUE(validate_patch(patch));
        // Each candidate has the limiter on with a ceiling of -1, whatever the main program uses,
        // but takes over the main program's input and bypass.
        EXPECT_EQ(patch_value(patch, P::LimiterEnabled), 1.0f);
        EXPECT_EQ(patch_value(patch, P::Ceiling), -1.0f);
        EXPECT_EQ(patch_value(patch, P::Input), patch_value(main_patch, P::Input));
        EXPECT_EQ(patch_value(patch, P::Bypass), patch_value(main_patch, P::Bypass));
    }
    // While the session is not frozen, the selected candidate is what gets rendered.
    EXPECT_EQ(controller.render_patch(), effective_patch(session.histories[0].current()));

    // The worker measures (main, selected) first and publishes it, then the other candidates' pairs.
    ASSERT_TRUE(session.comparison);
    wait_for_outcome(controller);
    ASSERT_TRUE(session.comparison->outcome);
    const auto& reports = std::get<SharedReportPair>(*session.comparison->outcome);
    EXPECT_GT(reports->first.meters.integrated, -60.0f);
    ComparisonState& state = session.comparison->worker->state();
    // No refresh is needed here, because the worker adds the remaining pairs to the list by
    // itself.
    for (int i = 0; i < 120000; ++i) {
        {
            std::lock_guard guard(state.lock);
            if (state.results.size() == 3) break;
        }
        std::this_thread::sleep_for(1ms);
    }
    {
        std::lock_guard guard(state.lock);
        ASSERT_EQ(state.results.size(), 3u);
        // New results go in front, so the pair measured first, main against candidate 0, has moved
        // to the back.
        EXPECT_EQ(state.results.back().pair, (PatchPair{main_patch, effective_patch(session.histories[0].current())}));
    }

    commit_selected_edit(session, true);
    EXPECT_EQ(controller.render_patch(), main_patch) << "frozen";
    session.selected = 1;
    // Copied now because keeping the choice ends the session, after which the session reference
    // above must not be used.
    const Patch chosen = effective_patch(session.histories[1].current());
    const size_t undo_before = controller.main().undo_entries().size();
    ASSERT_TRUE(controller.keep_session_choice());
    EXPECT_FALSE(controller.session());
    // The whole candidate is taken over as a single undo entry, not as one entry per parameter.
    EXPECT_EQ(controller.main().undo_entries().size(), undo_before + 1);
    EXPECT_EQ(effective_patch(controller.main().current()), chosen);
    EXPECT_EQ(controller.render_patch(), chosen);
}

TEST(StartMixAssist, NothingLoadedAndNoJobIsNoSignal) {
    AuditionController controller{WakeHandle{}};
    controller.arm_mix_assist();
    MixAssistSignal signal;
    // Nothing is loaded yet, but a running job may still deliver a track, so the assist waits and
    // stays armed. Once the job flag is off, the same signal ends the attempt.
    signal.job_running = true;
    EXPECT_EQ(controller.start_mix_assist(signal), MixAssistStep::Waiting);
    EXPECT_TRUE(controller.mix_assist_armed());
    signal.job_running = false;
    EXPECT_EQ(controller.start_mix_assist(signal), MixAssistStep::NoSignal);
    EXPECT_FALSE(controller.mix_assist_armed());
    EXPECT_FALSE(controller.session());
    EXPECT_EQ(kNoSignalText, "No signal to analyze");
}

TEST(StartMixAssist, LiveInputWaitsForFullCoverageWithoutAMessage) {
    AuditionController controller{WakeHandle{}};
    controller.arm_mix_assist();
    MixAssistSignal signal;
    signal.live_input = true;
    // Coverage has to be complete: 0.99 still waits, and 1 decides. The empty totals then turn
    // that decision into NoSignal.
    signal.live = LiveAnalysisTotals{0.99f, 48000, {}};
    EXPECT_EQ(controller.start_mix_assist(signal), MixAssistStep::Waiting);
    EXPECT_TRUE(controller.mix_assist_armed());
    signal.live->coverage = 1.0f;  // full coverage, but no window with signal
    EXPECT_EQ(controller.start_mix_assist(signal), MixAssistStep::NoSignal);
    EXPECT_FALSE(controller.mix_assist_armed());
}

TEST(StartMixAssist, AWorkerThatCannotStartLeavesTheProposalsUsable) {
    // The second argument replaces the function that starts the worker. This one fails each time,
    // so the session has to do without a comparison.
    AuditionController controller{WakeHandle{}, [](SharedComparisonSource, WakeHandle) {
                                      return Result<std::unique_ptr<ComparisonWorker>, ThreadStartError>(
                                          fail(ThreadStartError{"no threads"}));
                                  }};
    controller.arm_mix_assist();
    ASSERT_EQ(controller.start_mix_assist(demo_signal()), MixAssistStep::Started);
    EXPECT_FALSE(controller.session()->comparison);
    EXPECT_EQ(controller.session()->histories.size(), 3u);
    // Arming is possible during a session, but the start then refuses and uses up the arming, so
    // it cannot fire later.
    controller.arm_mix_assist();
    EXPECT_EQ(controller.start_mix_assist(demo_signal()), MixAssistStep::Idle) << "a session exists";
    EXPECT_FALSE(controller.mix_assist_armed());
}

}  // namespace
}  // namespace veltrane
