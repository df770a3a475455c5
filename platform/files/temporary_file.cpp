#include "platform/files/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "base/numbers.h"
#include "platform/files/file_ops.h"

namespace veltrane {
namespace {

// The process umask, read without changing it (umask() would race with other threads creating files).
mode_t current_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) != 0) continue;
        size_t start = line.find_first_not_of(" \t", 6);
        if (start == std::string::npos) break;
        mode_t mask = 0;
        for (size_t i = start; i < line.size() && line[i] >= '0' && line[i] <= '7'; ++i)
            mask = static_cast<mode_t>(mask * 8 + (line[i] - '0'));
        return mask & 0777;
    }
    return 022;
}

Result<void, IoError> failure(int error, const char* operation, const std::string& path) {
    return fail(io_error_from_errno(error, operation, path));
}

}  // namespace

Result<TemporaryFile, IoError> TemporaryFile::create_in(const std::string& directory, std::string_view prefix,
                                                         std::string_view suffix) {
    std::string pattern = directory;
    if (pattern.empty() || pattern.back() != '/') pattern += '/';
    pattern.append(prefix).append("XXXXXX").append(suffix);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) return fail(io_error_from_errno(errno, "create", pattern));
    TemporaryFile file(fd, std::string(name.data()));
    if (::fchmod(fd, 0666 & ~current_umask()) != 0) return fail(io_error_from_errno(errno, "chmod", file.path_));
    return file;
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {
    other.path_.clear();
}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
    if (this != &other) {
        discard();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

TemporaryFile::~TemporaryFile() { discard(); }

void TemporaryFile::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
}

Result<void, IoError> TemporaryFile::write_all(const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = file_ops().write(fd_, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return failure(written < 0 ? errno : EIO, "write", path_);
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return {};
}

Result<void, IoError> TemporaryFile::write_all_at(off_t offset, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = file_ops().pwrite(fd_, bytes, size, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return failure(written < 0 ? errno : EIO, "write", path_);
        bytes += written;
        size -= static_cast<size_t>(written);
        offset += written;
    }
    return {};
}

Result<void, IoError> TemporaryFile::sync() {
    if (file_ops().fsync(fd_) != 0) return failure(errno, "flush", path_);
    return {};
}

Result<void, IoError> TemporaryFile::close() {
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return failure(errno, "close", path_);
    return {};
}

Result<void, IoError> TemporaryFile::persist(const std::string& target, bool replace) {
    VELTRANE_CHECK(fd_ < 0);
    const FileOps& ops = file_ops();
    int result = 0;
    if (replace) {
        result = ops.rename(path_.c_str(), target.c_str());
    } else {
        result = ops.rename_no_replace(path_.c_str(), target.c_str());
        // File systems without the no-replace flag: link fails on an existing target just the same.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            result = ops.link(path_.c_str(), target.c_str());
            if (result == 0) ::unlink(path_.c_str());
        }
    }
    if (result != 0) {
        const int error = errno;
        discard();
        return failure(error, "rename to", target);
    }
    path_.clear();
    return {};
}

Result<std::string, IoError> canonical_path(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return fail(io_error_from_errno(errno, "resolve", path));
    std::string out(resolved);
    std::free(resolved);
    return out;
}

void sync_directory(const std::string& directory) noexcept {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)file_ops().fsync(fd);
    ::close(fd);
}

}  // namespace veltrane
