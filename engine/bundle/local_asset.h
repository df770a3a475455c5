#pragma once
// What the bundle writer is given to store: an archive path, the names the manifest records and where the
// bytes come from. Stream and file assets are read twice in chunks, once to hash and once to copy.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "base/result.h"
#include "engine/bundle/bundle_manifest.h"
#include "platform/files/io_error.h"

namespace veltrane {

// A readable byte stream that can go back to its start and tell its length by seeking to its end.
class AssetStream {
public:
    virtual ~AssetStream() = default;
    // Up to buffer.size() bytes; 0 at the end.
    virtual Result<std::size_t, IoError> read(std::span<uint8_t> buffer) = 0;
    virtual Result<void, IoError> seek_to_start() = 0;
    // The position reached, which is the stream's length.
    virtual Result<uint64_t, IoError> seek_to_end() = 0;
};

using AssetBytes = std::string;
using AssetFile = std::filesystem::path;
using AssetSource = std::variant<AssetBytes, std::unique_ptr<AssetStream>, AssetFile>;

struct LocalAsset {
    std::string entry;          // archive path, for example "audio/source.f32"
    std::string original_name;  // for example "source.f32"
    std::string media_type;
    AssetSource source;
};

// An asset checked, measured and hashed; a file asset has become a stream over the file opened then.
struct MeasuredAsset {
    AssetManifest manifest;
    std::variant<AssetBytes, std::unique_ptr<AssetStream>> source;
};

}  // namespace veltrane
