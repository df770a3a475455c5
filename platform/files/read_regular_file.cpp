/*
 * Opens the file, checks its type and size, then reads to the end into a buffer that may grow to
 * one byte past the caller's bound. The checks use the open descriptor, so swapping the file under
 * the name afterwards cannot change what is read.
 */
#include "platform/files/read_regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace veltrane {
namespace {

IoError not_regular_error(const std::string& path) {
    return {IoErrorKind::InvalidInput, 0, std::string(kNotRegularFileLead) + path};
}

IoError too_large_error(const std::string& path) {
    return {IoErrorKind::InvalidData, 0, "File too large: " + path};
}

class OpenDescriptor {
public:
    explicit OpenDescriptor(int fd) : fd_(fd) {}
    ~OpenDescriptor() { ::close(fd_); }
    // A copy would close the same descriptor twice.
    OpenDescriptor(const OpenDescriptor&) = delete;
    OpenDescriptor& operator=(const OpenDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

Result<std::string, IoError> read_regular_file(const std::string& path, std::size_t max_bytes, LinkPolicy links) {
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == LinkPolicy::Refuse) flags |= O_NOFOLLOW;
    int raw;
    do {
        raw = ::open(path.c_str(), flags);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0) {
        // O_NOFOLLOW reports a link under the name as ELOOP.
        if (errno == ELOOP && links == LinkPolicy::Refuse) return fail(not_regular_error(path));
        return fail(io_error_from_errno(errno, "open", path));
    }
    // Created only after the open succeeded, because the destructor closes without testing for -1;
    // from here on every return closes the file.
    const OpenDescriptor fd(raw);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(io_error_from_errno(errno, "inspect", path));
    if (!S_ISREG(info.st_mode)) return fail(not_regular_error(path));
    if (static_cast<std::uint64_t>(info.st_size) > max_bytes) return fail(too_large_error(path));

    // One byte past the bound, in case the file grew since fstat.
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    // Reads until end of file instead of trusting st_size, which is 0 for many /proc files that do
    // have content.
    for (;;) {
        // A full buffer must be dealt with before reading, since a request for zero bytes returns
        // 0 and would pass for the end of the file. With a bound of 10 and 4 bytes seen by fstat,
        // the buffer grows from 5 to 10 to 11, and filling all 11 is the proof of too large.
        if (filled == bytes.size()) {
            if (bytes.size() > max_bytes) return fail(too_large_error(path));
            bytes.resize(std::min(max_bytes + 1, bytes.size() * 2));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(io_error_from_errno(errno, "read", path));
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > max_bytes) return fail(too_large_error(path));
    bytes.resize(filled);
    return bytes;
}

}  // namespace veltrane
