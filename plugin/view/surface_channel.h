#pragma once
// The view's commands on their way to the render thread: room for 8, never waited on by either side.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "plugin/host/editor_surface.h"

namespace veltrane::plugin {

inline constexpr std::size_t kSurfaceCommandCapacity = 8;

class SurfaceChannel {
public:
    // False, with the command dropped, when 8 commands wait or the render thread has gone.
    bool try_send(const WindowCommand& command) {
        std::lock_guard lock(mutex_);
        if (receiver_gone_ || queue_.size() >= kSurfaceCommandCapacity) return false;
        queue_.push_back(command);
        return true;
    }

    // The oldest waiting command; none when the queue is empty. `sender_gone` tells whether more can come.
    std::optional<WindowCommand> try_receive(bool& sender_gone) {
        std::lock_guard lock(mutex_);
        sender_gone = sender_gone_;
        if (queue_.empty()) return std::nullopt;
        WindowCommand command = queue_.front();
        queue_.pop_front();
        return command;
    }

    void close_sender() {
        std::lock_guard lock(mutex_);
        sender_gone_ = true;
    }

    void close_receiver() {
        std::lock_guard lock(mutex_);
        receiver_gone_ = true;
        queue_.clear();
    }

private:
    std::mutex mutex_;
    std::deque<WindowCommand> queue_;
    bool sender_gone_ = false;
    bool receiver_gone_ = false;
};

}  // namespace veltrane::plugin
