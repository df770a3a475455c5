/*
 * Prepares a bundle completely before publishing it. write_project_bundle serializes the document,
 * measures and sorts the assets, derives the manifest from those figures, applies the limits and
 * picks a compression for the two JSON entries; publish_bundle then streams everything into a
 * temporary file and moves it into place. libzip reads entry data when an archive is closed, not
 * when an entry is added, so the strings and asset states behind the sources must outlive
 * zip_close, and copying failures surface there.
 */
#include "engine/bundle/bundle_writer.h"

#include <zip.h>

#include <algorithm>
#include <memory>

#include "platform/files/atomic_output_file.h"
#include "engine/bundle/asset_measuring.h"
#include "engine/bundle/bundle_checks.h"
#include "engine/bundle/bundle_names.h"
#include "engine/bundle/sha256.h"
#include "engine/bundle/zip_write_sources.h"

namespace veltrane {
namespace {

constexpr uint32_t kBundleVersion = 1;
// The upper 16 bits of an entry's external attributes carry the Unix mode: octal 0100600 is a
// regular file that only its owner may read and write, 0x81800000 after the shift.
constexpr zip_uint32_t kOwnerReadWrite = 0100600u << 16;

// Discarding drops an archive without writing it, which is what the early returns need. A
// successful zip_close has already freed the handle, so the owner must be released then or it
// would be freed twice.
struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using OpenArchive = std::unique_ptr<zip_t, ZipDiscard>;

std::string archive_error_text(zip_t* archive) { return zip_strerror(archive); }

// Adds `source` as `entry` with the writer's entry options; the archive owns the source afterwards.
Result<void, BundleError> add_entry(zip_t* archive, std::string_view entry, zip_source_t* source,
                                    EntryCompression compression, std::string_view context) {
    const zip_int64_t index = zip_file_add(archive, std::string(entry).c_str(), source, ZIP_FL_ENC_UTF_8);
    // The archive takes the source over only when the add succeeds, so this path frees it; the
    // later failure path must not, since the archive owns it by then.
    if (index < 0) {
        zip_source_free(source);
        return fail(bundle_error::Zip{std::string(context), archive_error_text(archive)});
    }
    const auto at = static_cast<zip_uint64_t>(index);
    const zip_int32_t method = compression == EntryCompression::Deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    if (zip_set_file_compression(archive, at, method, 0) != 0 ||
        zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, kOwnerReadWrite) != 0) {
        return fail(bundle_error::Zip{std::string(context), archive_error_text(archive)});
    }
    return {};
}

Result<void, BundleError> add_document_entry(zip_t* archive, const DocumentEntry& document) {
    // The final 0 leaves the bytes with the caller: the source points into document.bytes, which
    // must stay unchanged until the archive is closed or discarded.
    zip_source_t* source = zip_source_buffer(archive, document.bytes.data(), document.bytes.size(), 0);
    if (!source) return fail(bundle_error::Zip{"starting a project bundle entry", archive_error_text(archive)});
    return add_entry(archive, document.entry, source, document.compression, "starting a project bundle entry");
}

// Adds with overflow checks, since a wrapped sum could slip under the limit. Document 1,000,
// manifest 500 and assets of 2,000 and 3,000 bytes give 6,500; a total equal to the limit passes.
Result<uint64_t, BundleError> expanded_total(uint64_t document, uint64_t manifest,
                                             const std::vector<MeasuredAsset>& assets, uint64_t limit) {
    uint64_t total = 0;
    if (__builtin_add_overflow(document, manifest, &total)) return fail(bundle_error::SizeOverflow{});
    for (const MeasuredAsset& asset : assets) {
        if (__builtin_add_overflow(total, asset.manifest.size_bytes, &total)) return fail(bundle_error::SizeOverflow{});
    }
    if (total > limit) return fail(bundle_error::BundleTooLarge{total, limit});
    return total;
}

std::string pretty_json(const DocumentWriter& write) {
    std::string bytes;
    bytes.reserve(128);
    JsonWriter writer(bytes, JsonStyle::Pretty);
    write(writer);
    return bytes;
}

}  // namespace

