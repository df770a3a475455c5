/*
 * Opens a bundle as a zip archive and admits its entries step by step, from cheap checks to costly
 * ones. open_bundle_archive judges the end record before libzip sees the file,
 * scan_bundle_directory turns the directory into an EntryTable, and require_consistent_headers
 * then reopens the same descriptor with libzip's stricter check and swaps that archive in.
 * read_limited_entry and open_entry use the table's indices, so they need a scan of the same
 * bundle first. The BundleArchive keeps its own descriptor beside the archive, which reads through
 * a duplicate.
 */
#include "engine/bundle/bundle_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "engine/bundle/bundle_checks.h"
#include "engine/bundle/bundle_names.h"
#include "engine/bundle/zip_end_record.h"
#include "engine/bundle/zip_read_source.h"

namespace veltrane {
namespace {

constexpr const char* kOpening = "opening the project bundle";
constexpr size_t kReadChunk = 65'536;

// Unix file-type bits other than the regular file's: folders, links, devices, pipes and sockets.
constexpr uint32_t kNonRegularTypeBits = 070000;
constexpr uint32_t kDosDirectoryBit = 0x10;

BundleError zip_failure(const char* context, int code) { return bundle_error::Zip{context, zip_error_text(code)}; }

// Closes the descriptor on early returns until release() hands it on; afterwards it holds -1 and
// closes nothing.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Whether the directory marks the entry as anything but a regular file.
bool marked_not_regular(zip_t* archive, uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    // For Unix entries the upper 16 bits hold the file mode. A regular file, 0100644, has none of
    // the masked bits, while a link, 0120777, leaves 020000.
    if (system == ZIP_OPSYS_UNIX && ((attributes >> 16) & kNonRegularTypeBits) != 0) return true;
    // The DOS folder bit is tested whatever system the entry names.
    return (attributes & kDosDirectoryBit) != 0;
}

// An archive reader over its own duplicate of `fd`, so the caller's descriptor stays open.
Result<zip*, BundleError> open_zip_on(int fd, int flags) {
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return fail(zip_failure(kOpening, ZIP_ER_OPEN));
    zip_error_t error;
    zip_error_init(&error);
    // Once the archive opens, it owns the source and with it the duplicate descriptor. If the open
    // fails, the source still belongs to this function, which frees it.
    zip_source_t* source = descriptor_read_source(copy, &error);
    zip_t* archive = source ? zip_open_from_source(source, flags, &error) : nullptr;
    if (!archive) {
        if (source) zip_source_free(source);  // closes the copy too
        // The text is copied out before zip_error_fini releases the error's storage.
        BundleError failure = bundle_error::Zip{kOpening, zip_error_strerror(&error)};
        zip_error_fini(&error);
        return fail(std::move(failure));
    }
    zip_error_fini(&error);
    return archive;
}

}  // namespace

// Compares the two directories index by index on name, sizes and method. An EntryTable built
// earlier from the first archive therefore still points at the right entries after the swap.
Result<void, BundleError> require_consistent_headers(BundleArchive& bundle) {
    Result<zip*, BundleError> checked = open_zip_on(bundle.fd_, ZIP_RDONLY | ZIP_CHECKCONS);
    if (!checked) return fail(checked.error());
    std::unique_ptr<zip, BundleArchive::Close> consistent(*checked);
    // The same bytes must give the same directory, or the scan checked something else.
    const zip_int64_t count = zip_get_num_entries(bundle.archive(), 0);
    if (zip_get_num_entries(consistent.get(), 0) != count) return fail(zip_failure(kOpening, ZIP_ER_INCONS));
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t scanned, reread;
        if (zip_stat_index(bundle.archive(), index, ZIP_FL_ENC_RAW, &scanned) != 0 ||
            zip_stat_index(consistent.get(), index, ZIP_FL_ENC_RAW, &reread) != 0 ||
            std::strcmp(scanned.name, reread.name) != 0 || scanned.size != reread.size ||
            scanned.comp_size != reread.comp_size || scanned.comp_method != reread.comp_method) {
            return fail(zip_failure(kOpening, ZIP_ER_INCONS));
        }
    }
    // The first archive is discarded here, and later reads go through the one that passed the
    // stricter check.
    bundle.archive_ = std::move(consistent);
    return {};
}

std::string zip_error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

