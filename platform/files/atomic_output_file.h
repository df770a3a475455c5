#pragma once
// The one road by which a file that must never be seen half-written reaches the disk: a temporary file
// beside the target, filled by the caller, flushed, then moved onto the target in one rename. The
// temporary file has no name where the file system allows it; elsewhere it is ".output-XXXXXX.part", and
// such files left by killed writers are swept from the folder when the next write there begins.

#include <string>

#include "base/result.h"
#include "platform/files/io_error.h"
#include "platform/files/temporary_file.h"

namespace veltrane {

struct AtomicOutputFile {
    std::string target;       // canonical directory of the requested path joined with its file name
    TemporaryFile temporary;  // unnamed or ".output-XXXXXX.part" in that directory, open for writing
    bool replace = false;     // whether an existing target may be replaced
};

// Checks the target, resolves its directory and creates the temporary file there. Dropping the result
// without finishing removes the temporary file.
Result<AtomicOutputFile, IoError> begin_atomic_write(const std::string& path, bool replace);

// Flushes the temporary file to disk, checks the target again and renames the file onto it. On failure
// the temporary file is removed and the target is untouched.
Result<void, IoError> finish_atomic_write(AtomicOutputFile file);

}  // namespace veltrane
