/*
 * Covers the parts of a context that reach beyond a single frame: repaint scheduling, thread
 * ownership, recovery from exceptions, and styles. Repaint requests made during or between frames
 * end up as the delay reported by the frame that follows them or contains them, and an immediate
 * one also wakes a waiting thread. Other calls tested here, such as memory and input, are bound to
 * the owning thread, so each threaded test either keeps a harness on one thread or expects a
 * failed check.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/check.h"
#include "toolkit/testing/harness.h"

namespace veltrane::toolkit {
namespace {

using namespace std::chrono_literals;
using testing::Harness;

TEST(Repaint, DelayOfTheFrame) {
    struct Case {
        const char* what;
        std::vector<RepaintDelay> requests;  // zero: an immediate request
        RepaintDelay expected;
    };
    const Case cases[] = {
        {"no request gives the largest duration", {}, kNoRepaint},
        {"a delayed request gives its delay", {500ms}, 500ms},
        {"the soonest request wins", {500ms, 40ms, 2s}, 40ms},
        {"an immediate request gives zero", {500ms, RepaintDelay::zero()}, RepaintDelay::zero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each row keeps the requests of one case from influencing the delay of
        // the next.
        Harness harness;
        const auto result = harness.run([&](Context& ctx) {
            for (RepaintDelay delay : c.requests) {
                if (delay == RepaintDelay::zero()) ctx.request_repaint();
                else ctx.request_repaint_after(delay);
            }
        });
        EXPECT_EQ(result.repaint_delay, c.expected);
    }
    EXPECT_EQ(kNoRepaint, RepaintDelay::max()) << "so that now + delay overflows and the deadline becomes none";
}

TEST(Repaint, ARequestFromAnotherThreadRunsTheCallbackAndWakesAWaiter) {
    Harness harness;
    // Atomic because the request that triggers the callback is made on the worker thread while the
    // test owns the counter.
    std::atomic<int> callbacks{0};
    harness.context().set_repaint_callback([&] { callbacks.fetch_add(1); });
    ContextHandle shared = harness.handle();

    std::atomic<bool> woken{false};
    std::thread waiter([&] { woken = shared->wait_for_repaint_request(60s); });
    // The worker captures its own copy of the handle. The short sleep gives the waiter time to
    // block before the request arrives.
    std::thread worker([shared] {
        std::this_thread::sleep_for(20ms);
        shared->request_repaint();
    });
    worker.join();
    waiter.join();
    EXPECT_TRUE(woken) << "the waiter returns on the request, long before its timeout";
    EXPECT_EQ(callbacks.load(), 1);
    // The request made between frames is reported by the next frame and used up there, so the idle
    // frame after it has no repaint due.
    EXPECT_EQ(harness.run_idle().repaint_delay, RepaintDelay::zero()) << "the next frame is due at once";
    EXPECT_EQ(harness.run_idle().repaint_delay, kNoRepaint);
}

TEST(Repaint, WaitingWithoutARequestTimesOut) {
    Harness harness;
    EXPECT_FALSE(harness.context().wait_for_repaint_request(10ms));
    harness.context().request_repaint_after(1s);
    EXPECT_FALSE(harness.context().wait_for_repaint_request(10ms)) << "a delayed request wakes nobody";
}

TEST(Contexts, TwoContextsRunFramesOnTwoThreadsAtOnce) {
    const WidgetId counter = WidgetId::from_text("counter");
    auto run_frames = [&](Harness& harness, int* result) {
        for (int i = 0; i < 200; ++i) {
            harness.run({testing::press(Key::A)}, [&](Context& ctx) {
                ctx.memory().write(counter, ctx.memory().read_or_default<int>(counter) + 1);
                // The key press is delivered to the first pass only, so consuming it there yields
                // 1 and asks for one rerun. Each frame therefore adds 2 to the counter, and 200
                // frames give 400.
                if (ctx.input().consume_key({}, Key::A) == 1 && ctx.pass_index() == 0) ctx.request_discard("again");
            });
        }
        *result = harness.memory().read_or_default<int>(counter);
    };
    // Each harness is built on the thread that runs its frames.
    int first = 0;
    // Each thread writes its own result, and the values are read only after both joins, so plain
    // ints are enough.
    int second = 0;
    std::thread a([&] {
        Harness harness;
        run_frames(harness, &first);
    });
    std::thread b([&] {
        Harness harness;
        run_frames(harness, &second);
    });
    a.join();
    b.join();
    EXPECT_EQ(first, 400);
    EXPECT_EQ(second, 400);
}

TEST(Contexts, ACallFromAnotherThreadFailsTheCheckExceptRepaintRequests) {
    Harness harness;
    ContextHandle shared = harness.handle();
    bool memory_refused = false;
    bool input_refused = false;
    bool repaint_accepted = false;
    std::thread other([&] {
        // The failed check surfaces as an exception, which must be caught inside the thread: one
        // that escapes a thread's function ends the whole process.
        try {
            shared->memory();
        } catch (const CheckFailure&) {
            memory_refused = true;
        }
        try {
            shared->input();
        } catch (const CheckFailure&) {
            input_refused = true;
        }
        shared->request_repaint();
        repaint_accepted = true;
    });
    other.join();
    EXPECT_TRUE(memory_refused);
    EXPECT_TRUE(input_refused);
    EXPECT_TRUE(repaint_accepted);
    harness.run_idle();  // the owning thread still works
}

TEST(Contexts, ABodyThatThrowsLeavesTheContextUsable) {
    Harness harness;
    EXPECT_THROW(harness.run([](Context&) { throw std::runtime_error("boom"); }), std::runtime_error);
    // A frame that runs a single pass afterwards shows that the aborted one left no half-open
    // state behind.
    EXPECT_EQ(harness.run_idle().passes, 1u);
}

TEST(Styles, DarkAndLightStylesAreSharedHandlesComparedByIdentity) {
    Harness harness;
    Context& ctx = harness.context();
    // An explicit preference fixes the theme, so the result does not depend on what the system
    // reports.
    ctx.set_theme_preference(ThemePreference::Dark);
    const StyleHandle dark = ctx.style();
    EXPECT_TRUE(dark->visuals.dark_mode);
    EXPECT_EQ(ctx.style(), dark) << "the same object until someone installs another";

    // Edits a copy, so the object behind the earlier handle stays as it was and the two handles
    // compare unequal.
    auto changed = std::make_shared<Style>(*dark);
    changed->spacing.item_spacing = {6, 4};
    // Installs the style for the theme in use, which is Dark here, as the lookup by theme below
    // confirms.
    ctx.set_style(changed);
    EXPECT_NE(ctx.style(), dark);
    EXPECT_EQ(ctx.style_of(Theme::Dark), changed);

    ctx.set_theme_preference(ThemePreference::Light);
    EXPECT_EQ(ctx.theme(), Theme::Light);
    EXPECT_FALSE(ctx.style()->visuals.dark_mode);
    EXPECT_EQ(ctx.style_of(Theme::Dark), changed) << "the stored dark style is kept";

    ctx.set_theme_preference(ThemePreference::System);
    harness.base_input().system_theme = Theme::Light;
    // Under the System preference the theme follows the frame's input, so it is checked inside a
    // body, once the new base input has been taken up.
    harness.run([](Context& c) { EXPECT_EQ(c.theme(), Theme::Light); });
    harness.base_input().system_theme = Theme::Dark;
    harness.run([](Context& c) { EXPECT_EQ(c.theme(), Theme::Dark); });
}

TEST(Styles, DefaultNumberFormatterIsLocaleFree) {
    const Style style = default_style(true);
    EXPECT_EQ(style.number_formatter(-1.25, 0, 2), "-1.25");
    // With 1 and 0 as the last two arguments the text still has one decimal, so the larger first
    // count prevails.
    EXPECT_EQ(style.number_formatter(3.0, 1, 0), "3.0");
    EXPECT_EQ(style.font_of(TextStyle::Heading).size, 18.0f);
}

}  // namespace
}  // namespace veltrane::toolkit
