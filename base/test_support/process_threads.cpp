#include "base/test_support/process_threads.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/test_support/sanitizer_build.h"

namespace veltrane::test_support {
namespace {

constexpr const char* kTaskFolder = "/proc/self/task";

// The thread sanitizer starts a thread of its own when the program creates its first thread. Creating one before
// the first listing makes the sanitizer's thread part of every count, so that counts taken before and after the
// code under test compare as they do in the normal build.
void start_sanitizer_thread() {
    if constexpr (kThreadSanitizer) {
        static const bool started = [] {
            std::thread([] {}).join();
            return true;
        }();
        (void)started;
    }
}

template <typename Condition>
bool poll_until(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

std::size_t process_thread_count() {
    start_sanitizer_thread();
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(kTaskFolder),
                                                  std::filesystem::directory_iterator()));
}

std::vector<std::string> process_thread_names() {
    start_sanitizer_thread();
    std::vector<std::string> names;
    // A thread may end while we list; its entry then reads as an empty name.
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator(kTaskFolder, ignored)) {
        std::string name;
        std::ifstream comm(task.path() / "comm");
        std::getline(comm, name);
        names.push_back(std::move(name));
    }
    return names;
}

bool has_thread_named(std::string_view name) {
    const std::vector<std::string> names = process_thread_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool wait_for_thread_count(std::size_t expected, std::chrono::milliseconds limit) {
    return poll_until([expected] { return process_thread_count() == expected; }, limit);
}

bool wait_for_thread_named(std::string_view name, std::chrono::milliseconds limit) {
    return poll_until([name] { return has_thread_named(name); }, limit);
}

}  // namespace veltrane::test_support
