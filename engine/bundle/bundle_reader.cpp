/*
 * Returns a bundle's manifest and document only after the archive directory, the manifest and the
 * document have passed their checks in that order. Both public readers get the archive and its
 * entry table from open_checked_archive. read_verified_bundle compares assets by size and storage
 * form only; an asset's digest is checked in open_declared_asset, which opens the file again and
 * streams that one asset to the sink. The first check that fails ends the work and its error is
 * returned.
 */
#include "engine/bundle/bundle_reader.h"

#include <zip.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/bundle/asset_blocks.h"
#include "engine/bundle/bundle_archive.h"
#include "engine/bundle/bundle_checks.h"
#include "engine/bundle/bundle_names.h"
#include "engine/bundle/sha256.h"

namespace veltrane {
namespace {

// The table and the manifest must name the same entries with the same sizes; assets must be stored.
Result<void, BundleError> match_entries_to_manifest(const EntryTable& table, const BundleManifest& manifest) {
    // Seeded with the two reserved entries, so the last loop does not report them as unreferenced
    // although no asset names them.
    std::set<std::string> expected = {std::string(kManifestEntry), std::string(kDocumentEntry)};
    for (const AssetManifest& asset : manifest.assets) {
        expected.insert(asset.entry);
        const auto found = table.find(asset.entry);
        if (found == table.end()) return fail(bundle_error::MissingEntry{asset.entry});
        const BundleEntry& entry = found->second;
        if (entry.size != asset.size_bytes) {
            return fail(bundle_error::SizeMismatch{asset.entry, asset.size_bytes, entry.size});
        }
        // Stored data takes exactly its own size, so an entry marked as stored whose two sizes
        // differ contradicts itself and is refused along with the compressed ones.
        if (!entry.stored || entry.compressed_size != entry.size) {
            return fail(bundle_error::CompressedAsset{asset.entry});
        }
    }
    const auto document = table.find(std::string(kDocumentEntry));
    // A missing document is reported as a size mismatch with an actual size of 0. The separate end
    // test below is still needed, because a manifest that declares 0 bytes would otherwise match
    // an absent entry.
    const uint64_t document_size = document == table.end() ? 0 : document->second.size;
    if (document == table.end() || document_size != manifest.document.size_bytes) {
        return fail(
            bundle_error::SizeMismatch{std::string(kDocumentEntry), manifest.document.size_bytes, document_size});
    }
    // The assets and the document were looked up above, so what this can still catch is a table
    // without the manifest entry.
    for (const std::string& name : expected) {
        if (!table.contains(name)) return fail(bundle_error::MissingEntry{name});
    }
    for (const auto& [name, entry] : table) {
        if (!expected.contains(name)) return fail(bundle_error::UnreferencedEntry{name});
    }
    return {};
}

// The archive at `path` with its directory checked, its manifest's assets found and matched.
struct CheckedArchive {
    // The table was scanned from this archive, and its entries are what open_entry uses to reach
    // the data, so the two are kept and moved together.
    BundleArchive archive;
    EntryTable table;
};

Result<CheckedArchive, BundleError> open_checked_archive(const std::filesystem::path& path, const BundleSpec& spec) {
    Result<BundleArchive, BundleError> archive = open_bundle_archive(path, spec);
    if (!archive) return fail(archive.error());
    Result<EntryTable, BundleError> table = scan_bundle_directory(*archive, spec);
    if (!table) return fail(table.error());
    if (auto consistent = require_consistent_headers(*archive); !consistent) return fail(consistent.error());
    return CheckedArchive{std::move(*archive), std::move(*table)};
}

// Streams the asset in blocks of kAssetBlockBytes, so memory use does not grow with its size. The
// digest is known only after the last block, when the sink has already received everything; a
// DigestMismatch can therefore follow a complete copy, and the sink's content counts only once
// this returns success.
Result<void, BundleError> copy_declared_asset(zip_file_t* file, const AssetManifest& asset, AssetSink& sink) {
    Sha256 hash;
    uint64_t total = 0;
    std::vector<uint8_t> chunk(kAssetBlockBytes);
    while (true) {
        const zip_int64_t got = zip_fread(file, chunk.data(), chunk.size());
        if (got < 0) {
            return fail(io_error_at(asset.original_name, "reading a declared asset",
                                    IoError{IoErrorKind::InvalidInput, 0, zip_file_strerror(file)}));
        }
        if (got == 0) break;
        const auto length = static_cast<uint64_t>(got);
        // Subtracting on the right keeps the test itself from wrapping; it has to stand before the
        // addition it guards.
        if (length > UINT64_MAX - total) return fail(bundle_error::SizeOverflow{});
        total += length;
        // Tested before the block is hashed or written, so the sink never receives more than the
        // declared size. With 100 bytes declared, a total of 101 ends the copy here, while a total
        // of 99 at the end of the data is caught after the loop.
        if (total > asset.size_bytes) return fail(bundle_error::SizeMismatch{asset.entry, asset.size_bytes, total});
        const std::span<const uint8_t> bytes(chunk.data(), static_cast<size_t>(length));
        hash.update(bytes);
        if (Result<void, IoError> written = sink.write(bytes); !written) {
            return fail(io_error_at(asset.entry, "writing a declared asset", written.error()));
        }
    }
    if (total != asset.size_bytes) return fail(bundle_error::SizeMismatch{asset.entry, asset.size_bytes, total});
    if (!digest_matches(hash.finish_hex(), asset.sha256)) return fail(bundle_error::DigestMismatch{asset.entry});
    return {};
}

}  // namespace

// Looks at the manifest's values alone, without the archive, and stops at the first broken rule.
// It expects a spec that has passed validate_bundle_spec.
Result<void, BundleError> validate_bundle_manifest(const BundleSpec& spec, const BundleManifest& manifest) {
    if (manifest.bundle_version != 1) return fail(bundle_error::UnsupportedBundleVersion{manifest.bundle_version, 1});
    if (manifest.product != spec.product) return fail(bundle_error::ProductMismatch{spec.product, manifest.product});
    // Both ends are inclusive, so a spec with equal minimum and maximum accepts exactly one
    // version.
    if (manifest.document_schema_version < spec.min_schema_version ||
        manifest.document_schema_version > spec.max_schema_version) {
        return fail(bundle_error::UnsupportedSchema{manifest.document_schema_version, spec.min_schema_version,
                                                    spec.max_schema_version});
    }
    const std::string document_entry(kDocumentEntry);
    if (manifest.document.entry != kDocumentEntry) return fail(bundle_error::MissingEntry{document_entry});
    if (auto size = check_entry_size(kDocumentEntry, manifest.document.size_bytes, spec.max_document_bytes); !size) {
        return fail(size.error());
    }
    if (!is_sha256_hex(manifest.document.sha256)) return fail(bundle_error::InvalidDigest{document_entry});
    // Compared without adding, so a huge asset list cannot overflow the count.
    if (manifest.assets.size() > spec.max_entries - 2) {
        return fail(bundle_error::TooManyEntries{manifest.assets.size() + 2, spec.max_entries});
    }

    std::set<std::string> keys;
    for (const AssetManifest& asset : manifest.assets) {
        if (!is_safe_entry_path(asset.entry, spec.max_entry_name_bytes)) {
            return fail(bundle_error::UnsafeEntryPath{asset.entry});
        }
        if (is_reserved_entry_name(asset.entry)) return fail(bundle_error::ReservedEntry{asset.entry});
        // "a.wav" and "A.wav" share one key, so the second of them is refused.
        if (!keys.insert(entry_key(asset.entry)).second) return fail(bundle_error::DuplicateEntry{asset.entry});
        if (!is_safe_original_name(asset.original_name, spec.max_original_name_bytes)) {
            return fail(bundle_error::UnsafeOriginalName{asset.original_name});
        }
        if (!is_valid_media_type(asset.media_type)) {
            return fail(bundle_error::InvalidMediaType{asset.entry, asset.media_type});
        }
        if (auto size = check_entry_size(asset.entry, asset.size_bytes, spec.max_asset_bytes); !size) {
            return fail(size.error());
        }
        if (!is_sha256_hex(asset.sha256)) return fail(bundle_error::InvalidDigest{asset.entry});
    }
    return {};
}

Result<VerifiedBundle, BundleError> read_verified_bundle(const BundleSpec& spec, const std::filesystem::path& path) {
    // Comes first because the later steps take their limits from the spec.
    if (auto valid = validate_bundle_spec(spec); !valid) return fail(valid.error());
    Result<CheckedArchive, BundleError> opened = open_checked_archive(path, spec);
    if (!opened) return fail(opened.error());
    // These names refer into `opened`, so the archive stays open until the function returns.
    const auto& [archive, table] = *opened;

    Result<std::string, BundleError> manifest_bytes =
        read_limited_entry(archive, table, std::string(kManifestEntry), spec.max_manifest_bytes);
    if (!manifest_bytes) return fail(manifest_bytes.error());
    Result<BundleManifest, JsonError> manifest = read_bundle_manifest(*manifest_bytes);
    if (!manifest) return fail(bundle_error::Json{"deserializing the bundle manifest", manifest.error()});
    // Has to precede the match, which collects names in a set: an asset listed twice would merge
    // into one expected name there and go unnoticed.
    if (auto valid = validate_bundle_manifest(spec, *manifest); !valid) return fail(valid.error());
    if (auto matched = match_entries_to_manifest(table, *manifest); !matched) return fail(matched.error());

    const std::string document_entry(kDocumentEntry);
    Result<std::string, BundleError> document =
        read_limited_entry(archive, table, document_entry, spec.max_document_bytes);
    if (!document) return fail(document.error());
    // This compares the bytes actually read; the match above compared only the size held in the
    // entry table.
    if (document->size() != manifest->document.size_bytes) {
        return fail(bundle_error::SizeMismatch{document_entry, manifest->document.size_bytes, document->size()});
    }
    if (auto digest = verify_entry_digest(document_entry, *document, manifest->document.sha256); !digest) {
        return fail(digest.error());
    }
    Result<DocumentHeader, BundleError> header = read_document_header(spec, *document, false);
    if (!header) return fail(header.error());
    // The schema version appears in both the manifest and the document. A matching digest proves
    // the bytes but not that the two numbers agree, so they are compared here.
    if (header->schema_version != manifest->document_schema_version) {
        return fail(bundle_error::InvalidDocument{"schema version " + std::to_string(header->schema_version) +
                                                  " does not match manifest version " +
                                                  std::to_string(manifest->document_schema_version)});
    }
    return VerifiedBundle{std::move(*manifest), std::move(*document)};
}

Result<void, BundleError> open_declared_asset(const std::filesystem::path& path, const BundleSpec& spec,
                                              const BundleManifest& manifest, std::string_view entry, AssetSink& sink) {
    // The name must match exactly, letter case included, and an undeclared one is refused before
    // the file is opened.
    const auto asset = std::find_if(manifest.assets.begin(), manifest.assets.end(),
                                    [&](const AssetManifest& declared) { return declared.entry == entry; });
    if (asset == manifest.assets.end()) return fail(bundle_error::UndeclaredAsset{std::string(entry)});

    // The file may have changed since it was opened: every check applies again to what is there now.
    Result<CheckedArchive, BundleError> opened = open_checked_archive(path, spec);
    if (!opened) return fail(opened.error());
    // The file's entries are held against the caller's manifest; the manifest now in the file is
    // not parsed again. A replaced file with other names or sizes fails here, and one that differs
    // only in this asset's bytes fails at the digest.
    if (auto matched = match_entries_to_manifest(opened->table, manifest); !matched) return fail(matched.error());

    // The entry is sure to be there: the match has just found each asset of the manifest in this
    // table, and `asset` is one of them.
    const BundleEntry& found = opened->table.at(asset->entry);
    ZipFile file = open_entry(opened->archive, found);
    if (!file) return fail(bundle_error::Zip{"opening a declared asset", zip_strerror(opened->archive.archive())});
    return copy_declared_asset(file.get(), *asset, sink);
}

}  // namespace veltrane
