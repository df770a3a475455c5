#pragma once
// The editor view a host gets from createView("editor"): it keeps the editor's logical size and content scale,
// answers the host's size negotiation and, once attached, owns one open editor surface through its
// ViewHostState. Two interface tables (IPlugView at position 0, the content-scale extension at position 1)
// share one reference count; every slot is noexcept and runs its body under guard_call.

#include <atomic>
#include <memory>

#include "plugin/breakable_lock.h"
#include "plugin/ref_count.h"
#include "plugin/view/view_size.h"
#include "plugin/vst3/plug_view.h"

namespace veltrane::plugin {

struct HostLink;
struct PluginSession;
struct ViewHostState;
class EditorSurface;
class HostEditSink;
struct WindowCommand;

// The view's own IPlugView pointer, without a reference: what it passes to the frame's resizeView.
using ViewSelfSlot = std::atomic<vst3::IPlugView*>;

class EditorView final : public vst3::IPlugView, public vst3::IPlugViewContentScaleSupport {
public:
    EditorView(const EditorView&) = delete;
    EditorView& operator=(const EditorView&) = delete;

    // FUnknown, the same on both tables.
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) noexcept override;
    vst3::uint32 addRef() noexcept override;
    vst3::uint32 release() noexcept override;

    // IPlugView
    vst3::tresult isPlatformTypeSupported(vst3::FIDString type) noexcept override;
    vst3::tresult attached(void* parent, vst3::FIDString type) noexcept override;
    vst3::tresult removed() noexcept override;
    vst3::tresult onWheel(float distance) noexcept override;
    vst3::tresult onKeyDown(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) noexcept override;
    vst3::tresult onKeyUp(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) noexcept override;
    vst3::tresult getSize(vst3::ViewRect* size) noexcept override;
    vst3::tresult onSize(vst3::ViewRect* newSize) noexcept override;
    vst3::tresult onFocus(vst3::TBool state) noexcept override;
    vst3::tresult setFrame(vst3::IPlugFrame* frame) noexcept override;
    vst3::tresult canResize() noexcept override;
    vst3::tresult checkSizeConstraint(vst3::ViewRect* rect) noexcept override;

    // IPlugViewContentScaleSupport
    vst3::tresult setContentScaleFactor(ScaleFactor factor) noexcept override;

    // The logical size under the size lock; 1080 x 680 when the lock is broken.
    LogicalSize read_view_logical_size();

    // Asks the host's frame to resize the view to its physical size at the current scale. Nothing happens
    // without a frame or a self pointer; the frame's answer is not looked at.
    void request_host_resize();

private:
    friend vst3::IPlugView* create_editor_view(const std::shared_ptr<PluginSession>& session,
                                              const std::shared_ptr<HostLink>& link);

    EditorView(std::shared_ptr<HostEditSink> sink, std::shared_ptr<ViewHostState> host_state,
               std::shared_ptr<ViewSelfSlot> self_slot);
    ~EditorView();

    // Registers the run-loop timer through the current frame, or, with `unhook`, only removes the old one.
    void hook_host_run_loop(bool unhook);
    // A command for the open surface, if there is one.
    void command_open_surface(const WindowCommand& command);
    void flush_host_edits_now();
    PhysicalSize physical_size();

    RefCount references_;
    std::shared_ptr<HostEditSink> sink_;
    std::shared_ptr<ViewHostState> host_state_;
    std::shared_ptr<ViewSelfSlot> self_slot_;
    BreakableLock<LogicalSize> size_;
    std::atomic<float> content_scale_{1.0f};
    std::atomic<bool> frame_surface_mode_{false};
};

// A new view of the instance with one reference; null when the instance's host link is closed.
vst3::IPlugView* create_editor_view(const std::shared_ptr<PluginSession>& session,
                                    const std::shared_ptr<HostLink>& link);

// Hands a command to an open surface; a resize to an undrawable size and a scale that is not finite are
// ignored.
void resize_editor_window(EditorSurface& surface, const WindowCommand& command);

}  // namespace veltrane::plugin
