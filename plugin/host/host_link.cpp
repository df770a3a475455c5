#include "plugin/host/host_link.h"

#include <utility>

#include "plugin/host/view_host_state.h"
#include "plugin/host_call.h"

namespace veltrane::plugin {
namespace {

using namespace vst3;

bool is_closed(const HostLink& link) noexcept { return link.closed.load() != 0; }

// Another reference to the stored handler, taken under the slot's lock; empty when there is none or the lock
// is broken.
ComRef<IComponentHandler> share_handler(HostLink& link) {
    auto slot = link.handler.lock();
    if (!slot) return {};
    return slot->share();
}

// Sets the link's restarting flag for one scope and clears it however the scope ends, a failure the host
// lets out included.
class RestartWithHost {
public:
    explicit RestartWithHost(HostLink& link) noexcept : link_(link) { link_.restarting.store(1); }
    RestartWithHost(const RestartWithHost&) = delete;
    RestartWithHost& operator=(const RestartWithHost&) = delete;
    ~RestartWithHost() { link_.restarting.store(0); }

private:
    HostLink& link_;
};

}  // namespace

std::shared_ptr<HostLink> create_host_link() { return std::make_shared<HostLink>(); }

tresult store_component_handler(HostLink& link, IComponentHandler* handler) {
    ComRef<IComponentHandler> incoming;
    if (!is_closed(link)) incoming = ComRef<IComponentHandler>::share(handler);
    ComRef<IComponentHandler> previous;
    {
        auto slot = link.handler.lock();
        if (!slot) return kResultFalse;  // the new reference goes back with `incoming`
        previous = std::exchange(*slot, std::move(incoming));
    }
    return kResultOk;  // the previous handler is released here, after the lock
}

void send_host_edit(HostLink& link, const HostEditMessage& message) {
    if (is_closed(link)) return;
    if (ComRef<IComponentHandler> handler = share_handler(link)) dispatch_host_edit(*handler, message);
}

void queue_host_edit(HostLink& link, const HostEditMessage& message) {
    if (is_closed(link)) return;
    auto queue = link.queue.lock();
    if (!queue) return;
    if (queue->size() >= kHostEditQueueCapacity) queue->pop_front();
    queue->push_back(message);
}

void flush_host_edits(HostLink& link) {
    std::deque<HostEditMessage> taken;
    {
        auto queue = link.queue.lock();
        if (!queue) return;
        if (is_closed(link)) {
            queue->clear();
            return;
        }
        if (queue->empty()) return;
        taken.swap(*queue);
    }
    const ComRef<IComponentHandler> handler = share_handler(link);
    if (!handler) return;
    for (const HostEditMessage& message : taken) {
        if (is_closed(link)) return;  // the host terminated the component from inside an earlier call
        dispatch_host_edit(*handler, message);
    }
}

void send_moved_host_values(HostLink& link, PluginSession& session) {
    if (link.restarting.load() != 0 || session.host_values_moved.exchange(0) == 0) return;
    const RestartWithHost restarting(link);
    send_host_edit(link, {HostEditKind::values_changed, 0, 0.0});
}

void dispatch_host_edit(IComponentHandler& handler, const HostEditMessage& message) {
    call_host([&] {
        switch (message.kind) {
            case HostEditKind::begin: return handler.beginEdit(message.parameter_id);
            case HostEditKind::perform: return handler.performEdit(message.parameter_id, message.value);
            case HostEditKind::end: return handler.endEdit(message.parameter_id);
            case HostEditKind::values_changed: return handler.restartComponent(kParamValuesChanged);
        }
        return kResultFalse;
    });
}

void register_view_link(HostLink& link, const std::shared_ptr<ViewHostState>& view) {
    auto views = link.views.lock();
    if (!views) return;
    std::erase_if(*views, [](const std::weak_ptr<ViewHostState>& entry) { return entry.expired(); });
    views->push_back(view);
}

void close_host_link(HostLink& link) {
    link.closed.store(1);

    std::vector<std::weak_ptr<ViewHostState>> registered;
    if (auto views = link.views.lock()) registered.swap(*views);
    for (const std::weak_ptr<ViewHostState>& entry : registered) {
        if (const std::shared_ptr<ViewHostState> view = entry.lock()) {
            close_view_surface(*view);
            release_plug_frame(*view);
        }
    }

    if (auto queue = link.queue.lock()) queue->clear();

    ComRef<IComponentHandler> handler;
    if (auto slot = link.handler.lock()) handler = std::move(*slot);
}

void reopen_host_link(HostLink& link) { link.closed.store(0); }

}  // namespace veltrane::plugin
