#pragma once
// The device worker played by a test: an IoWorker handle on queues without a thread. What the application
// sends is read from the command queue; what the worker would say is put into the event queue.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/shell/io_worker.h"

namespace veltrane::test {

class IoWorkerDouble {
public:
    // Installs a handle on the double's queues in `worker`.
    explicit IoWorkerDouble(IoWorker& worker) {
        auto [command_sender, command_receiver] = make_channel<IoCommand>(kIoCommandCapacity);
        auto [event_sender, event_receiver] = make_channel<IoEvent>(kIoEventCapacity);
        commands_.emplace(std::move(command_receiver));
        events_.emplace(std::move(event_sender));
        worker = IoWorker(std::move(command_sender), std::move(event_receiver), generation_, std::thread());
    }

    // Every command sent since the last call.
    std::vector<IoCommand> sent() {
        std::vector<IoCommand> commands;
        while (auto command = commands_->try_receive()) commands.push_back(std::move(*command));
        return commands;
    }

    void say(uint64_t generation, decltype(IoEvent::content) content) {
        ASSERT_EQ(events_->try_send(IoEvent{generation, std::move(content)}), TrySend::Sent);
    }

private:
    GenerationCell generation_ = std::make_shared<std::atomic<uint64_t>>(1);
    std::optional<Receiver<IoCommand>> commands_;
    std::optional<Sender<IoEvent>> events_;
};

}  // namespace veltrane::test
