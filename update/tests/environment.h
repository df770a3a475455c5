#pragma once
// Reading and setting environment variables in tests of the per-user folders; nullopt means unset.

#include <stdlib.h>

#include <optional>
#include <string>

namespace veltrane::update::testing_environment {

inline std::optional<std::string> get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

inline void set(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

}  // namespace veltrane::update::testing_environment
