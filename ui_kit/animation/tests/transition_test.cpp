/*
 * Checks the kit's transitions and its looping cycle against exact times on a fake clock. Two
 * small timeline classes each own a harness and a widget id; every call to at runs one frame and
 * returns the animated value with the repaint delay that frame asked for. State lives in the
 * harness between calls, so the order of the calls in a test matters and a fresh timeline starts
 * with no history. The curve and end-of-run arithmetic is also tested directly, without a harness.
 */
#include "ui_kit/animation/transition.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "base/test_support/non_finite.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/animation/cycle.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Context;
using toolkit::RepaintDelay;
using toolkit::WidgetId;

using veltrane::test_support::kNaN;
using veltrane::test_support::kInf;

// Runs one frame of the harness at an exact time on its fake clock.
template <typename F>
toolkit::testing::FrameResult frame_at(toolkit::testing::Harness& harness, double time, F&& body) {
    // The harness advances by a difference, not to a time. An earlier time gives a negative step,
    // which is how a test turns the clock back.
    harness.advance(time - harness.time());
    return harness.run(std::forward<F>(body));
}

// The kit's hover transition on a fake clock: each step runs one frame at an exact time.
class HoverTimeline {
public:
    struct Step {
        TransitionValue value;
        RepaintDelay repaint;
    };
    // The value is captured inside the frame body, while the repaint delay is known only from the
    // finished frame's result.
    Step at(double time, float target, Easing easing = Easing::EaseOutCubic, float duration = kHoverDuration,
            bool snap = false) {
        Step step;
        step.repaint = frame_at(harness_, time, [&](Context& ctx) {
                           step.value = animate(ctx, id_, target, duration, easing, snap, true);
                       }).repaint_delay;
        return step;
    }

private:
    toolkit::testing::Harness harness_;
    WidgetId id_ = WidgetId::from_text("button").child("hover");
};

// With no stored state there is nothing to ease from, so the first frame must not animate in from
// 0.
TEST(Animate, FirstCallRestsAtTheTargetWithoutRepaint) {
    HoverTimeline line;
    const auto first = line.at(1.0, 1.0f);
    EXPECT_EQ(first.value.value, 1.0f);
    EXPECT_FALSE(first.value.moving);
    EXPECT_EQ(first.repaint, toolkit::kNoRepaint);
}

TEST(Animate, ARunEasesAsksForImmediateRepaintsAndStopsAtItsEnd) {
    HoverTimeline line;
    line.at(1.0, 0.0f);
    // The frame that changes the target is also the start of the run, so it still shows the old
    // value.
    const auto start = line.at(2.0, 1.0f);
    EXPECT_EQ(start.value.value, 0.0f);
    EXPECT_TRUE(start.value.moving);
    EXPECT_EQ(start.repaint, RepaintDelay::zero());
    const auto half = line.at(2.05, 1.0f);
    EXPECT_NEAR(half.value.value, 0.875f, 1e-5f);  // 1 − 0.5³
    EXPECT_TRUE(half.value.moving);
    EXPECT_EQ(half.repaint, RepaintDelay::zero());
    const auto end = line.at(2.10, 1.0f);
    EXPECT_EQ(end.value.value, 1.0f);
    EXPECT_FALSE(end.value.moving);
    EXPECT_EQ(end.repaint, toolkit::kNoRepaint);
}

// Target back to 0 at 0.05 s: the run starts at 0.875 and lasts 0.10 × 0.875 = 0.0875 s.
TEST(Animate, ATargetChangeMidRunContinuesFromThePresentValueOverTheShorterDistance) {
    HoverTimeline line;
    line.at(1.0, 0.0f);
    line.at(2.0, 1.0f);
    const auto turn = line.at(2.05, 0.0f);
    EXPECT_NEAR(turn.value.value, 0.875f, 1e-5f);
    EXPECT_TRUE(turn.value.moving);
    // Half of 0.0875 s is 0.04375 s, where ease-out has 0.5³ = 0.125 of the distance left.
    const auto half = line.at(2.05 + 0.04375, 0.0f);
    EXPECT_NEAR(half.value.value, 0.875f * 0.125f, 1e-5f);
    // 0.087 and 0.0876 bracket the end at 0.0875 s, which pins the shortened duration; a full 0.10
    // s run would still be moving at the second.
    const auto almost = line.at(2.05 + 0.087, 0.0f);
    EXPECT_TRUE(almost.value.moving);
    const auto end = line.at(2.05 + 0.0876, 0.0f);
    EXPECT_EQ(end.value.value, 0.0f);
    EXPECT_FALSE(end.value.moving);
}

