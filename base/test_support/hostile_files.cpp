/*
 * Creates file system objects that can block or flood a careless reader, and gives tests the means
 * to judge code that meets them. A test makes one with make_hostile_file, runs the code through
 * returns_within, and compares identify_file results from before and after to see whether the
 * object was left alone.
 */
#include "base/test_support/hostile_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace veltrane::test {

std::string_view hostile_file_name(HostileFile kind) {
    switch (kind) {
        case HostileFile::Fifo: return "FIFO";
        case HostileFile::Directory: return "directory";
        case HostileFile::DeviceNode: return "device node";
        case HostileFile::GigabyteFile: return "1 GiB sparse file";
    }
    return "?";
}

bool make_hostile_file(const std::filesystem::path& path, HostileFile kind) {
    switch (kind) {
        case HostileFile::Fifo: return ::mkfifo(path.c_str(), 0600) == 0;
        case HostileFile::Directory: return ::mkdir(path.c_str(), 0700) == 0;
        case HostileFile::DeviceNode:
            // /dev/zero's numbers; without the right to make nodes (not root), a link to the real one.
            return ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 5)) == 0 ||
                   ::symlink("/dev/zero", path.c_str()) == 0;
        case HostileFile::GigabyteFile: {
            // O_EXCL makes an existing path fail, as it does for mkfifo and mkdir, instead of
            // reusing the file.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) return false;
            // Extends the length to 1,073,741,824 bytes without writing data.
            const bool sized = ::ftruncate(fd, off_t{1} << 30) == 0;
            ::close(fd);
            return sized;
        }
    }
    return false;
}

FileIdentity identify_file(const std::filesystem::path& path) {
    struct stat info {};
    // lstat describes a symbolic link itself, not its target; a failed lookup, as for a missing
    // path, gives the default identity.
    if (::lstat(path.c_str(), &info) != 0) return {};
    std::error_code ignored;
    return {std::filesystem::symlink_status(path, ignored).type(), static_cast<unsigned long long>(info.st_size),
            static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
            static_cast<unsigned long long>(info.st_ino)};
}

bool returns_within(std::chrono::milliseconds deadline, std::function<void()> call) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool returned = false;
    };
    // Owned by both sides, so a call that returns after the deadline still finds a live mutex and
    // flag. Whatever the call captures by reference must last as long.
    auto shared = std::make_shared<Shared>();
    std::thread([shared, call = std::move(call)] {
        call();
        std::lock_guard lock(shared->mutex);
        shared->returned = true;
        shared->changed.notify_all();
    }).detach();
    std::unique_lock lock(shared->mutex);
    // The predicate covers a call that finished before the wait began, and spurious wakeups.
    return shared->changed.wait_for(lock, deadline, [&] { return shared->returned; });
}

}  // namespace veltrane::test
