/*
 * Points XDG_DATA_HOME at a newly made directory while an object lives, then puts the variable
 * back and deletes the directory tree; the environment belongs to the whole process, so
 * overlapping instances must end in the reverse order of their creation.
 */
#pragma once
// A fresh folder that stands in for $XDG_DATA_HOME during a test, removed afterwards.

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace veltrane::toolkit {

class TemporaryDataHome {
public:
    TemporaryDataHome() {
        char pattern[] = "/tmp/veltrane-toolkit-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) root_ = pattern;
        // Copied before the variable is overwritten below; an empty optional means it was unset,
        // which differs from set but empty.
        if (const char* old = std::getenv("XDG_DATA_HOME")) previous_ = old;
        ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
    }
    ~TemporaryDataHome() {
        if (previous_) ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(root_);
    }
    TemporaryDataHome(const TemporaryDataHome&) = delete;
    TemporaryDataHome& operator=(const TemporaryDataHome&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::optional<std::string> previous_;
};

}  // namespace veltrane::toolkit
