/*
 * Implements the view object a host embeds: it takes a parent window or a frame surface, opens the
 * matching editor surface and passes size, scale and focus on to it. The view keeps a logical size
 * and a scale, and derives physical pixels from the two when they are needed. The open surface,
 * the plug frame and the run loop hook are reached through a ViewHostState that is registered with
 * the host link. An X11 child window needs setFrame before attached, since its run loop comes from
 * the frame; removed or the last release closes the surface.
 */
#include "plugin/view/editor_view.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "plugin/call_guard.h"
#include "plugin/com_ref.h"
#include "plugin/editor/editor_app.h"
#include "plugin/host/frame_surface_descriptor.h"
#include "plugin/host/host_edit_sink.h"
#include "plugin/host/host_link.h"
#include "plugin/host/view_host_state.h"
#include "plugin/view/child_window_editor.h"
#include "plugin/view/frame_surface_editor.h"

namespace veltrane::plugin {

using namespace vst3;

namespace {

constexpr std::string_view kFrameSurfaceType = "OstrelFrameSurface";
constexpr std::string_view kX11WindowType = "X11EmbedWindowID";

// A scale change smaller than this asks the host for no new size.
constexpr float kScaleChangeEpsilon = 1.1920929e-7f;

// strcmp needs terminated texts; expected.data() is one because both constants view whole string
// literals.
bool same_text(FIDString text, std::string_view expected) { return std::strcmp(text, expected.data()) == 0; }

std::int32_t clamp_to_int32(std::uint32_t value) noexcept {
    return static_cast<std::int32_t>(std::min<std::uint32_t>(value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

EditorView::EditorView(std::shared_ptr<HostEditSink> sink, std::shared_ptr<ViewHostState> host_state,
                       std::shared_ptr<ViewSelfSlot> self_slot)
    : sink_(std::move(sink)), host_state_(std::move(host_state)), self_slot_(std::move(self_slot)) {}

EditorView::~EditorView() = default;

IPlugView* create_editor_view(const std::shared_ptr<PluginSession>& session, const std::shared_ptr<HostLink>& link) {
    if (link->closed.load() != 0) return nullptr;
    auto sink = std::make_shared<HostEditSink>(session, link);
    auto host_state = std::make_shared<ViewHostState>();
    register_view_link(*link, host_state);
    auto self_slot = std::make_shared<ViewSelfSlot>(nullptr);
    auto* view = new EditorView(std::move(sink), std::move(host_state), self_slot);
    IPlugView* as_view = view;
    // Filled after construction because the pointer exists only then; request_host_resize passes
    // it to the frame to say which view wants a new size.
    self_slot->store(as_view);
    return as_view;
}

// ---- FUnknown ------------------------------------------------------------------------------------------------

tresult EditorView::queryInterface(const TUID iid, void** obj) noexcept {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (iid == nullptr) return kInvalidArgument;
    // Both ids answer with the IPlugView base, so asking for FUnknown through either interface
    // gives the same pointer, as COM identity requires.
    if (kFUnknownIid.matches(iid) || kIPlugViewIid.matches(iid)) {
        *obj = static_cast<IPlugView*>(this);
    } else if (kIPlugViewContentScaleSupportIid.matches(iid)) {
        *obj = static_cast<IPlugViewContentScaleSupport*>(this);
    } else {
        return kNoInterface;
    }
    references_.add();
    return kResultOk;
}

uint32 EditorView::addRef() noexcept { return references_.add(); }

// The last release closes what is still open, lets go of the frame and delivers what the editor queued.
uint32 EditorView::release() noexcept {
    const std::int64_t left = references_.drop();
    if (left > 0) return static_cast<uint32>(left);
    guard_call([&] {
        // The surface closes first because closing can end open edits; the flush comes after it to
        // deliver what that leaves queued.
        close_view_surface(*host_state_);
        release_plug_frame(*host_state_);
        flush_host_edits(*sink_->link());
    });
    delete this;
    return 0;
}

// ---- IPlugView -----------------------------------------------------------------------------------------------

tresult EditorView::isPlatformTypeSupported(FIDString type) noexcept {
    if (type == nullptr) return kInvalidArgument;
    return same_text(type, kFrameSurfaceType) || same_text(type, kX11WindowType) ? kResultOk : kResultFalse;
}

tresult EditorView::attached(void* parent, FIDString type) noexcept {
    if (parent == nullptr || isPlatformTypeSupported(type) != kResultOk) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        if (sink_->link()->closed.load() != 0 || view_surface_open(*host_state_)) return kResultFalse;
        const bool frame_surface = same_text(type, kFrameSurfaceType);
        // The child window ticks from the host's run loop, which Linux hosts offer through the view's frame.
        ComRef<IRunLoop> run_loop;
        if (!frame_surface) {
            if (ComRef<IPlugFrame> frame = current_plug_frame(*host_state_)) {
                run_loop = query_interface<IRunLoop>(frame.get(), kIRunLoopIid);
            }
            // Without a run loop nothing would tick the child window, so attaching fails before an
            // app is built.
            if (!run_loop) return kResultFalse;
        }
        std::unique_ptr<EditorApp> app = build_editor_app(sink_);
        if (!app) return kResultFalse;
        const float scale = effective_view_scale(content_scale_.load());
        std::unique_ptr<EditorSurface> surface;
        if (frame_surface) {
            const std::optional<FrameSurfaceDescriptor> descriptor = read_surface_descriptor(parent);
            if (!descriptor) return kInvalidArgument;
            frame_surface_mode_.store(true);
            sink_->set_direct(false);
            surface = open_frame_surface_editor(std::move(app), *descriptor, physical_size(), scale);
        } else {
            const auto window_id = reinterpret_cast<std::uintptr_t>(parent);
            // `parent` carries the X11 window id itself, not an address to read. Such ids fit in
            // 32 bits, so a larger value is refused rather than cut down to the id of some other
            // window.
            if (window_id > std::numeric_limits<std::uint32_t>::max()) return kResultFalse;
            frame_surface_mode_.store(false);
            sink_->set_direct(true);
            surface = open_editor_window(std::move(app), std::move(run_loop), static_cast<std::uint32_t>(window_id),
                                         physical_size(), scale);
        }
        if (!surface) {
            frame_surface_mode_.store(false);
            return kResultFalse;
        }
        {
            auto slot = host_state_->surface.lock();
            // Opening ran without this lock, so the slot may have been filled or the link closed
            // since the first test. The new surface is then closed and dropped instead of
            // replacing the stored one.
            if (!slot || *slot != nullptr || sink_->link()->closed.load() != 0) {
                surface->close();
                frame_surface_mode_.store(false);
                return kResultFalse;
            }
            *slot = std::move(surface);
        }
        // The argument means "unhook": a child window has its own timer, so only a frame surface
        // gets a timer hook here.
        hook_host_run_loop(!frame_surface);
        return kResultOk;
    });
}

tresult EditorView::removed() noexcept {
    return guard_call(kResultFalse, [&] {
        close_view_surface(*host_state_);
        frame_surface_mode_.store(false);
        flush_host_edits_now();
        // The frame is given up too, so attaching again as an X11 child takes another setFrame
        // first.
        release_plug_frame(*host_state_);
        return kResultOk;
    });
}

// Input reaches the editor through its surface.
tresult EditorView::onWheel(float) noexcept { return kResultFalse; }
tresult EditorView::onKeyDown(char16, int16, int16) noexcept { return kResultFalse; }
tresult EditorView::onKeyUp(char16, int16, int16) noexcept { return kResultFalse; }

tresult EditorView::getSize(ViewRect* size) noexcept {
    if (size == nullptr) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        const PhysicalSize physical = physical_size();
        *size = ViewRect{0, 0, clamp_to_int32(physical.width), clamp_to_int32(physical.height)};
        return kResultOk;
    });
}

tresult EditorView::onSize(ViewRect* newSize) noexcept {
    if (newSize == nullptr) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        // A rectangle with left 100 and right 40 gives -60 and goes on as a width of 1; the
        // drawable test below then decides.
        const std::int32_t width = saturating_difference(newSize->right, newSize->left);
        const std::int32_t height = saturating_difference(newSize->bottom, newSize->top);
        // A negative side passes as a side of 1.
        const std::int32_t w = std::max(width, 1);
        const std::int32_t h = std::max(height, 1);
        if (!is_drawable_view_size(w, h)) return kInvalidArgument;
        // Kept in logical units, so a later scale change alters only the physical size derived
        // from it. The lock ends with this statement, before the surface is told.
        if (auto size = size_.lock()) *size = logical_view_size(w, h, content_scale_.load());
        command_open_surface({WindowCommand::Kind::resize, static_cast<std::uint32_t>(w),
                              static_cast<std::uint32_t>(h)});
        flush_host_edits_now();
        return kResultOk;
    });
}

