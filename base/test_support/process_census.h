#pragma once
// What this process holds that a plug-in module could leave behind, read from /proc: child processes, open
// descriptors and mapped files (its threads: process_threads.h).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace veltrane::test {

// The process's children, running or ended but not yet collected.
inline std::set<std::string> child_processes() {
    std::set<std::string> children;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream listed(task.path() / "children");
        for (std::string pid; listed >> pid;) children.insert(pid);
    }
    return children;
}

// The process's open descriptors, the one this count reads through included.
inline std::size_t open_descriptors() {
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// Whether a file of that path is mapped into the process.
inline bool is_mapped(const std::filesystem::path& file) {
    std::ifstream maps("/proc/self/maps");
    const std::string wanted = std::filesystem::canonical(file).string();
    for (std::string line; std::getline(maps, line);) {
        if (line.size() >= wanted.size() && line.compare(line.size() - wanted.size(), wanted.size(), wanted) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace veltrane::test
