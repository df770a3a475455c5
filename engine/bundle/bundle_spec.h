#pragma once
// One kind of bundle (project bundles, preset library entries): whose documents it holds, the extension
// of its files, the document schema versions it accepts and the limits that reading and writing enforce.

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/result.h"
#include "engine/bundle/bundle_error.h"

namespace veltrane {

struct BundleSpec {
    std::string product;
    std::string extension;  // with or without one leading "."
    uint32_t min_schema_version = 1;
    uint32_t max_schema_version = 1;
    uint64_t max_entries = 64;  // counts "manifest.json" and "project.json" too
    uint64_t max_manifest_bytes = 2'097'152;
    uint64_t max_document_bytes = 33'554'432;
    uint64_t max_asset_bytes = 1'073'741'824;
    uint64_t max_expanded_bytes = 4'294'967'296;
    uint64_t max_compression_ratio = 200;  // N of the N:1 expansion limit
    uint64_t max_entry_name_bytes = 255;
    uint64_t max_original_name_bytes = 255;
};

// Both schema bounds set to `schema_version`, the limits to their defaults; checks nothing.
BundleSpec new_bundle_spec(std::string product, std::string extension, uint32_t schema_version);

// The project kind: "veltrane" documents in ".vtproject" files, at most the manifest, the document and
// two audio assets of the largest track.
BundleSpec project_bundle_spec();

Result<void, BundleError> validate_bundle_spec(const BundleSpec& spec);

// The extension without its one leading ".".
Result<std::string, BundleError> normalize_extension(const BundleSpec& spec);

// The path a bundle written to `target` is published at: the target itself when it already ends in the
// kind's extension (in any letter case), else the target with "." and the extension appended. Its
// folder must exist.
Result<std::filesystem::path, BundleError> resolve_bundle_target(const BundleSpec& spec,
                                                                 const std::filesystem::path& target);

}  // namespace veltrane
