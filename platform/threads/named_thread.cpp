#include "platform/threads/named_thread.h"

#include <pthread.h>

#include <system_error>

namespace veltrane {
namespace {

thread_local std::string full_name;

constexpr std::size_t kSystemNameBytes = 15;

}  // namespace

Result<std::thread, ThreadStartError> spawn_named_thread(std::string name, std::function<void()> body) {
    try {
        return std::thread([name = std::move(name), body = std::move(body)]() mutable {
            full_name = std::move(name);
            pthread_setname_np(pthread_self(), full_name.substr(0, kSystemNameBytes).c_str());
            body();
        });
    } catch (const std::system_error& error) {
        return fail(ThreadStartError{std::string("Cannot start a thread: ") + error.what()});
    }
}

std::string_view current_thread_name() { return full_name; }

}  // namespace veltrane
