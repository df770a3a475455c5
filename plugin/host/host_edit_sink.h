#pragma once
// An editor's channel to the host, one per editor view: an editor on the host's UI thread calls the handler
// at once (direct); a frame-surface editor, on its own render thread, queues its edits for the UI thread.
// The sink also hands the editor its instance's session.

#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin/component/plugin_session.h"
#include "plugin/host/host_link.h"

namespace veltrane::plugin {

class HostEditSink {
public:
    // Not direct until an attach says otherwise.
    HostEditSink(std::shared_ptr<PluginSession> session, std::shared_ptr<HostLink> link) noexcept
        : session_(std::move(session)), link_(std::move(link)) {}

    void send(const HostEditMessage& message);

    void set_direct(bool direct) noexcept { direct_.store(direct ? 1 : 0); }
    bool direct() const noexcept { return direct_.load() != 0; }

    const std::shared_ptr<PluginSession>& session() const noexcept { return session_; }
    const std::shared_ptr<HostLink>& link() const noexcept { return link_; }

private:
    std::shared_ptr<PluginSession> session_;
    std::shared_ptr<HostLink> link_;
    std::atomic<std::uint8_t> direct_{0};
};

}  // namespace veltrane::plugin
