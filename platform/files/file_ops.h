#pragma once
// The system calls under our file writers, behind one table so tests can inject failures that root
// (which ignores permission bits) would never see otherwise.

#include <sys/types.h>

namespace veltrane {

struct FileOps {
    ssize_t (*write)(int fd, const void* data, size_t size);
    ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset);
    int (*fsync)(int fd);
    // renameat2 with RENAME_NOREPLACE between two paths; -1 with errno on failure.
    int (*rename_no_replace)(const char* from, const char* to);
    int (*rename)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
    // An unnamed file in `directory` (O_TMPFILE), open for reading and writing; -1 with errno where the file
    // system has no unnamed files (EOPNOTSUPP, or EISDIR and EINVAL on older kernels).
    int (*open_unnamed)(const char* directory, mode_t mode);
    // Gives the open file `fd` the name `to`, failing with EEXIST when something is there.
    int (*link_open_file)(int fd, const char* to);
};

// The table in force; the real system calls unless a test has replaced it.
const FileOps& file_ops();

// Replaces the table for the life of the object (tests only; not thread-safe against running writers).
class ScopedFileOps {
public:
    explicit ScopedFileOps(const FileOps& ops);
    ~ScopedFileOps();
    ScopedFileOps(const ScopedFileOps&) = delete;
    ScopedFileOps& operator=(const ScopedFileOps&) = delete;

private:
    const FileOps* previous_;
};

// The real system calls, for tests that replace only some entries.
const FileOps& system_file_ops();

}  // namespace veltrane
