/*
 * Keeps each thread's full name in thread-local storage and gives the system a cut copy, because
 * pthread_setname_np refuses a longer name.
 */
#include "platform/threads/named_thread.h"

#include <pthread.h>

namespace veltrane {
namespace {

thread_local std::string full_name;

constexpr std::size_t kSystemNameBytes = 15;

}  // namespace

void name_current_thread(std::string name) {
    full_name = std::move(name);
    pthread_setname_np(pthread_self(), full_name.substr(0, kSystemNameBytes).c_str());
}

std::string_view current_thread_name() { return full_name; }

}  // namespace veltrane
