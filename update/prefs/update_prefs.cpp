#include "update/prefs/update_prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "engine/infra/json/json_document.h"
#include "engine/infra/json/json_record.h"
#include "engine/infra/json/json_scalars.h"
#include "engine/infra/json/json_writer.h"
#include "platform/files/io_error.h"
#include "update/json/plain_u64.h"

namespace veltrane::update {
namespace {

bool read_prefs(JsonCursor& in, Prefs& prefs) {
    const std::array<JsonField, 3> fields{{
        {"automatic", [&](JsonCursor& c) { return read_json_bool(c, prefs.automatic); }},
        {"last_check", [&](JsonCursor& c) { return read_plain_u64(c, prefs.last_check); }},
        {"pending", [&](JsonCursor& c) { return read_json_optional(c, prefs.pending, read_json_string); }, true},
    }};
    return read_json_record(in, "Prefs", fields, UnknownKeys::Skip);
}

Result<std::string, IoError> read_small_file(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail(io_error_from_errno(errno, "open", path));
    std::string bytes;
    std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return fail(io_error_from_errno(error, "read", path));
        }
        if (got == 0) break;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
        if (bytes.size() > kMaxPrefsFileBytes) {
            ::close(fd);
            return fail(IoError{IoErrorKind::InvalidData, 0, std::string(kPrefsTooLargeLead) + path});
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace

std::string write_prefs_json(const Prefs& prefs) {
    std::string out;
    JsonWriter writer(out, JsonStyle::Compact);
    writer.begin_object();
    writer.key("automatic");
    writer.boolean(prefs.automatic);
    writer.key("last_check");
    writer.u64(prefs.last_check);
    writer.key("pending");
    if (prefs.pending)
        writer.string(*prefs.pending);
    else
        writer.null();
    writer.end_object();
    return out;
}

Result<Prefs, std::string> parse_prefs_json(std::string_view text) {
    Result<Prefs, JsonError> prefs = read_json_document<Prefs>(text, read_prefs);
    if (!prefs) return fail(prefs.error().text());
    return std::move(prefs).value();
}

Result<Prefs, std::string> read_update_prefs(const std::string& path) {
    Result<std::string, IoError> bytes = read_small_file(path);
    if (!bytes) {
        if (bytes.error().kind == IoErrorKind::NotFound) return Prefs{};
        return fail(bytes.error().message);
    }
    return parse_prefs_json(*bytes);
}

}  // namespace veltrane::update
