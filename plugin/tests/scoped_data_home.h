#pragma once
// A data folder of the test's own for as long as it lives: the studio keeps its preset library below
// XDG_DATA_HOME, which is pointed at a fresh temporary folder and put back afterwards.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace veltrane::plugin::testing {

class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        if (const char* saved = std::getenv("XDG_DATA_HOME")) saved_ = saved;
        std::filesystem::create_directories(folder_);
        ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;
    ~ScopedDataHome() {
        if (saved_) ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
    std::optional<std::string> saved_;
};

}  // namespace veltrane::plugin::testing