tresult EditorView::onFocus(TBool state) noexcept {
    return guard_call(kResultFalse, [&] {
        WindowCommand command{WindowCommand::Kind::focus};
        command.focused = state != 0;
        command_open_surface(command);
        flush_host_edits_now();
        return kResultOk;
    });
}

tresult EditorView::setFrame(IPlugFrame* frame) noexcept {
    return guard_call(kResultFalse, [&] {
        // The old hook came from the old frame, so it goes before the frame is exchanged. If a
        // surface is open, a frame surface is then hooked through the new frame, while a child
        // window stays on the run loop it was opened with.
        unhook_host_run_loop(*host_state_);
        if (store_plug_frame(*host_state_, ComRef<IPlugFrame>::share(frame))) return kResultFalse;
        if (view_surface_open(*host_state_)) hook_host_run_loop(!frame_surface_mode_.load());
        flush_host_edits_now();
        return kResultOk;
    });
}

tresult EditorView::canResize() noexcept { return kResultTrue; }

tresult EditorView::checkSizeConstraint(ViewRect* rect) noexcept {
    if (rect == nullptr) return kInvalidArgument;
    enforce_minimum_view_size(*rect, content_scale_.load());
    return kResultOk;
}

// ---- IPlugViewContentScaleSupport ----------------------------------------------------------------------------

