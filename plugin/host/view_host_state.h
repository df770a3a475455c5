#pragma once
// The host side of one editor view: the host's IPlugFrame, the open editor surface and the run-loop timer
// hook. Shared between the view and, weakly, its instance's HostLink, so terminate can close every open
// editor. Like the HostLink, no operation holds two of its locks at once or calls the host while holding one.

#include <memory>
#include <optional>

#include "plugin/breakable_lock.h"
#include "plugin/com_ref.h"
#include "plugin/component/plugin_session.h"
#include "plugin/host/editor_surface.h"
#include "plugin/host/editor_tick_mark.h"
#include "plugin/vst3/plug_frame.h"

namespace veltrane::plugin {

struct HostLink;

// A timer registered with the host's run loop; both references are held by the hook, and with them the mark
// that an editor ticks for the instance.
struct RunLoopHook {
    ComRef<vst3::IRunLoop> run_loop;
    ComRef<vst3::ITimerHandler> timer;
    EditorTickMark ticking;
};

struct ViewHostState {
    BreakableLock<ComRef<vst3::IPlugFrame>> frame;
    BreakableLock<std::unique_ptr<EditorSurface>> surface;
    BreakableLock<std::optional<RunLoopHook>> hook;
};

// Stores `frame` (a reference the caller took) in place of the previous one, which is released. True when
// the lock was broken: the new frame is released then and nothing is stored.
bool store_plug_frame(ViewHostState& state, ComRef<vst3::IPlugFrame> frame);

void release_plug_frame(ViewHostState& state);

// The stored frame with a reference of its own; empty when there is none or the lock is broken.
ComRef<vst3::IPlugFrame> current_plug_frame(ViewHostState& state);

// False when no surface is open or the surface lock is broken.
bool view_surface_open(ViewHostState& state);

// Removes the run-loop hook, then takes the surface out and closes it.
void close_view_surface(ViewHostState& state);

// Asks `frame` for the host's run loop and registers a new timer with it that flushes `link` and tells the
// host of the session's moved values every 16 ms; the hook marks the session as ticked. None when the frame
// has no run loop or the run loop refuses the timer; nothing is held then.
std::optional<RunLoopHook> register_run_loop_timer(vst3::IPlugFrame& frame, std::shared_ptr<HostLink> link,
                                                   std::shared_ptr<PluginSession> session);

// Stores `hook` (or none) and unregisters the previous timer from its own run loop. With the lock broken,
// the new timer is unregistered and released instead.
void replace_run_loop_hook(ViewHostState& state, std::optional<RunLoopHook> hook);

// Takes the hook out and unregisters its timer.
void unhook_host_run_loop(ViewHostState& state);

}  // namespace veltrane::plugin
