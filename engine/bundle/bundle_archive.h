#pragma once
// A bundle file opened as a zip archive for one call, its directory checked against the kind's limits
// before any entry is read, and the reading of the two JSON entries within their limits.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/result.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_spec.h"

struct zip;
struct zip_file;

namespace veltrane {

struct BundleEntry {
    uint64_t index = 0;  // position in the archive's directory
    uint64_t size = 0;
    uint64_t compressed_size = 0;
    bool stored = true;  // else deflated
};

// Every entry of the archive, keyed by its name exactly as stored.
using EntryTable = std::map<std::string, BundleEntry>;

class BundleArchive {
public:
    zip* archive() const { return archive_.get(); }
    uint64_t file_size() const { return file_size_; }
    const std::filesystem::path& path() const { return path_; }

    BundleArchive() = default;
    BundleArchive(BundleArchive&& other) noexcept;
    BundleArchive& operator=(BundleArchive&&) = delete;
    ~BundleArchive();

private:
    friend Result<BundleArchive, BundleError> open_bundle_archive(const std::filesystem::path&, const BundleSpec&);
    friend Result<void, BundleError> require_consistent_headers(BundleArchive&);
    struct Close {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, Close> archive_;
    int fd_ = -1;  // the file the archive was opened on, for reading it again
    uint64_t file_size_ = 0;
    std::filesystem::path path_;
};

// Opens the file and reads its directory. An entry count above the kind's `max_entries`, a directory
// outside the file, Zip64 and split archives are refused from the end record before the archive
// library builds anything.
Result<BundleArchive, BundleError> open_bundle_archive(const std::filesystem::path& path, const BundleSpec& spec);

// Reads the directory again from the same open file, now requiring every local header to agree with
// its directory record. Runs after `scan_bundle_directory`, so that size and count claims meet the
// kind's own refusals first.
Result<void, BundleError> require_consistent_headers(BundleArchive& archive);

// Checks every directory record (names, kinds, sizes, totals, methods) and gives the entry table.
Result<EntryTable, BundleError> scan_bundle_directory(const BundleArchive& archive, const BundleSpec& spec);

// The whole entry `name`, at most its recorded size; its CRC-32 is verified on the way.
Result<std::string, BundleError> read_limited_entry(const BundleArchive& archive, const EntryTable& entries,
                                                    const std::string& name, uint64_t limit);

struct ZipFileClose {
    void operator()(zip_file* file) const;
};
using ZipFile = std::unique_ptr<zip_file, ZipFileClose>;

// The entry opened for reading (deflated entries are inflated, CRC-32 checked at the end); null when the
// archive cannot open it.
ZipFile open_entry(const BundleArchive& archive, const BundleEntry& entry);

// libzip's own text for one of its error codes.
std::string zip_error_text(int code);

}  // namespace veltrane
