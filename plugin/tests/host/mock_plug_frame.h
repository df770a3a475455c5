#pragma once
// A host's IPlugFrame, which answers the host's IRunLoop when it has one and records resizeView, and a run loop that records its
// calls and runs its timers when the test ticks it.

#include <algorithm>
#include <vector>

#include "plugin/vst3/plug_frame.h"
#include "plugin/tests/host/mock_unknown.h"

namespace veltrane::plugin::test_host {

struct RunLoopCall {
    enum Method { register_timer, unregister_timer };
    Method method;
    vst3::ITimerHandler* timer;
    vst3::TimerInterval milliseconds = 0;  // registerTimer only
    long timer_references = 0;             // unregisterTimer only: the timer's count during the call
    friend bool operator==(const RunLoopCall&, const RunLoopCall&) = default;
};

class MockRunLoop final : public MockUnknown<vst3::IRunLoop> {
public:
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override {
        return answer_as_self(iid, obj, {vst3::kFUnknownIid, vst3::kIRunLoopIid});
    }

    vst3::tresult registerEventHandler(vst3::IEventHandler*, vst3::FileDescriptor) override {
        return vst3::kNotImplemented;
    }
    vst3::tresult unregisterEventHandler(vst3::IEventHandler*) override { return vst3::kNotImplemented; }

    // Keeps the timer without a reference of its own; a refusing run loop keeps nothing.
    vst3::tresult registerTimer(vst3::ITimerHandler* timer, vst3::TimerInterval milliseconds) override {
        calls.push_back({RunLoopCall::register_timer, timer, milliseconds});
        if (refuse_timers) return vst3::kResultFalse;
        timers.push_back(timer);
        return vst3::kResultOk;
    }

    vst3::tresult unregisterTimer(vst3::ITimerHandler* timer) override {
        // Counting through the timer also proves it is still alive.
        const long references = static_cast<long>(timer->addRef()) - 1;
        timer->release();
        calls.push_back({RunLoopCall::unregister_timer, timer, 0, references});
        std::erase(timers, timer);
        return vst3::kResultOk;
    }

    // One tick of every registered timer.
    void tick() {
        const std::vector<vst3::ITimerHandler*> due = timers;
        for (vst3::ITimerHandler* timer : due) timer->onTimer();
    }

    std::vector<RunLoopCall> calls;
    std::vector<vst3::ITimerHandler*> timers;
    bool refuse_timers = false;
};

class MockPlugFrame final : public MockUnknown<vst3::IPlugFrame> {
public:
    explicit MockPlugFrame(MockRunLoop* run_loop = nullptr) : run_loop_(run_loop) {}

    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override {
        if (run_loop_ != nullptr && iid != nullptr && vst3::kIRunLoopIid.matches(iid)) {
            return run_loop_->queryInterface(iid, obj);
        }
        return answer_as_self(iid, obj, {vst3::kFUnknownIid, vst3::kIPlugFrameIid});
    }

    vst3::tresult resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override {
        resizes.push_back({view, newSize != nullptr ? *newSize : vst3::ViewRect{}});
        return vst3::kResultOk;
    }

    struct Resize {
        vst3::IPlugView* view;
        vst3::ViewRect size;
    };
    std::vector<Resize> resizes;

private:
    MockRunLoop* run_loop_;
};

}  // namespace veltrane::plugin::test_host
