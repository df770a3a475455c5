// The run-loop timer that delivers queued host edits, against a mock IPlugFrame that answers a mock IRunLoop.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugin/host/host_link.h"
#include "plugin/host/run_loop_timer.h"
#include "plugin/host/view_host_state.h"
#include "plugin/tests/host/mock_component_handler.h"
#include "plugin/tests/host/mock_plug_frame.h"

namespace veltrane::plugin {
namespace {

using namespace vst3;
using test_host::HandlerCall;
using test_host::MockComponentHandler;
using test_host::MockPlugFrame;
using test_host::MockRunLoop;
using test_host::RunLoopCall;

// Checks how a timer on the host's run loop delivers what the plug-in has queued, with mocks that
// log each call and count the references held on them. Each test builds a hook from a mock frame,
// the shared link and the session, then either keeps it locally or stores it in the view record. A
// tick of the mock run loop then carries queued edits through the link to the component handler.
// Hold counts and the link's use count show that registering, refusing, replacing and unhooking
// leave no reference behind.
class RunLoopTimerTest : public ::testing::Test {
protected:
    // The handler has to be on the link before a tick, since the flush reaches it through the
    // link.
    void SetUp() override { ASSERT_EQ(store_component_handler(*link_, &handler_), kResultOk); }

    // The hook of a new timer registered through `frame`; fails the test when there is none.
    RunLoopHook registered(MockPlugFrame& frame) {
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this helper
        // must return a hook. On failure the caller gets an empty hook.
        std::optional<RunLoopHook> hook = register_run_loop_timer(frame, link_, session_);
        EXPECT_TRUE(hook);
        return hook ? std::move(*hook) : RunLoopHook{};
    }

