#pragma once
// libzip sources that the writer hands to the archive library: the archive file itself (the atomic
// output file's temporary file, written through its descriptor) and each asset entry (our stream or
// bytes, verified against the manifest while libzip copies it). libzip reads and writes them only when
// the archive is closed, so each keeps the first failure it meets for the writer to return.

#include <optional>
#include <string>
#include <vector>

#include "engine/bundle/bundle_error.h"
#include "engine/bundle/local_asset.h"
#include "platform/files/temporary_file.h"

struct zip_source;

namespace veltrane {

// The archive library writes in small pieces; they are gathered into blocks of kAssetBlockBytes before they reach
// the file, and the system is asked to start writing each block to the device at once.
struct ArchiveFileState {
    TemporaryFile* file = nullptr;
    std::filesystem::path final_path;  // for messages
    uint64_t position = 0;
    uint64_t length = 0;
    std::optional<BundleError> failure;
    std::vector<uint8_t> pending;  // written at pending_at, not yet in the file
    uint64_t pending_at = 0;
};

struct AssetEntryState {
    MeasuredAsset* asset = nullptr;
    std::optional<BundleError> failure;
};

// Sources over caller-owned state that must outlive the archive; null with `error` set on failure.
zip_source* archive_file_source(ArchiveFileState& state);
zip_source* asset_entry_source(AssetEntryState& state);

}  // namespace veltrane
