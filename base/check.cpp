/*
 * Puts the failed condition, file and line into one message and throws it from a single function
 * the check macros call.
 */
#include "base/check.h"

#include <string>

namespace veltrane {

CheckFailure::CheckFailure(const char* what, const char* file, int line)
    : std::logic_error("Veltrane: internal check failed: " + std::string(what) + " (" + file + ":" +
                       std::to_string(line) + ")") {}

void check_failed(const char* what, const char* file, int line) { throw CheckFailure(what, file, line); }

}  // namespace veltrane
