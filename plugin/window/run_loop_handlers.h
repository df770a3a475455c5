#pragma once
// The two objects a child window registers with the host's run loop: a timer handler that ticks the editor,
// and an event handler on the display connection's descriptor that reads the window's events as they arrive.
// Each runs its callback under the per-call guard, so nothing unwinds into the host's run loop.

#include <functional>

#include "plugin/com_ref.h"
#include "plugin/vst3/plug_frame.h"

namespace veltrane::plugin {

using RunLoopCallback = std::function<void()>;

ComRef<vst3::ITimerHandler> create_child_timer_handler(RunLoopCallback on_timer);
ComRef<vst3::IEventHandler> create_connection_event_handler(RunLoopCallback on_readable);

}  // namespace veltrane::plugin
