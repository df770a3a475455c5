#include "platform/files/file_ops.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace veltrane {
namespace {

int rename_no_replace_syscall(const char* from, const char* to) {
#ifdef SYS_renameat2
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
    errno = EINVAL;
    return -1;
#endif
}

const FileOps kSystemOps = {
    ::write, ::pwrite, ::fsync, rename_no_replace_syscall, ::rename, ::link,
};

const FileOps* g_ops = &kSystemOps;

}  // namespace

const FileOps& file_ops() { return *g_ops; }

const FileOps& system_file_ops() { return kSystemOps; }

ScopedFileOps::ScopedFileOps(const FileOps& ops) : previous_(g_ops) { g_ops = &ops; }

ScopedFileOps::~ScopedFileOps() { g_ops = previous_; }

}  // namespace veltrane
