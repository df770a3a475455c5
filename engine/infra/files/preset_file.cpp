/*
 * Writes a patch to a preset file and reads one back. Writing validates the patch, builds the JSON
 * in memory and commits it through an atomic output file. Reading takes a bounded prefix of a
 * regular file, parses it, and accepts it only if product, version and patch all check out.
 * Failures while writing the file become EngineError::Write, while an invalid patch and every read
 * failure become EngineError::Preset.
 */
#include "engine/infra/files/preset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/files/atomic_output_file.h"
#include "engine/infra/files/preset_documents.h"

namespace veltrane {
namespace {

constexpr uint16_t kPresetFileVersion = 1;

// Up to `limit` bytes of a regular file. O_NONBLOCK and the type check keep a FIFO or a device at the
// path from ever blocking the caller.
std::optional<std::string> read_regular_file_prefix(const std::string& path, size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> bytes;
    // The check is made on the open descriptor, so it concerns the very file that is read, even if
    // the path changes meanwhile.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::string buffer(limit, '\0');
        size_t filled = 0;
        bool failed = false;
        // A read may return less than asked, so it repeats until the limit or the end of the file.
        // An error discards what was read, whereas an empty file yields an empty string, not
        // nullopt.
        while (filled < limit) {
            const ssize_t got = ::read(fd, buffer.data() + filled, limit - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) failed = true;
            if (got <= 0) break;
            filled += static_cast<size_t>(got);
        }
        if (!failed) {
            buffer.resize(filled);
            bytes = std::move(buffer);
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace

Result<void, EngineError> write_preset_file(const std::string& path, const Patch& patch) {
    // Checked before the output is begun, so an invalid patch touches no file.
    if (!validate_patch(patch)) return fail(EngineError::Preset);

    Result<AtomicOutputFile, IoError> file = begin_atomic_write(path, /*replace=*/false);
    if (!file) return fail(EngineError::Write);

    std::string text;
    text.reserve(128);
    JsonWriter writer(text, JsonStyle::Compact);
    write_preset_document(writer, {std::string(kPresetProduct), kPresetFileVersion, patch});

    if (!file->temporary.write_all(text.data(), text.size())) return fail(EngineError::Write);
    if (!finish_atomic_write(std::move(file).value())) return fail(EngineError::Write);
    return {};
}

Result<Patch, EngineError> read_preset_file(const std::string& path) {
    // The one extra byte tells a file of exactly the maximum size, which is accepted, from a
    // longer one, which fills the whole buffer and is refused.
    const std::optional<std::string> bytes = read_regular_file_prefix(path, kMaxPresetFileBytes + 1);
    if (!bytes || bytes->size() > kMaxPresetFileBytes) return fail(EngineError::Preset);

    Result<preset_file::Document, JsonError> document = read_preset_document(*bytes);
    if (!document) return fail(EngineError::Preset);
    if (document->product != kPresetProduct || document->version != kPresetFileVersion)
        return fail(EngineError::Preset);
    if (!validate_patch(document->data)) return fail(EngineError::Preset);
    return document->data;
}

}  // namespace veltrane
