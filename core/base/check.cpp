/*
 * Keeps one process-wide failure handler in an atomic, so it can be swapped while checks run; a
 * handler leaves by throwing, and if it returns, the process still aborts.
 */
#include "core/base/check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace veltrane {
namespace {
std::atomic<CheckFailureHandler> g_handler{nullptr};
}

CheckFailureHandler set_check_failure_handler(CheckFailureHandler handler) noexcept {
    return g_handler.exchange(handler);
}

void check_failed(const char* what, const char* file, int line) {
    if (CheckFailureHandler handler = g_handler.load()) handler(what, file, line);
    std::fprintf(stderr, "Veltrane: internal check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

}  // namespace veltrane