Result<EntryCompression, BundleError> choose_entry_compression(std::string_view entry, std::string_view bytes,
                                                               uint64_t ratio) {
    // Deflated data takes at least one byte, so an input no longer than the ratio cannot exceed
    // it: 200 bytes squeezed into one would just reach 200:1. Empty input returns here too.
    if (bytes.size() <= ratio) return EntryCompression::Deflate;
    constexpr const char* kMeasuring = "measuring compressed entry size";
    constexpr const char* kVerifying = "verifying compressed entry ratio";

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!memory) {
        zip_error_fini(&error);
        return fail(bundle_error::Zip{kMeasuring, "cannot create a memory buffer"});
    }
    zip_t* trial = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (!trial) {
        zip_source_free(memory);
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return fail(bundle_error::Zip{kMeasuring, text});
    }
    zip_source_keep(memory);  // the trial archive owns one reference; this one reads the result back
    // Declared before the archive owners so that it is destroyed after them: each archive drops
    // its own reference first, then this one ends the buffer's life.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> memory_owner(memory, &zip_source_free);
    OpenArchive trial_owner(trial);
    zip_source_t* content = zip_source_buffer(trial, bytes.data(), bytes.size(), 0);
    if (!content) return fail(bundle_error::Zip{kMeasuring, archive_error_text(trial)});
    if (auto added = add_entry(trial, entry, content, EntryCompression::Deflate, kMeasuring); !added) {
        return fail(added.error());
    }
    // Closing is what runs the deflate and fills the buffer. On failure the archive stays open and
    // its owner discards it.
    if (zip_close(trial) != 0) return fail(bundle_error::Zip{kMeasuring, archive_error_text(trial)});
    trial_owner.release();

    zip_t* readback = zip_open_from_source(memory, ZIP_RDONLY, &error);
    if (!readback) {
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return fail(bundle_error::Zip{kVerifying, text});
    }
    zip_source_keep(memory);  // the read-back archive frees its reference on discard
    OpenArchive readback_owner(readback);
    zip_stat_t stat;
    if (zip_stat_index(readback, 0, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
        return fail(bundle_error::Zip{kVerifying, archive_error_text(readback)});
    }
    zip_error_fini(&error);
    // A failed ratio check is an answer here, not an error. With a ratio of 200, 100,000 bytes
    // deflated to 1,000 are 100:1 and stay deflated; deflated to 400 they would be 250:1, so the
    // entry is stored, which is 1:1 on reading.
    if (check_compression_ratio(entry, bytes.size(), stat.comp_size, ratio)) return EntryCompression::Deflate;
    return EntryCompression::Store;
}

Result<void, BundleError> publish_bundle(const std::filesystem::path& final_path, const DocumentEntry& manifest,
                                         const DocumentEntry& document, std::vector<MeasuredAsset>& assets) {
    Result<AtomicOutputFile, IoError> output = begin_atomic_write(final_path.string(), true);
    if (!output) return fail(io_error_at(final_path, "preparing a project bundle", output.error()));

    // The state points at the temporary inside output, so output must not be moved until the
    // archive has been closed.
    ArchiveFileState file_state;
    file_state.file = &output->temporary;
    file_state.final_path = final_path;
    // One state per asset, alive until the archive is closed or discarded.
    std::vector<AssetEntryState> asset_states(assets.size());
    {
        zip_source_t* file_source = archive_file_source(file_state);
        if (!file_source) return fail(bundle_error::Zip{"preparing a project bundle", "cannot create a zip source"});
        zip_error_t error;
        zip_error_init(&error);
        zip_t* archive = zip_open_from_source(file_source, ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive) {
            const std::string text = zip_error_strerror(&error);
            zip_error_fini(&error);
            zip_source_free(file_source);
            return fail(bundle_error::Zip{"preparing a project bundle", text});
        }
        zip_error_fini(&error);
        OpenArchive owner(archive);

        for (const DocumentEntry* entry : {&manifest, &document}) {
            if (auto added = add_document_entry(archive, *entry); !added) return fail(added.error());
        }
        for (size_t i = 0; i < assets.size(); ++i) {
            // The vector was sized up front and does not grow, so the states keep their addresses
            // while the archive uses them.
            asset_states[i].asset = &assets[i];
            zip_source_t* source = asset_entry_source(asset_states[i]);
            if (!source) return fail(bundle_error::Zip{"starting an asset entry", "cannot create a zip source"});
            if (auto added = add_entry(archive, assets[i].manifest.entry, source, EntryCompression::Store,
                                       "starting an asset entry");
                !added) {
                return fail(added.error());
            }
        }
        if (zip_close(archive) != 0) {
            // libzip's error says little about why a source failed, so the cause recorded by an
            // asset source is preferred, then that of the output file, with libzip's text as the
            // fallback.
            for (const AssetEntryState& state : asset_states) {
                if (state.failure) return fail(*state.failure);
            }
            if (file_state.failure) return fail(*file_state.failure);
            return fail(bundle_error::Zip{"finishing the project bundle", archive_error_text(archive)});
        }
        owner.release();
    }
    // Reached only with a complete, closed archive; the earlier returns skip this call, so they
    // leave the target unreplaced.
    if (auto finished = finish_atomic_write(std::move(*output)); !finished) {
        return fail(io_error_at(final_path, "publishing the project bundle", finished.error()));
    }
    return {};
}

