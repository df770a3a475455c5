#pragma once
// A file being written that only takes a name when it is persisted. Where the file system allows it the file
// has no name at all until then (O_TMPFILE), so a writer that is killed leaves nothing behind; elsewhere
// it is named `<prefix>XXXXXX<suffix>` in its folder (six random characters) and removed when dropped.
// Either way the writer holds an exclusive flock on it for as long as it is open, which tells a sweep of
// stale files (stale_temporaries.h) that it is alive.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/files/io_error.h"

namespace veltrane {

// Whether a temporary file may go without a name until it is persisted, or must be named from the start
// (for callers whose texts and neighbours expect to see it under its own name).
enum class TemporaryName { unnamed_where_possible, always_named };

class TemporaryFile {
public:
    // Creates the file in `directory`, open for writing, with the permissions an ordinary new file gets
    // (0666 less the umask).
    static Result<TemporaryFile, IoError> create_in(const std::string& directory, std::string_view prefix,
                                                    std::string_view suffix,
                                                    TemporaryName naming = TemporaryName::unnamed_where_possible);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&& other) noexcept;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();  // closes the file and removes its name unless it was persisted

    // The file's name; empty while the file is unnamed.
    const std::string& path() const { return path_; }

    // Writes every byte (retrying short writes and interruptions).
    Result<void, IoError> write_all(const void* data, size_t size);
    Result<void, IoError> write_all_at(off_t offset, const void* data, size_t size);
    // Flushes the contents to the storage device.
    Result<void, IoError> sync();
    // Asks the system to start writing the range to the device now, so that a writer's later sync() waits
    // only for what is still on its way. A hint: a refusal is ignored.
    void start_writeback(off_t offset, size_t size) noexcept;
    // Gives the file the name `target` in one step, replacing an existing target or failing with
    // AlreadyExists, then closes it. On failure the temporary file is removed.
    Result<void, IoError> persist(const std::string& target, bool replace);

private:
    TemporaryFile(int fd, std::string directory, std::string path, std::string_view prefix, std::string_view suffix);
    Result<void, IoError> persist_unnamed(const std::string& target, bool replace);
    Result<void, IoError> persist_named(const std::string& target, bool replace);
    // The path in error texts: the name, or the folder of an unnamed file.
    const std::string& label() const { return path_.empty() ? directory_ : path_; }
    void discard() noexcept;

    int fd_ = -1;
    std::string directory_;
    std::string path_;
    std::string prefix_;
    std::string suffix_;
};

// The absolute path with every link resolved; the path must exist.
Result<std::string, IoError> canonical_path(const std::string& path);

// Makes a rename in `directory` durable. Best effort: the rename itself has already happened.
void sync_directory(const std::string& directory) noexcept;

}  // namespace veltrane
