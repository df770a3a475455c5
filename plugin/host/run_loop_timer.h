#pragma once
// The ITimerHandler registered with the host's run loop for a frame-surface editor: every tick, on the host's
// UI thread, it delivers the host edits the editor's render thread queued.

#include <memory>

#include "plugin/com_ref.h"
#include "plugin/host/host_link.h"
#include "plugin/ref_count.h"
#include "plugin/vst3/plug_frame.h"

namespace veltrane::plugin {

class RunLoopTimer final : public vst3::ITimerHandler {
public:
    explicit RunLoopTimer(std::shared_ptr<HostLink> link) noexcept : link_(std::move(link)) {}
    RunLoopTimer(const RunLoopTimer&) = delete;
    RunLoopTimer& operator=(const RunLoopTimer&) = delete;

    // Answers FUnknown and ITimerHandler.
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) noexcept override;
    vst3::uint32 addRef() noexcept override;
    // The last release lets go of the HostLink and frees the timer.
    vst3::uint32 release() noexcept override;

    // flush_host_edits on the link.
    void onTimer() noexcept override;

private:
    ~RunLoopTimer() = default;

    RefCount references_;
    std::shared_ptr<HostLink> link_;
};

// A new timer bound to `link`, with one reference held by the handle.
ComRef<vst3::ITimerHandler> create_run_loop_timer(std::shared_ptr<HostLink> link);

}  // namespace veltrane::plugin