Result<std::filesystem::path, BundleError> write_project_bundle(const BundleSpec& spec,
                                                                const std::filesystem::path& target,
                                                                const DocumentWriter& write_document,
                                                                std::vector<LocalAsset> assets) {
    if (auto valid = validate_bundle_spec(spec); !valid) return fail(valid.error());
    Result<std::filesystem::path, BundleError> final_path = resolve_bundle_target(spec, target);
    if (!final_path) return fail(final_path.error());

    DocumentEntry document{kDocumentEntry, pretty_json(write_document)};
    if (auto checked = check_entry_size(kDocumentEntry, document.bytes.size(), spec.max_document_bytes); !checked) {
        return fail(checked.error());
    }
    // The document comes from the caller's callback, so its header is read back from the finished
    // bytes; the schema version found there is the one the manifest records.
    Result<DocumentHeader, BundleError> header = read_document_header(spec, document.bytes, true);
    if (!header) return fail(header.error());

    Result<std::vector<MeasuredAsset>, BundleError> measured = measure_local_assets(spec, std::move(assets));
    if (!measured) return fail(measured.error());
    // Compares unsigned bytes because plain char may be signed: 0xC3 would then count as -61 and
    // sort before 'z' (122) instead of after it. The sorted vector feeds both manifest and
    // archive, so both list the assets in the same order.
    std::stable_sort(measured->begin(), measured->end(), [](const MeasuredAsset& a, const MeasuredAsset& b) {
        return std::lexicographical_compare(a.manifest.entry.begin(), a.manifest.entry.end(), b.manifest.entry.begin(),
                                            b.manifest.entry.end(), [](char x, char y) {
                                                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                                            });
    });
    // The 2 stands for the manifest and the document: with the default limit of 64, 62 assets fit
    // and 63 fail.
    const uint64_t entries = measured->size() + 2;
    if (entries > spec.max_entries) return fail(bundle_error::TooManyEntries{entries, spec.max_entries});

    // Size and hash describe document.bytes as they are now; changing the string after this point
    // would make the manifest disagree with the stored entry.
    BundleManifest bundle_manifest{kBundleVersion, spec.product, header->schema_version,
                                   {std::string(kDocumentEntry), document.bytes.size(), sha256_hex(document.bytes)},
                                   {}};
    for (const MeasuredAsset& asset : *measured) bundle_manifest.assets.push_back(asset.manifest);
    DocumentEntry manifest{kManifestEntry, write_bundle_manifest(bundle_manifest)};
    if (auto checked = check_entry_size(kManifestEntry, manifest.bytes.size(), spec.max_manifest_bytes); !checked) {
        return fail(checked.error());
    }
    // The manifest's own size counts toward the total, so this check has to wait until the
    // manifest is serialized.
    if (auto total = expanded_total(document.bytes.size(), manifest.bytes.size(), *measured, spec.max_expanded_bytes);
        !total) {
        return fail(total.error());
    }
    for (DocumentEntry* entry : {&manifest, &document}) {
        Result<EntryCompression, BundleError> chosen =
            choose_entry_compression(entry->entry, entry->bytes, spec.max_compression_ratio);
        if (!chosen) return fail(chosen.error());
        entry->compression = *chosen;
    }
    if (auto published = publish_bundle(*final_path, manifest, document, *measured); !published) {
        return fail(published.error());
    }
    return *final_path;
}

}  // namespace veltrane
