#pragma once
// Always-on invariant checks. A failed check is a programming error: it throws CheckFailure in every build
// type (unlike assert, which vanishes under NDEBUG) and never aborts. The plug-in's per-call guard catches it
// at the interface boundary; elsewhere an uncaught failure ends the program with its text.

#include <stdexcept>

namespace veltrane {

// The one exception a failed check throws. what() reads
// "Veltrane: internal check failed: <condition or message> (<file>:<line>)".
class CheckFailure : public std::logic_error {
public:
    CheckFailure(const char* what, const char* file, int line);
};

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
