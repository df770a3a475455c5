#pragma once
// A uniquely named file, created exclusively in a given folder, that disappears unless it is persisted
// under its final name.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/files/io_error.h"

namespace veltrane {

class TemporaryFile {
public:
    // Creates `<directory>/<prefix>XXXXXX<suffix>` (six random characters), open for writing, with the
    // permissions an ordinary new file gets (0666 less the umask).
    static Result<TemporaryFile, IoError> create_in(const std::string& directory, std::string_view prefix,
                                                    std::string_view suffix);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&& other) noexcept;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();  // removes the file unless it was persisted

    const std::string& path() const { return path_; }

    // Writes every byte (retrying short writes and interruptions).
    Result<void, IoError> write_all(const void* data, size_t size);
    Result<void, IoError> write_all_at(off_t offset, const void* data, size_t size);
    // Flushes the contents to the storage device.
    Result<void, IoError> sync();
    // Closes the file (it stays on disk until persisted or dropped).
    Result<void, IoError> close();
    // Moves the file to `target` in one rename: replacing an existing target, or failing with
    // AlreadyExists. On failure the temporary file is removed. The file must be closed.
    Result<void, IoError> persist(const std::string& target, bool replace);

private:
    TemporaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    void discard() noexcept;

    int fd_ = -1;
    std::string path_;
};

// The absolute path with every link resolved; the path must exist.
Result<std::string, IoError> canonical_path(const std::string& path);

// Makes a rename in `directory` durable. Best effort: the rename itself has already happened.
void sync_directory(const std::string& directory) noexcept;

}  // namespace veltrane