tresult EditorView::setContentScaleFactor(ScaleFactor factor) noexcept {
    // NaN makes both range comparisons false and would slip through, hence the isfinite test. 0.5
    // and 4.0 themselves are accepted.
    if (!std::isfinite(factor) || factor < 0.5f || factor > 4.0f) return kInvalidArgument;
    return guard_call(kResultFalse, [&] {
        const float old = content_scale_.exchange(factor);
        WindowCommand command{WindowCommand::Kind::scale};
        command.scale = factor;
        command_open_surface(command);
        // With an old effective scale of 1.0, a factor of 1.5 asks the host for a new size and a
        // factor of 1.0 does not. The new scale is already stored, because request_host_resize
        // computes the physical size from it.
        if (std::fabs(effective_view_scale(old) - factor) > kScaleChangeEpsilon) request_host_resize();
        flush_host_edits_now();
        return kResultOk;
    });
}

// ---- operations ----------------------------------------------------------------------------------------------

LogicalSize EditorView::read_view_logical_size() {
    if (auto size = size_.lock()) return *size;
    return LogicalSize{};
}

void EditorView::request_host_resize() {
    ComRef<IPlugFrame> frame = current_plug_frame(*host_state_);
    if (!frame) return;
    IPlugView* self = self_slot_->load();
    if (self == nullptr) return;
    const PhysicalSize physical = physical_size();
    ViewRect rect{0, 0, clamp_to_int32(physical.width), clamp_to_int32(physical.height)};
    // physical_size has let go of `size_` by now, so a host that calls onSize from inside
    // resizeView can still store its size. The local ComRef holds the frame for the length of the
    // call.
    call_host([&] { return frame->resizeView(self, &rect); });
}

void EditorView::hook_host_run_loop(bool unhook) {
    if (unhook) {
        unhook_host_run_loop(*host_state_);
        return;
    }
    std::optional<RunLoopHook> hook;
    if (ComRef<IPlugFrame> frame = current_plug_frame(*host_state_)) {
        hook = register_run_loop_timer(*frame, sink_->link(), sink_->session());
    }
    // With no frame the hook is empty, and it still takes the place of the earlier one.
    replace_run_loop_hook(*host_state_, std::move(hook));
}

void EditorView::command_open_surface(const WindowCommand& command) {
    // The lock is held while the surface applies the command, so the surface cannot be taken out
    // of the slot meanwhile. With none open the command is dropped; size and scale stay in the
    // view, where attached picks them up.
    if (auto slot = host_state_->surface.lock(); slot && *slot != nullptr) resize_editor_window(**slot, command);
}

void EditorView::flush_host_edits_now() { flush_host_edits(*sink_->link()); }

PhysicalSize EditorView::physical_size() { return physical_view_size(read_view_logical_size(), content_scale_.load()); }

// Carries every kind of command, not just resizes. A size that cannot be drawn or a scale that is
// not finite is dropped silently, and the surface keeps its earlier values; focus passes
// unchecked.
void resize_editor_window(EditorSurface& surface, const WindowCommand& command) {
    if (command.kind == WindowCommand::Kind::resize && !is_drawable_view_size(command.width, command.height)) return;
    if (command.kind == WindowCommand::Kind::scale && !std::isfinite(command.scale)) return;
    surface.apply(command);
}

}  // namespace veltrane::plugin
