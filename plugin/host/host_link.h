#pragma once
// The host side of one plug-in instance: the host's IComponentHandler, the queue of host edits waiting for
// the UI thread, the closed flag and the registry of the instance's editor views. Shared by the component,
// every editor's sink and every run-loop timer.
//
// Three independent locks (registry, handler slot, queue): no operation holds two at once, and none calls
// into the host while holding one; the host's objects are called afterwards, through a reference of our own.
// An operation that finds its lock broken leaves the data behind it alone and drops its work.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "plugin/breakable_lock.h"
#include "plugin/com_ref.h"
#include "plugin/component/plugin_session.h"
#include "plugin/host/host_edit_message.h"
#include "plugin/vst3/edit_controller.h"

namespace veltrane::plugin {

struct ViewHostState;

// The most host edits that wait in the queue; a full queue loses its oldest message.
inline constexpr std::size_t kHostEditQueueCapacity = 4096;

struct HostLink {
    BreakableLock<std::vector<std::weak_ptr<ViewHostState>>> views;
    BreakableLock<ComRef<vst3::IComponentHandler>> handler;
    BreakableLock<std::deque<HostEditMessage>> queue;
    // 1 from terminate until the next initialize: nothing is sent or queued, flushes empty the queue and the
    // handler slot can only be cleared. Read without a lock.
    std::atomic<std::uint8_t> closed{0};
    // 1 while a values-changed restart for moved values is with the host, so that a host writing or reading
    // values from inside that restart starts no second one.
    std::atomic<std::uint8_t> restarting{0};
};

std::shared_ptr<HostLink> create_host_link();

// The core of IEditController::setComponentHandler: keeps one reference to `handler` (none when it is null
// or the link is closed) and gives back the previous one. kResultFalse when the handler slot's lock is broken.
vst3::tresult store_component_handler(HostLink& link, vst3::IComponentHandler* handler);

// Calls the handler at once (the editor on the host's UI thread).
void send_host_edit(HostLink& link, const HostEditMessage& message);

// Appends to the queue (the frame-surface editor's render thread), dropping the oldest when it is full.
void queue_host_edit(HostLink& link, const HostEditMessage& message);

// Delivers what waits in the queue, in order, on the host's UI thread. An empty queue leaves the handler
// slot untouched.
void flush_host_edits(HostLink& link);

// The notice of values that moved without the host being told (the session's host_values_moved), from an
// editor's tick or, with no editor ticking, from the host's own write: one values-changed restart, sent at
// once. Nothing while such a restart is already with the host further up the stack; what moved meanwhile
// waits for the next tick or write. On the host's UI thread only.
void send_moved_host_values(HostLink& link, PluginSession& session);

// One call of the handler for `message`; the handler's result is not looked at.
void dispatch_host_edit(vst3::IComponentHandler& handler, const HostEditMessage& message);

// Adds a view to the registry, forgetting views that no longer exist.
void register_view_link(HostLink& link, const std::shared_ptr<ViewHostState>& view);

// The core of terminate: sets the closed flag, closes every registered view's surface and releases its frame,
// empties the queue and releases the handler. A step whose lock is broken is skipped.
void close_host_link(HostLink& link);

// The core of initialize: opens the link again.
void reopen_host_link(HostLink& link);

}  // namespace veltrane::plugin
