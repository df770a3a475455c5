#pragma once
// Worker threads with names. The full name stays readable from inside the thread; the system, which keeps
// at most 15 bytes, gets the beginning of it (what debuggers and `top -H` show).

#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "core/base/result.h"

namespace veltrane {

struct ThreadStartError {
    std::string message;
};

// Starts `body` on a new thread named `name`. Fails, without running anything, when the system refuses
// another thread.
Result<std::thread, ThreadStartError> spawn_named_thread(std::string name, std::function<void()> body);

// The full name given to the calling thread by spawn_named_thread; empty for other threads.
std::string_view current_thread_name();

}  // namespace veltrane
