/*
 * Reaches the system calls through a global pointer to a table, which starts at the real calls and
 * which ScopedFileOps swaps and puts back. Nested replacements must end in reverse order, since
 * each restores the pointer it found.
 */
#include "platform/files/file_ops.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace veltrane {
namespace {

int rename_no_replace_syscall(const char* from, const char* to) {
#ifdef SYS_renameat2
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
    // EINVAL makes TemporaryFile::persist_named fall back to link and unlink.
    errno = EINVAL;
    return -1;
#endif
}

int open_unnamed_file(const char* directory, mode_t mode) {
    return ::open(directory, O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

// Linking by descriptor needs a capability most users lack; the descriptor's entry under /proc does not.
int link_open_file(int fd, const char* to) {
    if (::linkat(fd, "", AT_FDCWD, to, AT_EMPTY_PATH) == 0) return 0;
    // Other errors are final, such as EEXIST for a name already taken.
    if (errno != ENOENT && errno != EPERM) return -1;
    const std::string proc_entry = "/proc/self/fd/" + std::to_string(fd);
    // The /proc entry is a symbolic link, so it must be followed to reach the open file.
    return ::linkat(AT_FDCWD, proc_entry.c_str(), AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

// The entries are positional and must keep the member order of FileOps; swapping rename and link,
// which share a type, would still compile.
const FileOps kSystemOps = {
    ::write, ::pwrite, ::fsync, rename_no_replace_syscall, ::rename, ::link, open_unnamed_file, link_open_file,
};

const FileOps* g_ops = &kSystemOps;

}  // namespace

const FileOps& file_ops() { return *g_ops; }

const FileOps& system_file_ops() { return kSystemOps; }

ScopedFileOps::ScopedFileOps(const FileOps& ops) : previous_(g_ops) { g_ops = &ops; }

ScopedFileOps::~ScopedFileOps() { g_ops = previous_; }

}  // namespace veltrane
