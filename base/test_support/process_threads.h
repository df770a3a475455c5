#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What the kernel lists of this process's threads, for tests that check a worker started or ended.
namespace veltrane::test_support {

std::size_t process_thread_count();

// Thread names as the system keeps them (at most 15 bytes).
std::vector<std::string> process_thread_names();

// Whether a thread of this name is listed now.
bool has_thread_named(std::string_view name);

// A joined thread can stay listed for a moment after pthread_join returns (the kernel drops its entry only after
// clearing the thread id join waits on), and a new thread names itself after it starts. These poll until the
// listing agrees or `limit` passes, and tell whether it agreed.
bool wait_for_thread_count(std::size_t expected, std::chrono::milliseconds limit = std::chrono::seconds(5));
bool wait_for_thread_named(std::string_view name, std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace veltrane::test_support
