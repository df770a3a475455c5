#pragma once
// Exclusive lock files that guard a folder shared by several processes and by several owners inside one
// process (the program and plug-in instances in hosts). The lock is an flock on an open file description,
// so a second open of the same file conflicts even in the same process, and closing some other descriptor
// of the file never drops it (unlike fcntl record locks). The lock file itself is never deleted.

#include <string>

#include "base/result.h"
#include "platform/files/io_error.h"

namespace veltrane {

enum class LockFailure {
    CannotOpen,  // the lock file could not be opened or created
    Held,        // someone else holds the lock (or it could not be taken at all)
};

struct LockFileError {
    LockFailure failure = LockFailure::CannotOpen;
    IoError error;
};

// Holds the lock until it is dropped.
class ExclusiveLockFile {
public:
    ExclusiveLockFile(ExclusiveLockFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    ExclusiveLockFile& operator=(ExclusiveLockFile&&) = delete;
    ExclusiveLockFile(const ExclusiveLockFile&) = delete;
    ~ExclusiveLockFile();

private:
    friend Result<ExclusiveLockFile, LockFileError> try_lock_file(const std::string& path);
    friend Result<ExclusiveLockFile, LockFileError> lock_file(const std::string& path);
    explicit ExclusiveLockFile(int fd) : fd_(fd) {}

    int fd_;
};

// Opens or creates `path` (mode 0600) and takes the exclusive lock without waiting.
Result<ExclusiveLockFile, LockFileError> try_lock_file(const std::string& path);

// Opens or creates `path` (mode 0600) and waits, without a time-out, until the exclusive lock is granted. A
// failure to lock is reported as Held with the system's error.
Result<ExclusiveLockFile, LockFileError> lock_file(const std::string& path);

}  // namespace veltrane
