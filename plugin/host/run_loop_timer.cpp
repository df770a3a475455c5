#include "plugin/host/run_loop_timer.h"

#include "plugin/call_guard.h"

namespace veltrane::plugin {

using namespace vst3;

tresult RunLoopTimer::queryInterface(const TUID iid, void** obj) noexcept {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (iid == nullptr) return kInvalidArgument;
    if (!kFUnknownIid.matches(iid) && !kITimerHandlerIid.matches(iid)) return kNoInterface;
    references_.add();
    *obj = static_cast<ITimerHandler*>(this);
    return kResultOk;
}

uint32 RunLoopTimer::addRef() noexcept { return references_.add(); }

uint32 RunLoopTimer::release() noexcept {
    const int64 remaining = references_.drop();
    if (remaining == 0) delete this;
    return static_cast<uint32>(remaining);
}

void RunLoopTimer::onTimer() noexcept {
    guard_call([&] {
        flush_host_edits(*link_);
        send_moved_host_values(*link_, *session_);
    });
}

ComRef<ITimerHandler> create_run_loop_timer(std::shared_ptr<HostLink> link, std::shared_ptr<PluginSession> session) {
    return ComRef<ITimerHandler>(new RunLoopTimer(std::move(link), std::move(session)));
}

}  // namespace veltrane::plugin
