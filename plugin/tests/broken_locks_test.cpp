// What each lock of a HostLink and of a ViewHostState does once a failing holder has broken it: the
// operation that finds it broken drops its work, and close_host_link skips only that step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/check.h"
#include "plugin/call_guard.h"
#include "plugin/host/host_link.h"
#include "plugin/host/view_host_state.h"
#include "plugin/tests/counting_surface.h"
#include "plugin/tests/host/mock_component_handler.h"
#include "plugin/tests/host/mock_plug_frame.h"

namespace veltrane::plugin {
namespace {

using namespace vst3;
using test_host::MockComponentHandler;
using test_host::MockPlugFrame;
using test_host::MockRunLoop;
using test_host::RunLoopCall;

// Breaks `lock` the way a real fault would: a guarded body fails a check while holding it.
template <typename T>
void break_held_lock(BreakableLock<T>& lock) {
    // The failed check throws while `held` is alive, so the holder is destroyed by unwinding, and
    // that is what marks the lock. guard_call keeps the exception from reaching the test.
    guard_call([&] {
        auto held = lock.lock();
        VELTRANE_CHECK_MSG(false, "holder fails");
    });
    ASSERT_TRUE(lock.broken());
}

// A link with a handler and one queued edit, and one registered view with an open surface, a frame and a
// run-loop hook. Host objects come first, so they outlive every reference the records hold.
struct World {
    MockComponentHandler handler;
    MockComponentHandler new_handler;
    MockRunLoop run_loop;
    MockRunLoop new_run_loop;
    MockPlugFrame frame{&run_loop};
    MockPlugFrame new_frame{&new_run_loop};
    int surface_closes = 0;
    std::shared_ptr<HostLink> link = create_host_link();
    std::shared_ptr<PluginSession> session = std::make_shared<PluginSession>();
    std::shared_ptr<ViewHostState> view = std::make_shared<ViewHostState>();

    World() {
        EXPECT_EQ(store_component_handler(*link, &handler), kResultOk);
        // Queued but not flushed, so that closing the link has something to empty.
        queue_host_edit(*link, {HostEditKind::perform, 1, 0.5});
        *view->surface.lock() = counting_surface(surface_closes);
        // False is the answer for a frame that was stored; the row with the broken frame lock
        // expects true.
        EXPECT_FALSE(store_plug_frame(*view, ComRef<IPlugFrame>::share(&frame)));
        replace_run_loop_hook(*view, register_run_loop_timer(frame, link, session));
        // Closing the link reaches the view through this registry. Without the entry the surface,
        // the frame and the timer would all stay as they are.
        register_view_link(*link, view);
    }

