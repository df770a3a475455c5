#pragma once
// File-system tables for tests of writers: each fails one step of writing a file (the write, the flush to
// disk or the final rename or link) the way a full or broken disk would.

#include <cerrno>
#include <vector>

#include "platform/files/file_ops.h"

namespace veltrane::test_support {

inline std::vector<FileOps> failing_file_ops() {
    FileOps failing_write = system_file_ops();
    failing_write.write = [](int, const void*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    FileOps failing_sync = system_file_ops();
    failing_sync.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    FileOps failing_rename = system_file_ops();
    failing_rename.rename_no_replace = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    failing_rename.link_open_file = [](int, const char*) {  // the same last step for an unnamed file
        errno = EXDEV;
        return -1;
    };
    return {failing_write, failing_sync, failing_rename};
}

}  // namespace veltrane::test_support
