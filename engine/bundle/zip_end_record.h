#pragma once
// The end-of-central-directory record of a zip file, read by us before the archive library sees the
// file, so that a forged entry count or a directory placed outside the file is refused before any
// table is built for it.

#include <cstdint>
#include <optional>

namespace veltrane {

struct ZipEndRecord {
    uint64_t entry_count = 0;
    uint64_t directory_offset = 0;
    uint64_t directory_size = 0;
    // Layouts no bundle needs. Zip64: a Zip64 end record precedes this one (its locator sits just before
    // it), or the directory's size or offset holds the value that points to such a record; the 16-bit entry
    // count alone is taken as it stands. Split: the archive spans more than one disk.
    bool zip64 = false;
    bool multi_disk = false;
};

// The record whose comment ends exactly at the end of the file, searched from the end; none when the
// file holds no such record or cannot be read.
std::optional<ZipEndRecord> read_zip_end_record(int fd, uint64_t file_size);

}  // namespace veltrane
