#pragma once
// "manifest.json" of every bundle: the bundle format and product, the document entry and each asset
// entry with its size and SHA-256 digest. Written pretty, read strictly; the reader checks only shape
// and integer widths, the bundle reader checks the values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "engine/json/json_error.h"

namespace veltrane {

struct DocumentManifest {
    std::string entry;
    uint64_t size_bytes = 0;
    std::string sha256;
    friend bool operator==(const DocumentManifest&, const DocumentManifest&) = default;
};

struct AssetManifest {
    std::string entry;
    std::string original_name;
    std::string media_type;
    uint64_t size_bytes = 0;
    std::string sha256;
    friend bool operator==(const AssetManifest&, const AssetManifest&) = default;
};

struct BundleManifest {
    uint32_t bundle_version = 0;
    std::string product;
    uint32_t document_schema_version = 0;
    DocumentManifest document;
    std::vector<AssetManifest> assets;
    friend bool operator==(const BundleManifest&, const BundleManifest&) = default;
};

// The manifest in the pretty style.
std::string write_bundle_manifest(const BundleManifest& manifest);

Result<BundleManifest, JsonError> read_bundle_manifest(std::string_view bytes);

}  // namespace veltrane
