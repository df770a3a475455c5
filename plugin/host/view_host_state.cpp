#include "plugin/host/view_host_state.h"

#include <utility>

#include "platform/memory/heap_release.h"
#include "plugin/host/run_loop_timer.h"
#include "plugin/host_call.h"

namespace veltrane::plugin {
namespace {

using namespace vst3;

// How often the host's run loop calls the timer that delivers queued host edits.
constexpr TimerInterval kRunLoopTimerMilliseconds = 16;

void unregister(std::optional<RunLoopHook>& hook) {
    if (hook) call_host([&] { return hook->run_loop->unregisterTimer(hook->timer.get()); });
}

}  // namespace

bool store_plug_frame(ViewHostState& state, ComRef<IPlugFrame> frame) {
    ComRef<IPlugFrame> previous;
    {
        auto slot = state.frame.lock();
        if (!slot) return true;
        previous = std::exchange(*slot, std::move(frame));
    }
    return false;
}

void release_plug_frame(ViewHostState& state) {
    ComRef<IPlugFrame> taken;
    if (auto slot = state.frame.lock()) taken = std::move(*slot);
}

ComRef<IPlugFrame> current_plug_frame(ViewHostState& state) {
    auto slot = state.frame.lock();
    if (!slot) return {};
    return slot->share();
}

bool view_surface_open(ViewHostState& state) {
    auto slot = state.surface.lock();
    return slot && *slot != nullptr;
}

void close_view_surface(ViewHostState& state) {
    unhook_host_run_loop(state);
    std::unique_ptr<EditorSurface> taken;
    if (auto slot = state.surface.lock()) taken = std::move(*slot);
    if (!taken) return;
    taken->close();
    taken.reset();
    // The editor freed tens of megabytes in the middle of the heap, which the host's process would keep, more
    // with every time the editor is opened.
    release_free_heap_memory();
}

std::optional<RunLoopHook> register_run_loop_timer(IPlugFrame& frame, std::shared_ptr<HostLink> link,
                                                   std::shared_ptr<PluginSession> session) {
    ComRef<IRunLoop> run_loop = query_interface<IRunLoop>(&frame, kIRunLoopIid);
    if (!run_loop) return std::nullopt;
    ComRef<ITimerHandler> timer = create_run_loop_timer(std::move(link), session);
    if (call_host([&] { return run_loop->registerTimer(timer.get(), kRunLoopTimerMilliseconds); }) != kResultOk) {
        return std::nullopt;
    }
    return RunLoopHook{std::move(run_loop), std::move(timer), EditorTickMark(std::move(session))};
}

void replace_run_loop_hook(ViewHostState& state, std::optional<RunLoopHook> hook) {
    {
        auto slot = state.hook.lock();
        if (slot) std::swap(*slot, hook);
    }
    // `hook` now holds the previous pair, or the new one when the lock was broken.
    unregister(hook);
}

void unhook_host_run_loop(ViewHostState& state) {
    std::optional<RunLoopHook> taken;
    if (auto slot = state.hook.lock()) taken = std::exchange(*slot, std::nullopt);
    unregister(taken);
}

}  // namespace veltrane::plugin
