#pragma once
// Sets an environment variable for a test's length; the earlier value (or its absence) comes back afterwards.

#include <cstdlib>
#include <optional>
#include <string>

namespace veltrane::test {

class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* saved = std::getenv(name)) saved_ = saved;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

}  // namespace veltrane::test
