/*
 * Implements two libzip callback sources, one that takes the bytes of the archive being written
 * and one that supplies an asset's bytes to be stored. libzip drives each through a command
 * switch: written bytes gather in the caller's state until a block fills, the position jumps or
 * the write is committed, while asset bytes are counted and hashed on their way through and judged
 * at the end. A failure is recorded twice: in detail in the caller's state, and as a libzip error
 * code that makes the archive operation fail.
 */
#include "engine/bundle/zip_write_sources.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <algorithm>

#include "engine/bundle/asset_blocks.h"
#include "engine/bundle/bundle_checks.h"
#include "engine/bundle/sha256.h"

namespace veltrane {
namespace {

// Answers ZIP_SOURCE_ERROR for both callbacks: after a command has returned -1, libzip asks for
// the reason, and the stored libzip and system codes are copied into `data`.
zip_int64_t report_error(zip_error_t& error, void* data, zip_uint64_t length) {
    return zip_error_to_data(&error, data, length);
}

// --- The archive file -----------------------------------------------------------------------------

struct ArchiveFileSource {
    ArchiveFileState* state;
    zip_error_t error;
};

// Hands the gathered bytes to the file; false (with the failure kept) when the file refuses them.
bool flush_pending(ArchiveFileSource& source) {
    // On failure the gathered bytes stay in `pending`, because they are cleared only after the
    // file has accepted them. Clearing keeps the vector's capacity, so the next block needs no new
    // allocation.
    ArchiveFileState& state = *source.state;
    if (state.pending.empty()) return true;
    const auto at = static_cast<off_t>(state.pending_at);
    if (auto written = state.file->write_all_at(at, state.pending.data(), state.pending.size()); !written) {
        // A later failure must not replace the first, which is the one the caller returns.
        if (!state.failure) {
            state.failure = io_error_at(state.final_path, "writing a project bundle entry", written.error());
        }
        zip_error_set(&source.error, ZIP_ER_WRITE, written.error().os_error);
        return false;
    }
    state.file->start_writeback(at, state.pending.size());
    state.pending.clear();
    return true;
}

// Gathers `data` at the current position: a write that does not continue the gathered bytes flushes them first.
zip_int64_t gather_write(ArchiveFileSource& source, const void* data, zip_uint64_t length) {
    // With 100 bytes gathered from offset 0, a write at position 100 continues the block. After a
    // seek back to 30 the position no longer equals 0 + 100, so the block is flushed and a new one
    // starts at 30.
    ArchiveFileState& state = *source.state;
    if (!state.pending.empty() && state.position != state.pending_at + state.pending.size() && !flush_pending(source)) {
        return -1;
    }
    if (state.pending.empty()) {
        state.pending.reserve(kAssetBlockBytes);
        state.pending_at = state.position;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The whole write is appended even when it passes kAssetBlockBytes, so a flushed block can be
    // larger than that, and a commit can flush a smaller one.
    state.pending.insert(state.pending.end(), bytes, bytes + length);
    state.position += length;
    // The length is the furthest position written, not the latest: rewriting an earlier header
    // must not shorten it, since seeks relative to the end are computed from it.
    state.length = std::max(state.length, state.position);
    if (state.pending.size() >= kAssetBlockBytes && !flush_pending(source)) return -1;
    return static_cast<zip_int64_t>(length);
}

zip_int64_t archive_file_callback(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& source = *static_cast<ArchiveFileSource*>(user);
    ArchiveFileState& state = *source.state;
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_STAT: {
            // The file was just created: an empty archive that ZIP_TRUNCATE starts afresh.
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = 0;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_REMOVE:
            return 0;
        case ZIP_SOURCE_COMMIT_WRITE:
            // The last block is usually not full, so nothing but this flush brings it to the file.
            return flush_pending(source) ? 0 : -1;
        case ZIP_SOURCE_ROLLBACK_WRITE:
            // Drops only what is still gathered; blocks flushed earlier remain in the file.
            state.pending.clear();
            return 0;
        case ZIP_SOURCE_READ:
            // Zero bytes means end of data, which agrees with the size of 0 reported by the stat
            // command.
            return 0;
        case ZIP_SOURCE_SEEK:
        case ZIP_SOURCE_TELL:
            return 0;
        case ZIP_SOURCE_WRITE:
            return gather_write(source, data, length);
        case ZIP_SOURCE_SEEK_WRITE: {
            // Computes the target from the current position or the length and rejects one outside
            // the archive, leaving the reason in the source's error. Nothing is flushed here: the
            // next write compares positions and flushes only if the seek really broke the run.
            const zip_int64_t to = zip_source_seek_compute_offset(state.position, state.length, data, length,
                                                                  &source.error);
            if (to < 0) return -1;
            state.position = static_cast<uint64_t>(to);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return static_cast<zip_int64_t>(state.position);
        case ZIP_SOURCE_ERROR:
            return report_error(source.error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&source.error);
            // Frees the callback's own struct; the ArchiveFileState it points to belongs to the
            // caller and can still be asked for its failure.
            delete &source;
            return 0;
        default:
            zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// --- One asset entry ------------------------------------------------------------------------------

struct AssetEntrySource {
    // Reading progress lives here rather than in the caller's state, and ZIP_SOURCE_OPEN resets
    // it. `digest` is empty until the first open, so a read must come after one.
    AssetEntryState* state;
    zip_error_t error;
    uint64_t total = 0;
    uint64_t bytes_offset = 0;  // for assets held in memory
    std::optional<Sha256> digest;
};

// Keeps the first failure and tells libzip the read failed.
zip_int64_t asset_failure(AssetEntrySource& source, BundleError error) {
    // libzip gets a general read error; the exact cause is kept in the state, where the first one
    // wins.
    if (!source.state->failure) source.state->failure = std::move(error);
    zip_error_set(&source.error, ZIP_ER_READ, EIO);
    return -1;
}

// One chunk of the asset for libzip, counted and hashed; the end checks size and digest.
zip_int64_t read_asset_chunk(AssetEntrySource& source, void* data, zip_uint64_t length) {
    MeasuredAsset& asset = *source.state->asset;
    const AssetManifest& manifest = asset.manifest;
    const std::size_t want = static_cast<std::size_t>(std::min<zip_uint64_t>(length, kAssetBlockBytes));
    std::size_t n = 0;
    if (auto* bytes = std::get_if<AssetBytes>(&asset.source)) {
        // The offset is clamped to the size before the subtraction, so the unsigned remainder
        // cannot wrap. With 10 bytes and an offset of 8, a request for 4 copies 2, and the next
        // request finds 0 left.
        n = std::min<std::size_t>(want, bytes->size() - std::min<uint64_t>(source.bytes_offset, bytes->size()));
        std::memcpy(data, bytes->data() + source.bytes_offset, n);
        source.bytes_offset += n;
    } else {
        Result<std::size_t, IoError> read =
            std::get<std::unique_ptr<AssetStream>>(asset.source)->read(std::span(static_cast<uint8_t*>(data), want));
        if (!read) return asset_failure(source, io_error_at(manifest.original_name, "reading a declared asset", read.error()));
        n = *read;
    }
    // Only the end of the data can show that an asset is too short or has other content. For a
    // manifest size of 10, a source that ends after 6 bytes fails here with a size mismatch before
    // its digest is compared.
    if (n == 0) {
        if (source.total != manifest.size_bytes) {
            return asset_failure(source, bundle_error::SizeMismatch{manifest.entry, manifest.size_bytes, source.total});
        }
        if (!digest_matches(source.digest->finish_hex(), manifest.sha256)) {
            return asset_failure(source, bundle_error::DigestMismatch{manifest.entry});
        }
        return 0;
    }
    // An unsigned sum that wraps comes out smaller than before, which is what this detects.
    if (source.total + n < source.total) return asset_failure(source, bundle_error::SizeOverflow{});
    source.total += n;
    // Stops an asset that is too long at the first chunk past its declared size instead of copying
    // the rest: with 10 declared, chunks of 6 and 6 fail at the second.
    if (source.total > manifest.size_bytes) {
        return asset_failure(source, bundle_error::SizeMismatch{manifest.entry, manifest.size_bytes, source.total});
    }
    source.digest->update(std::span<const uint8_t>(static_cast<const uint8_t*>(data), n));
    return static_cast<zip_int64_t>(n);
}

zip_int64_t asset_entry_callback(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& source = *static_cast<AssetEntrySource*>(user);
    MeasuredAsset& asset = *source.state->asset;
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        case ZIP_SOURCE_OPEN:
            // Each open starts a complete new pass: count, offset, hash and stream position must
            // all return to the start together, or the checks at the end would mix two passes.
            source.total = 0;
            source.bytes_offset = 0;
            source.digest.emplace();
            if (auto* stream = std::get_if<std::unique_ptr<AssetStream>>(&asset.source)) {
                if (auto rewound = (*stream)->seek_to_start(); !rewound) {
                    return asset_failure(source, io_error_at(asset.manifest.original_name, "rewinding a local asset",
                                                             rewound.error()));
                }
            }
            return 0;
        case ZIP_SOURCE_READ:
            return read_asset_chunk(source, data, length);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            // Reports the declared size before a byte has been read; read_asset_chunk later holds
            // the data to it.
            st->size = asset.manifest.size_bytes;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return report_error(source.error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&source.error);
            delete &source;
            return 0;
        default:
            zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// Hands `source` to libzip as the user data of `callback`; on failure it is freed here.
template <typename Source>
zip_source* function_source(zip_source_callback callback, Source* source) {
    // The source's error must be ready before libzip can call the callback, which may happen
    // during creation. Once creation succeeds, the ZIP_SOURCE_FREE command deletes the struct, so
    // the branch below is the only other place that does.
    zip_error_init(&source->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source* made = zip_source_function_create(callback, source, &error);
    zip_error_fini(&error);
    if (!made) {
        zip_error_fini(&source->error);
        delete source;
    }
    return made;
}

}  // namespace

zip_source* archive_file_source(ArchiveFileState& state) {
    return function_source(archive_file_callback, new ArchiveFileSource{&state, {}});
}

zip_source* asset_entry_source(AssetEntryState& state) {
    return function_source(asset_entry_callback, new AssetEntrySource{&state, {}, 0, 0, std::nullopt});
}

}  // namespace veltrane
