#pragma once
// Writing a bundle: everything is checked, measured and hashed before a byte reaches the disk; the zip
// archive is written into a temporary file beside the target, every asset is verified again while it is
// copied, and only the finished file replaces the target.
//
// Layout: "manifest.json", the kind's document "project.json", then the assets in ascending byte order of
// their paths. Documents are deflated unless that would exceed the kind's expansion ratio; assets are
// stored. No folder entries, no comment, permissions 0600.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_manifest.h"
#include "engine/bundle/bundle_spec.h"
#include "engine/bundle/local_asset.h"
#include "engine/json/json_writer.h"

namespace veltrane {

// Writes the kind's document; its top level must hold "product" and "schemaVersion".
using DocumentWriter = std::function<void(JsonWriter&)>;

// The final path (the target with the kind's extension added when it lacked it), or the first failure;
// nothing has changed at the target on failure.
Result<std::filesystem::path, BundleError> write_project_bundle(const BundleSpec& spec,
                                                                const std::filesystem::path& target,
                                                                const DocumentWriter& write_document,
                                                                std::vector<LocalAsset> assets);

enum class EntryCompression { Deflate, Store };

// Deflate unless deflating `bytes` would expand by more than `ratio`:1 on reading; the trial runs in memory.
Result<EntryCompression, BundleError> choose_entry_compression(std::string_view entry, std::string_view bytes,
                                                               uint64_t ratio);

struct DocumentEntry {
    std::string_view entry;
    std::string bytes;
    EntryCompression compression = EntryCompression::Deflate;
};

// Writes the archive into the atomic output file for `final_path` and moves it into place.
Result<void, BundleError> publish_bundle(const std::filesystem::path& final_path, const DocumentEntry& manifest,
                                         const DocumentEntry& document, std::vector<MeasuredAsset>& assets);

}  // namespace veltrane
