/*
 * Turns a list of declared assets into measured ones, taking them in order and stopping at the
 * first failure. measure_local_assets sends an asset through validate_asset_declaration, the
 * duplicate check and then measure_asset, which branches on whether the source is bytes in memory,
 * a stream or a file path. Streams and files meet in hash_local_asset, which needs the size
 * settled beforehand and fails if the bytes it reads do not add up to it. The source moves along
 * with the manifest, so the result owns the same bytes or open stream that was hashed.
 */
#include "engine/bundle/asset_measuring.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <set>
#include <vector>

#include "engine/bundle/asset_blocks.h"
#include "engine/bundle/bundle_checks.h"
#include "engine/bundle/bundle_names.h"
#include "engine/bundle/sha256.h"

namespace veltrane {
namespace {

// Owns the descriptor and closes it on destruction. Copying is deleted because two owners would
// close the same number twice, perhaps after the system had given it to another file.
class FileAssetStream final : public AssetStream {
public:
    explicit FileAssetStream(int fd) : fd_(fd) {}
    ~FileAssetStream() override { ::close(fd_); }
    FileAssetStream(const FileAssetStream&) = delete;
    FileAssetStream& operator=(const FileAssetStream&) = delete;

    // A read interrupted by a signal is tried again; other errors are returned. A short count is
    // normal and 0 means end of file, so callers must loop, as hash_local_asset does.
    Result<std::size_t, IoError> read(std::span<uint8_t> buffer) override {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) return fail(system_io_error(errno));
        }
    }
    Result<void, IoError> seek_to_start() override {
        if (::lseek(fd_, 0, SEEK_SET) < 0) return fail(system_io_error(errno));
        return {};
    }
    Result<uint64_t, IoError> seek_to_end() override {
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        if (end < 0) return fail(system_io_error(errno));
        return static_cast<uint64_t>(end);
    }

private:
    int fd_;
};

// Looks at the declared names and media type without touching the source, so a bad declaration is
// refused before anything is opened or read.
Result<void, BundleError> validate_asset_declaration(const BundleSpec& spec, const LocalAsset& asset) {
    if (!is_safe_entry_path(asset.entry, spec.max_entry_name_bytes)) return fail(bundle_error::UnsafeEntryPath{asset.entry});
    if (is_reserved_entry_name(asset.entry)) return fail(bundle_error::ReservedEntry{asset.entry});
    if (!is_safe_original_name(asset.original_name, spec.max_original_name_bytes)) {
        return fail(bundle_error::UnsafeOriginalName{asset.original_name});
    }
    if (!is_valid_media_type(asset.media_type)) {
        return fail(bundle_error::InvalidMediaType{asset.entry, asset.media_type});
    }
    return {};
}

Result<MeasuredAsset, BundleError> measure_stream(const BundleSpec& spec, AssetManifest manifest,
                                                  std::unique_ptr<AssetStream> stream) {
    // The size comes from seeking to the end, so a stream over the limit is refused before a byte
    // is hashed. That leaves the position at the end, and hash_local_asset rewinds before it
    // reads.
    Result<uint64_t, IoError> end = stream->seek_to_end();
    if (!end) return fail(io_error_at(manifest.original_name, "measuring an asset stream", end.error()));
    manifest.size_bytes = *end;
    if (auto checked = check_entry_size(manifest.entry, manifest.size_bytes, spec.max_asset_bytes); !checked) {
        return fail(checked.error());
    }
    Result<std::string, BundleError> digest = hash_local_asset(*stream, manifest.original_name, manifest.size_bytes);
    if (!digest) return fail(digest.error());
    manifest.sha256 = std::move(*digest);
    return MeasuredAsset{std::move(manifest), std::move(stream)};
}

