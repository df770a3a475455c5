#pragma once
// The writer's first pass over its assets: every declaration checked, every size measured and every
// digest taken before anything is written.

#include <string_view>
#include <vector>

#include "base/result.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_spec.h"
#include "engine/bundle/local_asset.h"

namespace veltrane {

// The assets in the given order, or the first failure. Consumes the assets' sources.
Result<std::vector<MeasuredAsset>, BundleError> measure_local_assets(const BundleSpec& spec,
                                                                     std::vector<LocalAsset> assets);

// Reads the stream from its start, never more than `length` + 1 bytes, and leaves it at its start again.
// `name` is the path in messages. A length other than `length` is SizeMismatch.
Result<std::string, BundleError> hash_local_asset(AssetStream& stream, std::string_view name, uint64_t length);

// A stream over a local file opened without following a link and without blocking; a link, folder, FIFO
// or device is NotRegularFile(entry). Gives the stream and the file's length.
struct OpenedAssetFile {
    std::unique_ptr<AssetStream> stream;
    uint64_t size = 0;
};
Result<OpenedAssetFile, BundleError> open_asset_file(const std::filesystem::path& path, std::string_view entry);

}  // namespace veltrane
