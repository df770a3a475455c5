#pragma once
// Always-on invariant checks. A failed check is a programming error: it reports where and aborts, in
// every build type (unlike assert, which vanishes under NDEBUG). The plug-in overrides the handler so the
// failure becomes an exception that its per-call guard catches.

namespace veltrane {

using CheckFailureHandler = void (*)(const char* what, const char* file, int line);

// Installs a handler for failed checks; nullptr restores the default (print and abort). Returns the
// previous handler. The handler must not return normally.
CheckFailureHandler set_check_failure_handler(CheckFailureHandler handler) noexcept;

// `what` is the failed condition's text or the check's message.
[[noreturn]] void check_failed(const char* what, const char* file, int line);

}  // namespace veltrane

// A check whose failure reports a fixed message in place of the condition's text.
#define VELTRANE_CHECK_MSG(condition, message)                                 \
    do {                                                                       \
        if (!(condition)) ::veltrane::check_failed(message, __FILE__, __LINE__); \
    } while (false)

#define VELTRANE_CHECK(condition)                                          \
    do {                                                                   \
        if (!(condition)) ::veltrane::check_failed(#condition, __FILE__, __LINE__); \
    } while (false)
