#pragma once
// Reading a bundle: the archive, the manifest and the document must agree with each other and with the
// kind's limits before anything is returned; assets are copied out one at a time on request, each time
// checking the archive again and verifying the asset's size and SHA-256 while copying.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_manifest.h"
#include "engine/bundle/bundle_spec.h"
#include "engine/json/json_error.h"
#include "platform/files/io_error.h"

namespace veltrane {

// Receives an asset's bytes in order; an error refuses them and ends the copy.
class AssetSink {
public:
    virtual ~AssetSink() = default;
    virtual Result<void, IoError> write(std::span<const uint8_t> bytes) = 0;
};

// An opened bundle holds no open file: each asset copy opens and checks the file again.
template <typename Document>
struct OpenedBundle {
    std::filesystem::path path;
    BundleSpec spec;
    Document document;
    BundleManifest manifest;
};

// What opening checked, before the document is read as the kind's record.
struct VerifiedBundle {
    BundleManifest manifest;
    std::string document_bytes;
};

// Opens the bundle at `path` and checks everything but the document's own record.
Result<VerifiedBundle, BundleError> read_verified_bundle(const BundleSpec& spec, const std::filesystem::path& path);

// The kind's document reader turns the verified "project.json" into its record.
template <typename Document>
using DocumentReader = std::function<Result<Document, JsonError>(std::string_view)>;

template <typename Document>
Result<OpenedBundle<Document>, BundleError> read_project_bundle(const BundleSpec& spec,
                                                                const std::filesystem::path& path,
                                                                const DocumentReader<Document>& read_document) {
    Result<VerifiedBundle, BundleError> verified = read_verified_bundle(spec, path);
    if (!verified) return fail(verified.error());
    Result<Document, JsonError> document = read_document(verified->document_bytes);
    if (!document) return fail(bundle_error::Json{"deserializing the project document", document.error()});
    return OpenedBundle<Document>{path, spec, std::move(*document), std::move(verified->manifest)};
}

// Copies the declared asset `entry` of the bundle at `path` to `sink`. The sink may hold part of the
// asset when this fails; the caller discards it then.
Result<void, BundleError> open_declared_asset(const std::filesystem::path& path, const BundleSpec& spec,
                                              const BundleManifest& manifest, std::string_view entry, AssetSink& sink);

template <typename Document>
Result<void, BundleError> open_declared_asset(const OpenedBundle<Document>& opened, std::string_view entry,
                                              AssetSink& sink) {
    return open_declared_asset(opened.path, opened.spec, opened.manifest, entry, sink);
}

// What the reader requires of a manifest's values: format, product, schema range, names, digests and
// the kind's limits.
Result<void, BundleError> validate_bundle_manifest(const BundleSpec& spec, const BundleManifest& manifest);

}  // namespace veltrane
