#pragma once
// A command wait for the audio I/O worker that lets a test decide when a tick happens: the worker waits
// until a command arrives or the test calls tick(), and the test can wait until the worker has dealt with
// a tick or a command and is waiting again. No test waits for time to pass.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/devices/audio_io_worker.h"

namespace veltrane::session_testing {

class ScriptedWait {
public:
    IoCommandWait wait() {
        return [this](Receiver<IoCommand>& commands, std::chrono::milliseconds timeout,
                      std::optional<IoCommand>& command) {
            std::unique_lock lock(mutex_);
            ++entered_;
            timeouts_.push_back(timeout);
            changed_.notify_all();
            while (true) {
                if (std::optional<IoCommand> next = commands.try_receive()) {
                    command = std::move(next);
                    ++commands_taken_;
                    entered_when_done_ = entered_;
                    return Receive::Received;
                }
                if (commands.closed()) return Receive::Closed;
                if (ticks_asked_ > ticks_given_) {
                    ++ticks_given_;
                    entered_when_done_ = entered_;
                    return Receive::TimedOut;
                }
                changed_.wait_for(lock, std::chrono::milliseconds(1));
            }
        };
    }

    // One tick, handled completely before this returns.
    void tick() {
        std::unique_lock lock(mutex_);
        const uint64_t mine = ++ticks_asked_;
        changed_.wait(lock, [&] { return ticks_given_ >= mine && entered_ > entered_when_done_; });
    }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) tick();
    }

    // Waits until the worker has taken `count` commands in all and handled the last of them.
    void await_commands(uint64_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return commands_taken_ >= count && entered_ > entered_when_done_; });
    }

    std::chrono::milliseconds last_timeout() const {
        std::lock_guard lock(mutex_);
        return timeouts_.empty() ? std::chrono::milliseconds(-1) : timeouts_.back();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t entered_ = 0;
    uint64_t entered_when_done_ = 0;
    uint64_t ticks_asked_ = 0;
    uint64_t ticks_given_ = 0;
    uint64_t commands_taken_ = 0;
    std::vector<std::chrono::milliseconds> timeouts_;
};

}  // namespace veltrane::session_testing
