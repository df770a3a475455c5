#pragma once
// Things a person or another program may leave under a file's name where a regular file is expected, and a
// way to see that a call on them returns instead of hanging.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

namespace veltrane::test {

enum class HostileFile {
    Fifo,           // a named pipe nobody writes to: a blocking open waits for ever
    Directory,      // an empty folder
    DeviceNode,     // a character device giving endless zeros (a link to /dev/zero where nodes cannot be made)
    GigabyteFile,   // a sparse regular file of 1 GiB
};

inline constexpr HostileFile kHostileFiles[] = {HostileFile::Fifo, HostileFile::Directory, HostileFile::DeviceNode,
                                                HostileFile::GigabyteFile};

std::string_view hostile_file_name(HostileFile kind);

// Puts `kind` at `path`, whose folder exists; false when it could not be made.
bool make_hostile_file(const std::filesystem::path& path, HostileFile kind);

// What is at `path` now, to compare before and after: its type, size, modification time and inode.
struct FileIdentity {
    std::filesystem::file_type type = std::filesystem::file_type::none;
    unsigned long long size = 0;
    long long modified_ns = 0;
    unsigned long long inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identify_file(const std::filesystem::path& path);

// Runs `call` on a thread of its own and waits up to `deadline` for it to return; false when it did not (the
// thread is then left behind, blocked, and the test fails).
bool returns_within(std::chrono::milliseconds deadline, std::function<void()> call);

}  // namespace veltrane::test
