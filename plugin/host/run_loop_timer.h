#pragma once
// The ITimerHandler registered with the host's run loop for a frame-surface editor: every tick, on the host's
// UI thread, it delivers the host edits the editor's render thread queued, then tells the host of values that
// moved without it being told.

#include <memory>

#include "plugin/com_ref.h"
#include "plugin/host/host_link.h"
#include "plugin/ref_count.h"
#include "plugin/vst3/plug_frame.h"

namespace veltrane::plugin {

class RunLoopTimer final : public vst3::ITimerHandler {
public:
    RunLoopTimer(std::shared_ptr<HostLink> link, std::shared_ptr<PluginSession> session) noexcept
        : link_(std::move(link)), session_(std::move(session)) {}
    RunLoopTimer(const RunLoopTimer&) = delete;
    RunLoopTimer& operator=(const RunLoopTimer&) = delete;

    // Answers FUnknown and ITimerHandler.
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) noexcept override;
    vst3::uint32 addRef() noexcept override;
    // The last release lets go of the HostLink and frees the timer.
    vst3::uint32 release() noexcept override;

    // flush_host_edits, then send_moved_host_values, on the link.
    void onTimer() noexcept override;

private:
    ~RunLoopTimer() = default;

    RefCount references_;
    std::shared_ptr<HostLink> link_;
    std::shared_ptr<PluginSession> session_;
};

// A new timer bound to `link` and `session`, with one reference held by the handle.
ComRef<vst3::ITimerHandler> create_run_loop_timer(std::shared_ptr<HostLink> link,
                                                  std::shared_ptr<PluginSession> session);

}  // namespace veltrane::plugin
