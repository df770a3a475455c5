/*
 * Finds a zip file's end record by reading the tail of the file once and searching it backwards
 * for a signature whose comment reaches exactly to the end of the file. The fields are decoded
 * byte by byte, so neither alignment nor the machine's byte order matters.
 */
#include "engine/bundle/zip_end_record.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace veltrane {
namespace {

constexpr uint64_t kEndRecordBytes = 22;
constexpr uint64_t kMaxCommentBytes = 65'535;
constexpr uint64_t kZip64LocatorBytes = 20;

uint32_t le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t le32(const uint8_t* p) { return le16(p) | (static_cast<uint32_t>(le16(p + 2)) << 16); }

// pread may return fewer bytes than asked, so this loops until `size` is reached; end of file
// counts as failure.
bool read_exactly(int fd, uint8_t* out, size_t size, uint64_t offset) {
    while (size > 0) {
        const ssize_t got = pread(fd, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        size -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

}  // namespace

std::optional<ZipEndRecord> read_zip_end_record(int fd, uint64_t file_size) {
    if (file_size < kEndRecordBytes) return std::nullopt;
    // The tail holds the record, its comment and, when present, the Zip64 locator just before it.
    const uint64_t tail_size = std::min(file_size, kEndRecordBytes + kMaxCommentBytes + kZip64LocatorBytes);
    const uint64_t tail_start = file_size - tail_size;
    std::vector<uint8_t> tail(tail_size);
    if (!read_exactly(fd, tail.data(), tail.size(), tail_start)) return std::nullopt;

    // Runs from the last position where a whole record fits down to 0. For a 22-byte file, `at` is
    // just 0.
    for (uint64_t at = tail_size - kEndRecordBytes + 1; at-- > 0;) {
        const uint8_t* record = tail.data() + at;
        if (le32(record) != 0x06054b50) continue;
        if (at + kEndRecordBytes + le16(record + 20) != tail_size) continue;  // comment must end the file

        ZipEndRecord end;
        end.entry_count = le16(record + 10);
        end.directory_size = le32(record + 12);
        end.directory_offset = le32(record + 16);
        // Entries on this disk must equal the total.
        end.multi_disk = le16(record + 4) != 0 || le16(record + 6) != 0 || le16(record + 8) != le16(record + 10);
        // The comparison with `at` keeps the locator read inside the buffer.
        end.zip64 = end.directory_size == 0xFFFFFFFF || end.directory_offset == 0xFFFFFFFF ||
                    (at >= kZip64LocatorBytes && le32(record - kZip64LocatorBytes) == 0x07064b50);
        return end;
    }
    return std::nullopt;
}

}  // namespace veltrane
