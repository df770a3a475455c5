#pragma once
// What this process holds that a plug-in module could leave behind, read from /proc: child processes, open
// descriptors, mapped files and loaded copies of a library (its threads: process_threads.h).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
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

// How many copies of a shared library are loaded into the process: one mapping of its first page for each
// link namespace that loaded it.
inline std::size_t loaded_copies(const std::filesystem::path& library) {
    std::ifstream maps("/proc/self/maps");
    const std::string wanted = std::filesystem::canonical(library).string();
    std::size_t copies = 0;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, path;
        fields >> range >> permissions >> offset >> device >> inode >> path;
        if (path == wanted && std::stoull(offset, nullptr, 16) == 0) ++copies;
    }
    return copies;
}

}  // namespace veltrane::test