void ZipFileClose::operator()(zip_file* file) const { zip_fclose(file); }

ZipFile open_entry(const BundleArchive& archive, const BundleEntry& entry) {
    return ZipFile(zip_fopen_index(archive.archive(), entry.index, 0));
}

// zip_discard drops the archive without trying to write anything back, unlike zip_close.
void BundleArchive::Close::operator()(zip* archive) const { zip_discard(archive); }

// The source is left with -1, so its destructor does not close the descriptor that now belongs to
// this object.
BundleArchive::BundleArchive(BundleArchive&& other) noexcept
    : archive_(std::move(other.archive_)),
      fd_(std::exchange(other.fd_, -1)),
      file_size_(other.file_size_),
      path_(std::move(other.path_)) {}

BundleArchive::~BundleArchive() {
    archive_.reset();
    if (fd_ >= 0) close(fd_);
}

Result<BundleArchive, BundleError> open_bundle_archive(const std::filesystem::path& path, const BundleSpec& spec) {
    // Non-blocking, so a pipe given as the bundle cannot stall the open; it is refused just below.
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return fail(io_error_at(path, kOpening, system_io_error(errno)));
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) {
        return fail(io_error_at(path, "inspecting the project bundle", system_io_error(errno)));
    }
    if (!S_ISREG(info.st_mode)) {
        // A folder gets its own error code, so the message can tell it from pipes and devices.
        return fail(io_error_at(path, kOpening, system_io_error(S_ISDIR(info.st_mode) ? EISDIR : EINVAL)));
    }
    const auto file_size = static_cast<uint64_t>(info.st_size);

    const std::optional<ZipEndRecord> end = read_zip_end_record(fd.get(), file_size);
    if (!end) return fail(zip_failure(kOpening, ZIP_ER_NOZIP));
    // The layout first: a Zip64 archive's 16-bit count is a placeholder, not its number of entries.
    if (end->multi_disk) return fail(zip_failure(kOpening, ZIP_ER_MULTIDISK));
    if (end->zip64) return fail(bundle_error::Zip{kOpening, "Zip64 archives are not supported"});
    if (end->entry_count > spec.max_entries) {
        return fail(bundle_error::TooManyEntries{end->entry_count, spec.max_entries});
    }
    // The first test makes the subtraction in the second one unable to wrap, and no sum is formed
    // that could overflow. In a file of 1000 bytes, a directory at offset 900 with size 200 fails
    // because only 100 bytes remain.
    if (end->directory_offset > file_size || end->directory_size > file_size - end->directory_offset) {
        return fail(zip_failure(kOpening, ZIP_ER_INCONS));
    }

    Result<zip*, BundleError> archive = open_zip_on(fd.get(), ZIP_RDONLY);
    if (!archive) return fail(archive.error());

    // From here `opened` owns both the archive and the descriptor, so the count check below can
    // fail without leaking either.
    BundleArchive opened;
    opened.archive_.reset(*archive);
    opened.fd_ = fd.release();
    opened.file_size_ = file_size;
    opened.path_ = path;
    // The library may have settled on another end record than ours; its count must be the one we checked.
    if (zip_get_num_entries(*archive, 0) != static_cast<zip_int64_t>(end->entry_count)) {
        return fail(zip_failure(kOpening, ZIP_ER_INCONS));
    }
    return opened;
}