TEST(Animate, ChangingOnlyTheEasingOrDurationRestartsFromThePresentValue) {
    HoverTimeline line;
    line.at(1.0, 0.0f);
    line.at(2.0, 1.0f);
    const auto restarted = line.at(2.05, 1.0f, Easing::Linear);
    EXPECT_NEAR(restarted.value.value, 0.875f, 1e-5f);
    // The new linear run covers the remaining 0.125 in 0.10 × 0.125 s.
    EXPECT_NEAR(line.at(2.05 + 0.00625, 1.0f, Easing::Linear).value.value, 0.9375f, 1e-5f);
    // Same instant and target, only the duration differs: the value must stay at 0.9375 while a
    // new run over the remaining 0.0625 begins.
    const auto longer = line.at(2.05 + 0.00625, 1.0f, Easing::Linear, 0.5f);
    EXPECT_NEAR(longer.value.value, 0.9375f, 1e-5f);
    EXPECT_TRUE(longer.value.moving);
}

TEST(Animate, SnapAZeroDurationOrAClockGoingBackReachTheTargetAtOnce) {
    HoverTimeline line;
    line.at(1.0, 0.0f);
    // The targets alternate between 1 and 0, so each call would start a run if its snap flag or
    // duration did not prevent it. A braced list is evaluated from left to right, which keeps the
    // times in order.
    for (const auto& step : {line.at(1.5, 1.0f, Easing::EaseOutCubic, kHoverDuration, true),
                             line.at(2.0, 0.0f, Easing::EaseOutCubic, 0.0f),
                             line.at(2.5, 1.0f, Easing::EaseOutCubic, -1.0f),
                             line.at(3.0, 0.0f, Easing::EaseOutCubic, kNaN)}) {
        EXPECT_FALSE(step.value.moving);
        EXPECT_EQ(step.repaint, toolkit::kNoRepaint);
    }
    line.at(4.0, 1.0f);  // a run starting at 4 s
    // 3.5 s lies before the start of the run at 4 s, so there is no valid elapsed time and the
    // target is taken at once.
    const auto back = line.at(3.5, 1.0f);
    EXPECT_EQ(back.value.value, 1.0f);
    EXPECT_FALSE(back.value.moving);
}

TEST(Animate, ANonFiniteTargetCountsAsZero) {
    HoverTimeline line;
    EXPECT_EQ(line.at(1.0, kNaN).value.value, 0.0f);
    // Infinity also becomes 0, the value already shown, so this second call has no distance to
    // run.
    EXPECT_EQ(line.at(1.0 + 1.0, kInf).value.value, 0.0f);
}

TEST(TransitionValue, DistanceScalingAndTheEndOfARun) {
    // The last field turns on scaling by distance: 0.3 of the way takes 0.3 of the 1 s duration,
    // so the run ends at 0.3 s, between the two times checked below.
    const TransitionState scaled{0.0, 0.0f, 0.3f, 1.0f, Easing::Linear, true};
    EXPECT_NEAR(transition_value(scaled, 0.15).value, 0.15f, 1e-6f);  // 30 % of the time for 0.3
    EXPECT_FALSE(transition_value(scaled, 0.31).moving);
    EXPECT_TRUE(transition_value(scaled, 0.29).moving);
    // Unscaled, the same distance takes the full second, so its midpoint of 0.15 comes at 0.5 s
    // and not at 0.15 s.
    const TransitionState full{0.0, 0.0f, 0.3f, 1.0f, Easing::Linear, false};
    EXPECT_NEAR(transition_value(full, 0.5).value, 0.15f, 1e-6f);
    const TransitionState far{0.0, 0.0f, 5.0f, 1.0f, Easing::Linear, true};
    EXPECT_NEAR(transition_value(far, 0.5).value, 2.5f, 1e-6f);  // distances over 1 take the full time
    // Equal ends count as finished even halfway through the duration.
    const TransitionState still{0.0, 0.4f, 0.4f, 1.0f, Easing::Linear, false};
    EXPECT_FALSE(transition_value(still, 0.5).moving);
}

