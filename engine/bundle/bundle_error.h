#pragma once
// The one error of the bundle layer. Each variant carries what its message names, so the text can be
// produced at any later time; `text()` is the only rendering.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "engine/json/json_error.h"
#include "platform/files/io_error.h"

namespace veltrane {

namespace bundle_error {
struct InvalidSpec { std::string message; };
struct InvalidDocument { std::string message; };
struct ProductMismatch { std::string expected; std::string found; };
struct UnsupportedSchema { uint64_t found; uint32_t minimum; uint32_t maximum; };
struct UnsupportedBundleVersion { uint32_t found; uint32_t expected; };
struct UnsafeEntryPath { std::string entry; };
struct ReservedEntry { std::string entry; };
struct DuplicateEntry { std::string entry; };
struct UnsafeOriginalName { std::string name; };
struct InvalidMediaType { std::string entry; std::string media_type; };
struct InvalidDigest { std::string entry; };
struct TooManyEntries { uint64_t count; uint64_t maximum; };
struct EntryTooLarge { std::string entry; uint64_t size; uint64_t maximum; };
struct BundleTooLarge { uint64_t total; uint64_t maximum; };
struct CompressionRatioExceeded { std::string entry; uint64_t uncompressed; uint64_t compressed; uint64_t ratio; };
struct UnsupportedCompression { std::string entry; };
struct CompressedAsset { std::string entry; };
struct NotRegularFile { std::string entry; };
struct MissingEntry { std::string entry; };
struct UnreferencedEntry { std::string entry; };
struct SizeMismatch { std::string entry; uint64_t expected; uint64_t actual; };
struct DigestMismatch { std::string entry; };
struct UndeclaredAsset { std::string entry; };
struct SizeOverflow {};
struct Io { std::filesystem::path path; std::string context; IoError error; };
struct Zip { std::string context; std::string message; };
struct Json { std::string context; JsonError error; };
}  // namespace bundle_error

struct BundleError {
    using Variant = std::variant<
        bundle_error::InvalidSpec, bundle_error::InvalidDocument, bundle_error::ProductMismatch,
        bundle_error::UnsupportedSchema, bundle_error::UnsupportedBundleVersion, bundle_error::UnsafeEntryPath,
        bundle_error::ReservedEntry, bundle_error::DuplicateEntry, bundle_error::UnsafeOriginalName,
        bundle_error::InvalidMediaType, bundle_error::InvalidDigest, bundle_error::TooManyEntries,
        bundle_error::EntryTooLarge, bundle_error::BundleTooLarge, bundle_error::CompressionRatioExceeded,
        bundle_error::UnsupportedCompression, bundle_error::CompressedAsset, bundle_error::NotRegularFile,
        bundle_error::MissingEntry, bundle_error::UnreferencedEntry, bundle_error::SizeMismatch,
        bundle_error::DigestMismatch, bundle_error::UndeclaredAsset, bundle_error::SizeOverflow, bundle_error::Io,
        bundle_error::Zip, bundle_error::Json>;

    Variant data;

    BundleError() : data(bundle_error::SizeOverflow{}) {}
    template <typename V>
    BundleError(V variant) : data(std::move(variant)) {}

    template <typename V>
    bool is() const { return std::holds_alternative<V>(data); }

    std::string text() const;
};

// The `Io` variant for a failure at `path` during the step named by `context`.
BundleError io_error_at(const std::filesystem::path& path, std::string context, IoError error);

// An IoError for errno `error` whose text is the system's own description.
IoError system_io_error(int error);

// A path as messages print it: its bytes, with every malformed UTF-8 sequence replaced by U+FFFD.
std::string display_path(const std::filesystem::path& path);

}  // namespace veltrane