Result<MeasuredAsset, BundleError> measure_asset(const BundleSpec& spec, LocalAsset asset) {
    // The names are copied, not moved, since asset.entry is still needed below to open a file.
    AssetManifest manifest{asset.entry, asset.original_name, asset.media_type, 0, ""};
    if (AssetBytes* bytes = std::get_if<AssetBytes>(&asset.source)) {
        manifest.size_bytes = bytes->size();
        if (auto checked = check_entry_size(manifest.entry, manifest.size_bytes, spec.max_asset_bytes); !checked) {
            return fail(checked.error());
        }
        manifest.sha256 = sha256_hex(*bytes);
        return MeasuredAsset{std::move(manifest), std::move(*bytes)};
    }
    if (auto* stream = std::get_if<std::unique_ptr<AssetStream>>(&asset.source)) {
        return measure_stream(spec, std::move(manifest), std::move(*stream));
    }
    const AssetFile& path = std::get<AssetFile>(asset.source);
    Result<OpenedAssetFile, BundleError> opened = open_asset_file(path, asset.entry);
    if (!opened) return fail(opened.error());
    manifest.size_bytes = opened->size;
    if (auto checked = check_entry_size(manifest.entry, manifest.size_bytes, spec.max_asset_bytes); !checked) {
        return fail(checked.error());
    }
    Result<std::string, BundleError> digest = hash_local_asset(*opened->stream, path.string(), manifest.size_bytes);
    if (!digest) return fail(digest.error());
    manifest.sha256 = std::move(*digest);
    return MeasuredAsset{std::move(manifest), std::move(opened->stream)};
}

}  // namespace

Result<OpenedAssetFile, BundleError> open_asset_file(const std::filesystem::path& path, std::string_view entry) {
    // O_NOFOLLOW makes the open fail with ELOOP when the last path component is a link. O_NONBLOCK
    // keeps a FIFO with no writer from stalling the open before the type check can refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) return fail(bundle_error::NotRegularFile{std::string(entry)});
        return fail(io_error_at(path, "opening a local asset", system_io_error(errno)));
    }
    // Takes the descriptor over at once, so the failing returns below close it.
    auto stream = std::make_unique<FileAssetStream>(fd);
    struct stat info {};
    // Asks about the open descriptor, not the path, so type and size belong to the file that will
    // be read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) return fail(io_error_at(path, "reading local asset metadata", system_io_error(errno)));
    if (!S_ISREG(info.st_mode)) return fail(bundle_error::NotRegularFile{std::string(entry)});
    // Reads of the regular file block as usual from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return OpenedAssetFile{std::move(stream), static_cast<uint64_t>(info.st_size)};
}

Result<std::string, BundleError> hash_local_asset(AssetStream& stream, std::string_view name, uint64_t length) {
    const std::filesystem::path path(name);
    if (auto rewound = stream.seek_to_start(); !rewound) {
        return fail(io_error_at(path, "rewinding a local asset", rewound.error()));
    }
    // One byte past the expected length is enough to notice growth. With length 10 the limit is
    // 11: a file now holding 15 bytes stops at 11, one cut to 7 stops at 7, and both fail the
    // comparison below. At the largest 64-bit value the addition would wrap to 0 and nothing would
    // be read.
    const uint64_t limit = length == std::numeric_limits<uint64_t>::max() ? length : length + 1;
    std::vector<uint8_t> buffer(kAssetBlockBytes);
    Sha256 digest;
    uint64_t total = 0;
    while (total < limit) {
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(kAssetBlockBytes, limit - total));
        Result<std::size_t, IoError> n = stream.read(std::span(buffer.data(), want));
        if (!n) return fail(io_error_at(path, "hashing a local asset", n.error()));
        if (*n == 0) break;
        digest.update(std::span<const uint8_t>(buffer.data(), *n));
        total += *n;
    }
    if (total != length) return fail(bundle_error::SizeMismatch{std::string(name), length, total});
    if (auto rewound = stream.seek_to_start(); !rewound) {
        return fail(io_error_at(path, "rewinding a local asset", rewound.error()));
    }
    return digest.finish_hex();
}

Result<std::vector<MeasuredAsset>, BundleError> measure_local_assets(const BundleSpec& spec,
                                                                     std::vector<LocalAsset> assets) {
    std::vector<MeasuredAsset> measured;
    std::set<std::string> keys;
    for (LocalAsset& asset : assets) {
        if (auto valid = validate_asset_declaration(spec, asset); !valid) return fail(valid.error());
        // Checked before measuring, so a repeated entry costs no hashing. Names are compared
        // through entry_key, the same key that scan_bundle_directory uses when reading.
        if (!keys.insert(entry_key(asset.entry)).second) return fail(bundle_error::DuplicateEntry{asset.entry});
        Result<MeasuredAsset, BundleError> one = measure_asset(spec, std::move(asset));
        if (!one) return fail(one.error());
        measured.push_back(std::move(*one));
    }
    return measured;
}

}  // namespace veltrane
