#include "platform/files/temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>
#include <utility>
#include <vector>

#include "base/check.h"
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

constexpr int kNameAttempts = 100;

// `<directory>/<prefix>` + six characters from [A-Za-z0-9] + `<suffix>`.
std::string random_name(const std::string& directory, std::string_view prefix, std::string_view suffix) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = directory;
    if (name.empty() || name.back() != '/') name += '/';
    name.append(prefix);
    for (int i = 0; i < 6; ++i) name += kAlphabet[random() % kAlphabet.size()];
    return name.append(suffix);
}

// Takes the writer's lock, held until the file is closed.
bool lock_exclusively(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// A named file, created exclusively and locked. A sweep can lock and remove a file in the moment between
// its creation and our lock; the file we then hold has no name left, and another name is tried.
Result<int, IoError> create_named(std::string& path, const std::string& directory, std::string_view prefix,
                                  std::string_view suffix) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string pattern = directory;
        if (pattern.empty() || pattern.back() != '/') pattern += '/';
        pattern.append(prefix).append("XXXXXX").append(suffix);
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
        if (fd < 0) return fail(io_error_from_errno(errno, "create", pattern));
        struct stat info {};
        if (!lock_exclusively(fd) || ::fstat(fd, &info) != 0) {
            const int error = errno;
            ::unlink(name.data());
            ::close(fd);
            return fail(io_error_from_errno(error, "lock", name.data()));
        }
        if (info.st_nlink > 0) {
            path = name.data();
            return fd;
        }
        ::close(fd);
    }
    return fail(io_error_from_errno(EEXIST, "create", directory));
}

}  // namespace

TemporaryFile::TemporaryFile(int fd, std::string directory, std::string path, std::string_view prefix,
                             std::string_view suffix)
    : fd_(fd), directory_(std::move(directory)), path_(std::move(path)), prefix_(prefix), suffix_(suffix) {}

Result<TemporaryFile, IoError> TemporaryFile::create_in(const std::string& directory, std::string_view prefix,
                                                         std::string_view suffix, TemporaryName naming) {
    // The system applies the umask to an unnamed file's mode itself.
    const int unnamed =
        naming == TemporaryName::always_named ? -1 : file_ops().open_unnamed(directory.c_str(), 0666);
    if (unnamed >= 0) {
        if (!lock_exclusively(unnamed)) {
            const int error = errno;
            ::close(unnamed);
            return fail(io_error_from_errno(error, "lock", directory));
        }
        return TemporaryFile(unnamed, directory, {}, prefix, suffix);
    }
    // No unnamed files here (or no right to make one): a named file, whose error then speaks for both.
    std::string path;
    Result<int, IoError> fd = create_named(path, directory, prefix, suffix);
    if (!fd) return fail(fd.error());
    TemporaryFile file(*fd, directory, std::move(path), prefix, suffix);
    if (::fchmod(*fd, 0666 & ~current_umask()) != 0) return fail(io_error_from_errno(errno, "chmod", file.path_));
    return file;
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      directory_(std::move(other.directory_)),
      path_(std::exchange(other.path_, {})),
      prefix_(std::move(other.prefix_)),
      suffix_(std::move(other.suffix_)) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
    if (this != &other) {
        discard();
        fd_ = std::exchange(other.fd_, -1);
        directory_ = std::move(other.directory_);
        path_ = std::exchange(other.path_, {});
        prefix_ = std::move(other.prefix_);
        suffix_ = std::move(other.suffix_);
    }
    return *this;
}

TemporaryFile::~TemporaryFile() { discard(); }

// The name goes first, while the lock still keeps a sweep away from it.
void TemporaryFile::discard() noexcept {
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Result<void, IoError> TemporaryFile::write_all(const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = file_ops().write(fd_, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return failure(written < 0 ? errno : EIO, "write", label());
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
        if (written <= 0) return failure(written < 0 ? errno : EIO, "write", label());
        bytes += written;
        size -= static_cast<size_t>(written);
        offset += written;
    }
    return {};
}

Result<void, IoError> TemporaryFile::sync() {
    if (file_ops().fsync(fd_) != 0) return failure(errno, "flush", label());
    return {};
}

void TemporaryFile::start_writeback(off_t offset, size_t size) noexcept {
    ::sync_file_range(fd_, offset, static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
}

Result<void, IoError> TemporaryFile::persist(const std::string& target, bool replace) {
    VELTRANE_CHECK(fd_ >= 0);
    auto persisted = path_.empty() ? persist_unnamed(target, replace) : persist_named(target, replace);
    if (!persisted) {
        discard();
        return persisted;
    }
    path_.clear();
    ::close(std::exchange(fd_, -1));  // the contents are on disk already; this only lets go of the lock
    return {};
}

Result<void, IoError> TemporaryFile::persist_unnamed(const std::string& target, bool replace) {
    const FileOps& ops = file_ops();
    if (!replace) {
        // Linking never replaces: an existing target fails with EEXIST.
        if (ops.link_open_file(fd_, target.c_str()) != 0) return failure(errno, "rename to", target);
        return {};
    }
    // A link cannot replace, so the file takes a name of our own first and is then renamed over the target.
    for (int attempt = 0; attempt < kNameAttempts && path_.empty(); ++attempt) {
        const std::string name = random_name(directory_, prefix_, suffix_);
        if (ops.link_open_file(fd_, name.c_str()) == 0) {
            path_ = name;
        } else if (errno != EEXIST) {
            return failure(errno, "rename to", target);
        }
    }
    if (path_.empty()) return failure(EEXIST, "rename to", target);
    return persist_named(target, replace);
}

Result<void, IoError> TemporaryFile::persist_named(const std::string& target, bool replace) {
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
    if (result != 0) return failure(errno, "rename to", target);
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
