#include "platform/files/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/read_regular_file.h"

namespace veltrane {
namespace {

// `operation` is LOCK_EX, with LOCK_NB for a try.
Result<int, LockFileError> open_and_lock(const std::string& path, int operation) {
    // Never through a link, and without blocking: a FIFO or device under the name is refused, not waited on.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail(LockFileError{LockFailure::CannotOpen, io_error_from_errno(errno, "open", path)});
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(LockFileError{LockFailure::CannotOpen, {IoErrorKind::InvalidInput, 0, std::string(kNotRegularFileLead) + path}});
    }
    int locked;
    do {
        locked = ::flock(fd, operation);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        return fail(LockFileError{LockFailure::Held, io_error_from_errno(error, "lock", path)});
    }
    return fd;
}

}  // namespace

ExclusiveLockFile::~ExclusiveLockFile() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor of the description releases the lock
}

Result<ExclusiveLockFile, LockFileError> try_lock_file(const std::string& path) {
    Result<int, LockFileError> fd = open_and_lock(path, LOCK_EX | LOCK_NB);
    if (!fd) return fail(fd.error());
    return ExclusiveLockFile(*fd);
}

Result<ExclusiveLockFile, LockFileError> lock_file(const std::string& path) {
    Result<int, LockFileError> fd = open_and_lock(path, LOCK_EX);
    if (!fd) return fail(fd.error());
    return ExclusiveLockFile(*fd);
}

}  // namespace veltrane