// Finite inputs are clamped to 0 to 1, so 2 gives 1 and -1 gives 0. Non-finite inputs give 0,
// positive infinity included. Smoothstep at 0.25 is 3 × 0.0625 − 2 × 0.015625 = 0.15625.
TEST(Ease, CurvesAndTheirInputs) {
    struct Case {
        Easing easing;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Easing::Smoothstep, 0.5f, 0.5f},     {Easing::EaseOutCubic, 0.5f, 0.875f}, {Easing::Linear, 0.25f, 0.25f},
        {Easing::Smoothstep, 0.25f, 0.15625f}, {Easing::EaseOutCubic, 2.0f, 1.0f},  {Easing::Linear, -1.0f, 0.0f},
        {Easing::EaseOutCubic, kNaN, 0.0f},   {Easing::Smoothstep, kInf, 0.0f},     {Easing::Linear, -kInf, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ease(c.easing, c.t), c.expected) << int(c.easing) << " " << c.t;
}

// The indeterminate sweep on the fake clock.
class CycleTimeline {
public:
    struct Step {
        float phase;
        RepaintDelay repaint;
    };
    Step at(double time, float period, bool stopped = false, bool active = true) {
        Step step{};
        step.repaint = frame_at(harness_, time, [&](Context& ctx) {
                           step.phase = cycle_phase(ctx, id_, period, stopped, active);
                       }).repaint_delay;
        return step;
    }

private:
    toolkit::testing::Harness harness_;
    WidgetId id_ = WidgetId::from_text("progress").child("fill");
};

TEST(CyclePhase, RunsFromTheFirstActiveCallAndRepaintsEvery16Ms) {
    CycleTimeline line;
    const auto first = line.at(1.0, kIndeterminatePeriod);
    EXPECT_EQ(first.phase, 0.0f);
    EXPECT_EQ(first.repaint, std::chrono::milliseconds(16));
    // 0.95 s of a 1.9 s period is half a cycle; the next line goes one whole period and 0.475 s
    // past the start, so the phase has wrapped to 0.25.
    EXPECT_NEAR(line.at(1.95, kIndeterminatePeriod).phase, 0.5f, 1e-6f);
    EXPECT_NEAR(line.at(1.0 + 1.9 + 0.475, kIndeterminatePeriod).phase, 0.25f, 1e-5f);
}

TEST(CyclePhase, StoppedInactiveOrABadPeriodDropsTheCycle) {
    struct Case {
        float period;
        bool stopped;
        bool active;
    };
    const Case drops[] = {{1.9f, true, true}, {1.9f, false, false}, {0.0f, false, true},
                          {-1.0f, false, true}, {kNaN, false, true}, {kInf, false, true}};
    for (const Case& c : drops) {
        // A new timeline for each case keeps one dropped cycle from affecting the next.
        CycleTimeline line;
        line.at(1.0, 1.9f);
        // An undisturbed cycle would be at 0.5 / 1.9, about 0.26, by now, so a phase of 0 shows
        // the drop.
        const auto dropped = line.at(1.5, c.period, c.stopped, c.active);
        EXPECT_EQ(dropped.phase, 0.0f) << c.period;
        EXPECT_EQ(dropped.repaint, toolkit::kNoRepaint) << c.period;
        // Had the old start survived, the phase here would be 1.0 / 1.9, about 0.53. The check at
        // 2.95 s then confirms that the new cycle counts from 2.0 s.
        EXPECT_EQ(line.at(2.0, 1.9f).phase, 0.0f) << "the next active call starts a new cycle";
        EXPECT_NEAR(line.at(2.95, 1.9f).phase, 0.5f, 1e-6f);
    }
}

// Ids derived from one source must not meet each other, the source itself or the installed theme's
// id, or entries kept under them could be confused.
TEST(KitIds, TransitionCycleAndThemeEntriesLiveUnderDifferentIds) {
    const WidgetId source = WidgetId::from_text("lumbra-theme");
    EXPECT_NE(transition_id(source), cycle_id(source));
    EXPECT_NE(transition_id(source), installed_theme_id());
    EXPECT_NE(cycle_id(source), installed_theme_id());
    EXPECT_NE(transition_id(source), source);
}

}  // namespace
}  // namespace veltrane::ui_kit