    // Which steps of close_host_link were carried out.
    struct Closed {
        // Filled from what the mocks and the queue show after closing, not from anything
        // close_host_link reports.
        bool surface;
        bool frame;
        bool timer;
        bool queue;
        bool handler;
    };
    Closed close() {
        close_host_link(*link);
        // A broken queue lock gives an empty holder, so `queue` below then reads as not emptied.
        // The surface must have been closed exactly once, so a second close would count as a
        // failure too.
        const auto queue = link->queue.lock();
        return {surface_closes == 1, frame.held() == 0, run_loop.timers.empty(), queue && queue->empty(),
                handler.held() == 0};
    }
};

// One row per lock. `closed` lists its flags in the order surface, frame, timer, queue, handler.
struct BrokenLockCase {
    const char* lock;
    std::function<void(World&)> break_it;
    std::function<void(World&)> check;
    World::Closed closed;  // which close steps still run
};

TEST(BrokenLocksTest, EachBrokenLockDropsItsWork) {
    const BrokenLockCase cases[] = {
        {"HostLink registry", [](World& w) { break_held_lock(w.link->views); },
         [](World& w) {
             // The new view is dropped because the registry cannot be entered. Closing cannot find
             // the view already registered either, so its three steps do not happen, while the
             // queue and the handler are still dealt with.
             register_view_link(*w.link, std::make_shared<ViewHostState>());
             EXPECT_FALSE(w.link->views.lock());
         },
         {false, false, false, true, true}},
        {"HostLink handler slot", [](World& w) { break_held_lock(w.link->handler); },
         [](World& w) {
             // Tries both routes to the host, the direct edit and the flush of the queued one.
             // Each needs the handler behind the broken lock, so neither makes a call.
             send_host_edit(*w.link, {HostEditKind::begin, 2, 0.0});
             flush_host_edits(*w.link);
             EXPECT_TRUE(w.handler.calls.empty());
             EXPECT_EQ(store_component_handler(*w.link, &w.new_handler), kResultFalse);
             EXPECT_EQ(w.new_handler.held(), 0) << "the new reference is given back";
             // A count of one next to zero held shows that a reference was taken and then given
             // back, not that the handler was refused before any was taken.
             EXPECT_EQ(w.new_handler.add_ref_calls(), 1);
         },
         {true, true, true, true, false}},
        {"HostLink queue", [](World& w) { break_held_lock(w.link->queue); },
         [](World& w) {
             // Setting up the World already took references, so the flush is measured against this
             // count and not against zero.
             const long add_refs = w.handler.add_ref_calls();
             queue_host_edit(*w.link, {HostEditKind::begin, 2, 0.0});
             flush_host_edits(*w.link);
             EXPECT_TRUE(w.handler.calls.empty());
             EXPECT_EQ(w.handler.add_ref_calls(), add_refs) << "nothing to deliver, so no handler";
             send_host_edit(*w.link, {HostEditKind::end, 2, 0.0});
             EXPECT_EQ(w.handler.calls.size(), 1u) << "the direct path does not use the queue";
         },
         {true, true, true, false, true}},
        {"ViewHostState frame", [](World& w) { break_held_lock(w.view->frame); },
         [](World& w) {
             EXPECT_TRUE(store_plug_frame(*w.view, ComRef<IPlugFrame>::share(&w.new_frame)));
             EXPECT_EQ(w.new_frame.held(), 0) << "the frame it was given is released";
             EXPECT_FALSE(current_plug_frame(*w.view));
             // Cannot get at the stored frame through the broken lock, so the one reference taken
             // during set-up is still held below.
             release_plug_frame(*w.view);
             EXPECT_EQ(w.frame.held(), 1) << "the frame behind the broken lock is left alone";
         },
         {true, false, true, true, true}},
        {"ViewHostState surface", [](World& w) { break_held_lock(w.view->surface); },
         [](World& w) {
             // Answers false although the surface was never closed, as the close count of 0 below
             // shows: a surface that cannot be reached counts as not open.
             EXPECT_FALSE(view_surface_open(*w.view));
             close_view_surface(*w.view);
             EXPECT_EQ(w.surface_closes, 0);
             EXPECT_TRUE(w.run_loop.timers.empty()) << "the hook is removed all the same";
         },
         {false, true, true, true, true}},
        {"ViewHostState run-loop hook", [](World& w) { break_held_lock(w.view->hook); },
         [](World& w) {
             // Registered on the second run loop, so that its calls can be told apart from those
             // of the old hook.
             std::optional<RunLoopHook> new_hook = register_run_loop_timer(w.new_frame, w.link, w.session);
             ASSERT_TRUE(new_hook);
             // Kept before the hook is moved away. It serves only as an address to compare with
             // the recorded call and is never followed.
             ITimerHandler* new_timer = new_hook->timer.get();
             replace_run_loop_hook(*w.view, std::move(new_hook));
             // The hook that could not be stored is unregistered at once; otherwise the new run
             // loop would keep a timer that no view could remove.
             EXPECT_EQ(w.new_run_loop.calls.back(), (RunLoopCall{RunLoopCall::unregister_timer, new_timer, 0, 1}));
             EXPECT_EQ(w.new_run_loop.held(), 0);
             unhook_host_run_loop(*w.view);
             EXPECT_EQ(w.run_loop.held(), 1) << "the old hook behind the broken lock is left alone";
         },
         {true, true, false, true, true}},
    };
    // A World of its own for each row keeps one broken lock from affecting the next case.
    for (const BrokenLockCase& c : cases) {
        SCOPED_TRACE(c.lock);
        World world;
        c.break_it(world);
        c.check(world);
        // Closing comes last and the flags describe the final state, so work already done by
        // `check` counts as well: in the surface row the timer is gone before the link is closed.
        const World::Closed closed = world.close();
        EXPECT_EQ(closed.surface, c.closed.surface) << "surface closed";
        EXPECT_EQ(closed.frame, c.closed.frame) << "frame released";
        EXPECT_EQ(closed.timer, c.closed.timer) << "timer unhooked";
        EXPECT_EQ(closed.queue, c.closed.queue) << "queue emptied";
        EXPECT_EQ(closed.handler, c.closed.handler) << "handler released";
    }
}

}  // namespace
}  // namespace veltrane::plugin