Result<EntryTable, BundleError> scan_bundle_directory(const BundleArchive& bundle, const BundleSpec& spec) {
    zip_t* archive = bundle.archive();
    // libzip gives -1 when there is no archive; that becomes 0 entries instead of a huge unsigned
    // count.
    const auto count = static_cast<uint64_t>(std::max<zip_int64_t>(zip_get_num_entries(archive, 0), 0));
    if (count > spec.max_entries) return fail(bundle_error::TooManyEntries{count, spec.max_entries});

    constexpr zip_uint64_t kNeeded =
        ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    constexpr const char* kReadingRecord = "reading a ZIP directory entry";
    EntryTable table;
    std::set<std::string> keys;
    uint64_t total = 0;
    for (uint64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // ZIP_FL_ENC_RAW gives the name's bytes as stored, without conversion to UTF-8, so the
        // checks and the table key see what the archive holds.
        if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0) {
            return fail(bundle_error::Zip{kReadingRecord, zip_strerror(archive)});
        }
        // libzip sets a bit in `valid` for a field it could fill in. The fields used below are
        // read only after their bits are confirmed.
        if ((stat.valid & kNeeded) != kNeeded) return fail(zip_failure(kReadingRecord, ZIP_ER_INCONS));
        // No password is ever supplied.
        if (stat.encryption_method != ZIP_EM_NONE) return fail(zip_failure(kReadingRecord, ZIP_ER_NOPASSWD));

        const std::string name = stat.name;
        if (!is_safe_entry_path(name, spec.max_entry_name_bytes)) return fail(bundle_error::UnsafeEntryPath{name});
        if (marked_not_regular(archive, index)) return fail(bundle_error::NotRegularFile{name});
        // entry_key decides what counts as the same name, while the table below is keyed by the
        // stored name itself.
        if (!keys.insert(entry_key(name)).second) return fail(bundle_error::DuplicateEntry{name});

        const uint64_t limit = name == kManifestEntry   ? spec.max_manifest_bytes
                               : name == kDocumentEntry ? spec.max_document_bytes
                                                        : spec.max_asset_bytes;
        if (auto checked = check_entry_size(name, stat.size, limit); !checked) return fail(checked.error());
        // An entry's packed bytes lie inside the file, so a larger claim cannot be true.
        if (stat.comp_size > bundle.file_size()) {
            return fail(bundle_error::SizeMismatch{name, stat.comp_size, bundle.file_size()});
        }
        // Tested before adding, since a wrapped total would look small and pass the limit below.
        if (stat.size > UINT64_MAX - total) return fail(bundle_error::SizeOverflow{});
        total += stat.size;
        if (total > spec.max_expanded_bytes) return fail(bundle_error::BundleTooLarge{total, spec.max_expanded_bytes});

        const bool is_document = name == kManifestEntry || name == kDocumentEntry;
        // Only the manifest and the document may be deflated, and then within the ratio limit;
        // assets must be stored as they are.
        if (stat.comp_method == ZIP_CM_DEFLATE) {
            if (!is_document) return fail(bundle_error::CompressedAsset{name});
            if (auto ratio = check_compression_ratio(name, stat.size, stat.comp_size, spec.max_compression_ratio);
                !ratio) {
                return fail(ratio.error());
            }
        } else if (stat.comp_method != ZIP_CM_STORE) {
            return fail(bundle_error::UnsupportedCompression{name});
        }
        table[name] = BundleEntry{index, stat.size, stat.comp_size, stat.comp_method == ZIP_CM_STORE};
    }
    return table;
}

Result<std::string, BundleError> read_limited_entry(const BundleArchive& bundle, const EntryTable& entries,
                                                    const std::string& name, uint64_t limit) {
    const auto found = entries.find(name);
    if (found == entries.end()) return fail(bundle_error::MissingEntry{name});
    const BundleEntry& entry = found->second;
    ZipFile file = open_entry(bundle, entry);
    if (!file) return fail(bundle_error::MissingEntry{name});
    if (auto checked = check_entry_size(name, entry.size, limit); !checked) return fail(checked.error());

    // Never more than size + 1 bytes: one byte beyond the record shows that it lied.
    const uint64_t wanted = entry.size + 1;
    std::string bytes;
    // Reserves at most one chunk up front, so a large recorded size does not claim memory before
    // that many bytes have arrived.
    bytes.reserve(std::min<uint64_t>(entry.size, kReadChunk));
    char chunk[kReadChunk];
    while (bytes.size() < wanted) {
        // For an entry of 100,000 bytes, wanted is 100,001: the first ask is 65,536 and the second
        // 34,465, which yields 34,464. A last ask for 1 byte gives 0, so the loop has reached the
        // entry's end, where the CRC is checked.
        const uint64_t ask = std::min<uint64_t>(kReadChunk, wanted - bytes.size());
        const zip_int64_t got = zip_fread(file.get(), chunk, ask);
        if (got < 0) {
            return fail(io_error_at(bundle.path(), "reading a project bundle entry",
                                    IoError{IoErrorKind::InvalidInput, 0, zip_file_strerror(file.get())}));
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<size_t>(got));
    }
    if (bytes.size() != entry.size) return fail(bundle_error::SizeMismatch{name, entry.size, bytes.size()});
    return bytes;
}

}  // namespace veltrane
