// The sheet's sizes from the window, its entrance, shake and indeterminate phase on the fake clock, and
// the decision latch across a discarded pass.
#include "ui_kit/dialogs/surface/sheet_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/test_support/non_finite.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/dialogs/surface/presenter.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using veltrane::test_support::kNaN;
// Each harness frame moves the clock by this much. Tests subtract it from an advance, so that the
// next frame lands exactly on the time they name.
constexpr double kStep = toolkit::testing::Harness::kFrameStep;

TEST(SheetSizes, FromTheWindowWithinTheMinimumsAndTheAvailableSize) {
    struct Case {
        float screen_w, screen_h, width;
        std::optional<float> max_height;
        float expected_w, expected_h;
    };
    // Each margin is 4% of the window's side but at most 24: 300 × 200 gives 12 and 8, and 1000 ×
    // 700 would give 40 and 28. The width is at least 200 and the height at least 140, yet the
    // available size wins over both minimums: a window 180 wide leaves 180 − 2 · 7.2 = 165.6.
    const Case cases[] = {
        {1000, 700, 520, {}, 520, 652},     // margins 24 and 24 (not 40 and 28): 952 × 652 available
        {1000, 700, 2000, {}, 952, 652},
        {1000, 700, kNaN, kNaN, 952, 652},  // NaN requests count as the available size
        {300, 200, 520, {}, 276, 184},      // margins 12 and 8
        {300, 200, 100, {}, 200, 184},
        {300, 200, kNaN, {}, 276, 184},
        {300, 200, 520, 100.0f, 276, 140},
        {300, 200, 520, kNaN, 276, 184},
        {180, 700, 520, {}, 165.6f, 652},   // margins 7.2: as wide as the window allows, whatever the request
        {180, 700, 20, {}, 165.6f, 652},
        {180, 100, 20, 10.0f, 165.6f, 92},  // a window lower than 140 plus margins: the available height
    };
    for (const Case& c : cases) {
        const SheetSizes s = sheet_sizes({{0, 0}, {c.screen_w, c.screen_h}}, c.width, c.max_height);
        EXPECT_NEAR(s.width, c.expected_w, 1e-4f) << c.screen_w << "×" << c.screen_h << " " << c.width;
        EXPECT_NEAR(s.max_height, c.expected_h, 1e-4f) << c.screen_w << "×" << c.screen_h << " " << c.width;
    }
}

// The clock and the stored state live as long as the rig, and the id is the same in each call, so
// successive frames continue one entrance. `reduced` is read anew each frame and can be switched
// in between.
struct MotionRig {
    toolkit::testing::Harness harness;
    bool reduced = false;
    toolkit::WidgetId id = toolkit::WidgetId::from_text("sheet");

    template <typename F>
    toolkit::testing::FrameResult run(F&& body) {
        return harness.run([&](toolkit::Context& ctx) {
            KitTheme theme = dark_theme();
            theme.reduce_motion = reduced;
            install_theme(theme, ctx, false);
            body(ctx);
        });
    }
    // Runs exactly one frame that shows the sheet. `out` may be null; it is for tests that also
    // look at the repaint request.
    SheetEntrance entrance(bool immediate = false, toolkit::testing::FrameResult* out = nullptr) {
        SheetEntrance e;
        const auto frame = run([&](toolkit::Context& ctx) { e = sheet_entrance(ctx, id, immediate); });
        if (out) *out = frame;
        return e;
    }
};

