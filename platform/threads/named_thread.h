#pragma once
// Worker threads with names. The full name stays readable from inside the thread; the system, which keeps
// at most 15 bytes, gets the beginning of it (what debuggers and `top -H` show).

#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "base/result.h"

namespace veltrane {

struct ThreadStartError {
    std::string message;
};

// Names the calling thread.
void name_current_thread(std::string name);

// The full name given to the calling thread; empty for threads never named.
std::string_view current_thread_name();

// Starts `body` (any callable, move-only ones too) on a new thread named `name`. Fails, without running
// anything, when the system refuses another thread.
template <typename Body>
Result<std::thread, ThreadStartError> spawn_named_thread(std::string name, Body body) {
    try {
        return std::thread([name = std::move(name), body = std::move(body)]() mutable {
            name_current_thread(std::move(name));
            body();
        });
    } catch (const std::system_error& error) {
        return fail(ThreadStartError{std::string("Cannot start a thread: ") + error.what()});
    }
}

}  // namespace veltrane