    // Host objects first, so they outlive every reference the plug-in's records hold.
    MockComponentHandler handler_;
    MockRunLoop run_loop_;
    MockRunLoop other_run_loop_;
    MockPlugFrame frame_{&run_loop_};
    MockPlugFrame other_frame_{&other_run_loop_};
    // The fixture's own handle makes the use count 1, so 2 in a test means one timer holds the
    // link and 1 means it was freed.
    std::shared_ptr<HostLink> link_ = create_host_link();
    std::shared_ptr<PluginSession> session_ = std::make_shared<PluginSession>();
    // Declared last and so destroyed first, while the link, the session and both run loops still
    // exist.
    ViewHostState view_;
};

TEST_F(RunLoopTimerTest, RegistersFor16MsAndEachTickFlushesTheQueue) {
    RunLoopHook hook = registered(frame_);
    ITimerHandler* timer = hook.timer.get();
    EXPECT_EQ(run_loop_.calls, (std::vector<RunLoopCall>{{RunLoopCall::register_timer, timer, 16}}));
    EXPECT_EQ(run_loop_.held(), 1) << "the hook holds the run loop";
    EXPECT_EQ(frame_.held(), 0) << "the frame was only asked";
    EXPECT_EQ(link_.use_count(), 2) << "the timer holds the link";

    // Queuing alone must not call the host: the handler's log stays empty until the run loop
    // ticks.
    queue_host_edit(*link_, {HostEditKind::perform, 9, 0.5});
    EXPECT_TRUE(handler_.calls.empty());
    run_loop_.tick();
    EXPECT_EQ(handler_.calls, (std::vector<HandlerCall>{{HandlerCall::perform_edit, 9, 0.5}}));

    // Values that moved without the host being told: one restart per tick however often they moved, after
    // the queued edits.
    handler_.calls.clear();
    queue_host_edit(*link_, {HostEditKind::perform, 39, 1.0});
    // The value is a flag and not a count, so the second store changes nothing. The first tick
    // sends the edit and then one restart; the second tick finds nothing left, which is why two
    // ticks give two calls.
    session_->host_values_moved.store(1);
    session_->host_values_moved.store(1);
    run_loop_.tick();
    run_loop_.tick();
    EXPECT_EQ(handler_.calls, (std::vector<HandlerCall>{{HandlerCall::perform_edit, 39, 1.0},
                                                         {HandlerCall::restart_component, 0, 0.0, kParamValuesChanged}}));

    // This hook was not stored in the view record, so the test takes the timer off the run loop by
    // hand before dropping the hook's references.
    run_loop_.unregisterTimer(timer);
    hook = {};
    EXPECT_EQ(run_loop_.held(), 0);
    EXPECT_EQ(link_.use_count(), 1) << "the last release frees the timer and its link handle";
}

TEST_F(RunLoopTimerTest, TimerAnswersFUnknownAndITimerHandlerOnly) {
    RunLoopHook hook = registered(frame_);
    ITimerHandler* timer = hook.timer.get();
    void* answer = nullptr;
    // A successful query adds a reference, so each one here is paired with a release to bring the
    // count back.
    EXPECT_EQ(timer->queryInterface(kFUnknownIid.tuid(), &answer), kResultOk);
    EXPECT_EQ(answer, timer);
    timer->release();
    EXPECT_EQ(timer->queryInterface(kITimerHandlerIid.tuid(), &answer), kResultOk);
    EXPECT_EQ(answer, timer);
    timer->release();
    // Set to a non-null value first, so that the null found afterwards proves the refused query
    // cleared it.
    answer = timer;
    EXPECT_EQ(timer->queryInterface(kIRunLoopIid.tuid(), &answer), kNoInterface);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(timer->queryInterface(nullptr, &answer), kInvalidArgument);
    EXPECT_EQ(timer->queryInterface(kFUnknownIid.tuid(), nullptr), kInvalidArgument);
    // The result 2 shows that the hook's reference was the single one before the call: registering
    // with the mock adds none to the count.
    EXPECT_EQ(timer->addRef(), 2u);
    EXPECT_EQ(timer->release(), 1u);
    replace_run_loop_hook(view_, std::move(hook));
}

TEST_F(RunLoopTimerTest, NoHookWithoutARunLoopThatTakesTheTimer) {
    MockPlugFrame frame_without_run_loop;
    // Only the second frame leads to this run loop. The first frame has none to give, so the two
    // passes cover both ways of failing.
    run_loop_.refuse_timers = true;
    for (MockPlugFrame* frame : {&frame_without_run_loop, &frame_}) {
        EXPECT_FALSE(register_run_loop_timer(*frame, link_, session_));
        EXPECT_EQ(frame->held(), 0);
        EXPECT_EQ(run_loop_.held(), 0);
        EXPECT_EQ(link_.use_count(), 1) << "the refused timer was freed";
        EXPECT_FALSE(editor_ticks(*session_)) << "no tick comes for the instance";
    }
    // One call for two attempts: the frame without a run loop never got as far as registering.
    EXPECT_EQ(run_loop_.calls.size(), 1u);
    EXPECT_TRUE(run_loop_.timers.empty());
}

TEST_F(RunLoopTimerTest, ReplacingAHookUnregistersThePreviousTimerFromItsOwnRunLoop) {
    RunLoopHook first = registered(frame_);
    ITimerHandler* first_timer = first.timer.get();
    replace_run_loop_hook(view_, std::move(first));
    RunLoopHook second = registered(other_frame_);
    ITimerHandler* second_timer = second.timer.get();
    replace_run_loop_hook(view_, std::move(second));
    // Two timers were registered one after the other, yet the count is 1, since replacing the
    // first hook took its mark back.
    EXPECT_EQ(session_->editor_ticks.load(), 1u) << "only the stored hook marks the instance as ticked";

    // Unregistered while the hook still held the timer, then released with the run loop.
    EXPECT_EQ(run_loop_.calls.back(), (RunLoopCall{RunLoopCall::unregister_timer, first_timer, 0, 1}));
    EXPECT_EQ(run_loop_.held(), 0);
    EXPECT_EQ(other_run_loop_.calls.size(), 1u) << "the new timer stays registered";
    EXPECT_EQ(other_run_loop_.held(), 1);

    unhook_host_run_loop(view_);
    EXPECT_EQ(other_run_loop_.calls.back(), (RunLoopCall{RunLoopCall::unregister_timer, second_timer, 0, 1}));
    EXPECT_EQ(other_run_loop_.held(), 0);
    EXPECT_EQ(link_.use_count(), 1);
    EXPECT_FALSE(editor_ticks(*session_));

    unhook_host_run_loop(view_);
    // The two calls are the register and the unregister of the second timer; unhooking an empty
    // view adds none.
    EXPECT_EQ(other_run_loop_.calls.size(), 2u) << "nothing left to unhook";
}

TEST_F(RunLoopTimerTest, ReplacingWithNoneRemovesTheHook) {
    replace_run_loop_hook(view_, registered(frame_));
    // Passing no hook still has to unregister the stored timer and let go of its run loop.
    replace_run_loop_hook(view_, std::nullopt);
    EXPECT_EQ(run_loop_.calls.back().method, RunLoopCall::unregister_timer);
    EXPECT_TRUE(run_loop_.timers.empty());
    EXPECT_EQ(run_loop_.held(), 0);
}

TEST_F(RunLoopTimerTest, ClosingTheViewSurfaceUnhooksItsTimer) {
    replace_run_loop_hook(view_, registered(frame_));
    // Closing the surface has to end the timer by itself; the test makes no unhook call of its
    // own.
    close_view_surface(view_);
    EXPECT_TRUE(run_loop_.timers.empty());
    EXPECT_EQ(run_loop_.held(), 0);
}

}  // namespace
}  // namespace veltrane::plugin