TEST(SheetEntrance, ValuesOnTheClockRepaintsUntilItEndsAndReplaysAfterAGap) {
    struct Case {
        double at;
        float shadow, slide, scrim, content;
        bool repaints;
    };
    const Case cases[] = {
        {0.0, 0.0f, 12.0f, 0.0f, 0.0f, true},
        {0.115, 0.892f, 1.29f, 0.966f, 0.998f, true},
        {0.23, 1.0f, 0.0f, 1.0f, 1.0f, true},  // settled, but repaints run on until 0.348 s
        {0.35, 1.0f, 0.0f, 1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        MotionRig rig;
        rig.entrance();
        // The first frame starts the entrance, and the second must come `at` seconds later. For
        // 0.0 the advance is negative and cancels the frame's own step, so both frames share one
        // time.
        rig.harness.advance(c.at - kStep);
        toolkit::testing::FrameResult frame;
        const SheetEntrance e = rig.entrance(false, &frame);
        EXPECT_NEAR(e.elapsed, c.at, 1e-6) << c.at;
        EXPECT_NEAR(e.shadow_progress, c.shadow, 1e-3f) << c.at;
        EXPECT_NEAR(e.slide_offset, c.slide, 1e-2f) << c.at;
        EXPECT_NEAR(e.scrim_progress, c.scrim, 1e-3f) << c.at;
        EXPECT_NEAR(e.content_progress, c.content, 1e-3f) << c.at;
        // An animated entrance does not report itself settled even at 0.35 s, when the values have
        // ended; only the immediate and reduced forms do.
        EXPECT_FALSE(e.settled);
        EXPECT_EQ(frame.repaint_delay == toolkit::RepaintDelay::zero(), c.repaints) << c.at;
    }
    toolkit::testing::FrameResult frame;
    MotionRig edge;
    edge.entrance();
    // Just short of 0.348 s, to pin the end of the repaints more closely than the table does.
    edge.harness.advance(0.347 - kStep);
    edge.entrance(false, &frame);
    EXPECT_EQ(frame.repaint_delay, toolkit::RepaintDelay::zero());

    MotionRig rig;
    rig.entrance();
    // A long pause between two frames is no gap as long as both show the sheet; what replays the
    // entrance is a frame without it, not time.
    rig.harness.advance(0.5);
    EXPECT_FLOAT_EQ(rig.entrance().content_progress, 1.0f);  // shown in consecutive frames: no replay
    rig.harness.run_idle();
    EXPECT_FLOAT_EQ(rig.entrance().content_progress, 0.0f);  // hidden for one frame: it enters again
}

TEST(SheetEntrance, ImmediateOrReducedMotionGivesTheEndValuesWithNothingStored) {
    for (const auto& [immediate, reduced] : {std::pair{true, false}, {false, true}}) {
        MotionRig rig;
        rig.reduced = reduced;
        toolkit::testing::FrameResult frame;
        const SheetEntrance e = rig.entrance(immediate, &frame);
        EXPECT_EQ(e.elapsed, 1.0f);
        EXPECT_EQ(e.scrim_progress, 1.0f);
        EXPECT_EQ(e.content_progress, 1.0f);
        EXPECT_EQ(e.shadow_progress, 1.0f);
        EXPECT_EQ(e.slide_offset, 0.0f);
        EXPECT_TRUE(e.settled);
        EXPECT_EQ(frame.repaint_delay, toolkit::kNoRepaint);
        // Nothing stored: an animated frame right after starts its entrance afresh.
        rig.reduced = false;
        // Had the previous frame stored a start, this one would continue from it and show some
        // content already.
        EXPECT_EQ(rig.entrance().content_progress, 0.0f);
    }
}

TEST(SheetShake, SwingsDecaysAndStopsAfterItsTime) {
    MotionRig rig;
    const toolkit::WidgetId key = toolkit::WidgetId::from_text("prompt-shake");
    // Starts the shake afresh and returns its offset `e` seconds later, so the calls do not depend
    // on each other. It also checks that repaints are requested only while the shake runs, and not
    // at all under reduced motion.
    const auto offset_at = [&](double e) {
        float offset = 0;
        rig.run([&](toolkit::Context& ctx) { start_shake(ctx, key); });
        rig.harness.advance(e - kStep);
        const auto frame = rig.run([&](toolkit::Context& ctx) { offset = shake_offset(ctx, key); });
        EXPECT_EQ(frame.repaint_delay == toolkit::RepaintDelay::zero(), e < 0.32 && !rig.reduced) << e;
        return offset;
    };
    // Preset to a value that would fail, so the 0 below must come from the call.
    float none = 1.0f;
    rig.run([&](toolkit::Context& ctx) { none = shake_offset(ctx, key); });
    EXPECT_EQ(none, 0.0f);  // never started
    // A sine of 4.5 swings a second under a decay of 8.5, with an amplitude of 7.5. At 0.045 s
    // that is 0.956 · 0.682 · 7.5, about 4.9, the value expected next.
    EXPECT_NEAR(offset_at(kStep), std::sin(2 * M_PI * 4.5 * kStep) * std::exp(-8.5 * kStep) * 7.5, 1e-4);
    EXPECT_NEAR(offset_at(0.045), 4.9f, 0.05f);  // the first peak
    EXPECT_LT(offset_at(0.15), 0.0f);             // the sign alternates about every 0.111 s
    EXPECT_GT(offset_at(0.26), 0.0f);
    EXPECT_EQ(offset_at(0.32), 0.0f);
    EXPECT_EQ(offset_at(1.0), 0.0f);
    // A new start restarts it: 0 again at its own e = 0.
    float restarted = 1.0f;
    rig.run([&](toolkit::Context& ctx) { start_shake(ctx, key); });
    // Takes back the step of the coming frame, so the offset is read at the very moment of the
    // start.
    rig.harness.advance(-kStep);
    rig.run([&](toolkit::Context& ctx) { restarted = shake_offset(ctx, key); });
    EXPECT_EQ(restarted, 0.0f);

    rig.reduced = true;
    EXPECT_EQ(offset_at(0.045), 0.0f);
}

TEST(SheetShake, IndeterminatePhaseLoopsWithAtLeastAQuarterSecond) {
    struct Case {
        double now;
        float period;
        bool reduced;
        float phase;
    };
    // The phase is the time within the period, divided by the period. With 0.1 raised to 0.25, a
    // time of 0.3 leaves 0.05, and 0.05 / 0.25 = 0.2; a NaN period also uses 0.25. Reduced motion
    // holds the phase at 0.5 whatever the time.
    const Case cases[] = {
        {0.6, 1.0f, false, 0.6f},
        {2.25, 1.0f, false, 0.25f},
        {0.3, 0.1f, false, 0.2f},  // a period of 0.1 uses 0.25
        {0.3, kNaN, false, 0.2f},
        {std::numeric_limits<double>::infinity(), 1.0f, false, 0.0f},  // a non-finite time counts as 0
        {0.6, 1.0f, true, 0.5f},
    };
    for (const Case& c : cases) {
        MotionRig rig;
        rig.reduced = c.reduced;
        // The time is set outright, not advanced, so that an infinite one can be tried.
        rig.harness.base_input().time = c.now;
        float phase = -1;
        rig.run([&](toolkit::Context& ctx) { phase = indeterminate_phase(ctx, c.period); });
        EXPECT_NEAR(phase, c.phase, 1e-5f) << c.now << " " << c.period;
    }
}

TEST(SheetLatch, CarriesADecisionOfADiscardedPassToTheNextKeptOne) {
    struct Case {
        bool will_discard;
        std::optional<uint8_t> stored;
        uint8_t decision;
        uint8_t returned;
        std::optional<uint8_t> stored_after;
    };
    // In a pass about to be discarded nothing is returned: a new decision is stored, and a pass
    // without one leaves the stored value alone. A kept pass returns its own decision or else the
    // stored one, and clears the store either way, so nothing is delivered twice.
    const Case cases[] = {
        {true, {}, 2, 0, 2},          // kept for the next kept frame
        {true, {}, 0, 0, {}},
        {true, 3, 0, 0, 3},
        {false, 2, 0, 2, {}},         // delivered once
        {false, 2, 3, 3, {}},         // this frame's own decision wins; the stored one is dropped
        {false, {}, 0, 0, {}},
        {false, {}, 4, 4, {}},
    };
    const toolkit::WidgetId key = toolkit::WidgetId::from_text("decision");
    for (const Case& c : cases) {
        MotionRig rig;
        if (c.stored) rig.harness.memory().write(key, *c.stored);
        // A value that no case expects, so a latch that was not called would show.
        uint8_t returned = 99;
        rig.run([&](toolkit::Context& ctx) {
            // A requested discard makes the frame run again. Without this return the second pass
            // would call the latch too, deliver the stored decision and clear it before the
            // checks.
            if (ctx.pass_index() > 0) return;
            if (c.will_discard) ctx.request_discard("test");
            returned = latch_decision(ctx, key, 0, c.decision);
        });
        EXPECT_EQ(returned, c.returned) << c.will_discard << " " << int(c.decision);
        EXPECT_EQ(rig.harness.memory().read<uint8_t>(key), c.stored_after) << c.will_discard << " " << int(c.decision);
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
