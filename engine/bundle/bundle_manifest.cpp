/*
 * Converts a BundleManifest to and from JSON text. Reading uses one table of field readers per
 * object: read_manifest_json holds the top level and hands the nested document object and the
 * asset array to their own readers, which advance the same cursor. Writing emits the same keys by
 * hand, so a key added, renamed or dropped on one side has to change on the other as well. Neither
 * direction judges the values: a manifest that parses may still name the wrong product or hold an
 * unusable digest.
 */
#include "engine/bundle/bundle_manifest.h"

#include "engine/json/json_document.h"
#include "engine/json/json_record.h"
#include "engine/json/json_scalars.h"
#include "engine/json/json_writer.h"

namespace veltrane {
namespace {

bool read_document_manifest(JsonCursor& in, DocumentManifest& document) {
    // The lambdas write straight into `document` through the captured reference, so a read that
    // fails midway can leave it partly filled.
    const JsonField fields[] = {
        {"entry", [&](JsonCursor& c) { return read_json_string(c, document.entry); }},
        {"sizeBytes", [&](JsonCursor& c) { return read_json_unsigned(c, document.size_bytes); }},
        {"sha256", [&](JsonCursor& c) { return read_json_string(c, document.sha256); }},
    };
    return read_json_record(in, "DocumentManifest", fields);
}

bool read_asset_manifest(JsonCursor& in, AssetManifest& asset) {
    const JsonField fields[] = {
        {"entry", [&](JsonCursor& c) { return read_json_string(c, asset.entry); }},
        {"originalName", [&](JsonCursor& c) { return read_json_string(c, asset.original_name); }},
        {"mediaType", [&](JsonCursor& c) { return read_json_string(c, asset.media_type); }},
        {"sizeBytes", [&](JsonCursor& c) { return read_json_unsigned(c, asset.size_bytes); }},
        {"sha256", [&](JsonCursor& c) { return read_json_string(c, asset.sha256); }},
    };
    return read_json_record(in, "AssetManifest", fields);
}

bool read_asset_list(JsonCursor& in, std::vector<AssetManifest>& assets) {
    const JsonToken* open = in.next();
    if (!open) return false;
    if (open->kind != JsonTokenKind::BeginArray) return in.fail_invalid_type(*open, "a sequence");
    while (true) {
        // Only peeks, so the token that opens an asset is still there for read_asset_manifest. The
        // closing bracket is consumed here, which leaves the cursor just past the array; an empty
        // array returns on the first pass with nothing appended.
        const JsonToken* token = in.peek();
        if (!token) return false;
        if (token->kind == JsonTokenKind::EndArray) {
            in.next();
            return true;
        }
        // A fresh record for each element, so no value carries over from the asset before it, and
        // an element that fails to parse is not appended.
        AssetManifest asset;
        if (!read_asset_manifest(in, asset)) return false;
        assets.push_back(std::move(asset));
    }
}

bool read_manifest_json(JsonCursor& in, BundleManifest& manifest) {
    const JsonField fields[] = {
        {"bundleVersion", [&](JsonCursor& c) { return read_json_unsigned(c, manifest.bundle_version); }},
        {"product", [&](JsonCursor& c) { return read_json_string(c, manifest.product); }},
        {"documentSchemaVersion",
         [&](JsonCursor& c) { return read_json_unsigned(c, manifest.document_schema_version); }},
        {"document", [&](JsonCursor& c) { return read_document_manifest(c, manifest.document); }},
        {"assets", [&](JsonCursor& c) { return read_asset_list(c, manifest.assets); }},
    };
    return read_json_record(in, "BundleManifest", fields);
}

}  // namespace

std::string write_bundle_manifest(const BundleManifest& manifest) {
    std::string text;
    // Only a starting capacity: the digests of the document and one asset already take 64 digits
    // each, so the string grows beyond it.
    text.reserve(128);
    JsonWriter out(text, JsonStyle::Pretty);
    out.begin_object();
    out.key("bundleVersion");
    out.u64(manifest.bundle_version);
    out.key("product");
    out.string(manifest.product);
    out.key("documentSchemaVersion");
    out.u64(manifest.document_schema_version);
    out.key("document");
    out.begin_object();
    out.key("entry");
    out.string(manifest.document.entry);
    out.key("sizeBytes");
    out.u64(manifest.document.size_bytes);
    out.key("sha256");
    out.string(manifest.document.sha256);
    out.end_object();
    out.key("assets");
    out.begin_array();
    // Assets keep their vector order. With no assets the key is still written with an empty array,
    // which read_asset_list accepts.
    for (const AssetManifest& asset : manifest.assets) {
        out.begin_object();
        out.key("entry");
        out.string(asset.entry);
        out.key("originalName");
        out.string(asset.original_name);
        out.key("mediaType");
        out.string(asset.media_type);
        out.key("sizeBytes");
        out.u64(asset.size_bytes);
        out.key("sha256");
        out.string(asset.sha256);
        out.end_object();
    }
    out.end_array();
    out.end_object();
    return text;
}

Result<BundleManifest, JsonError> read_bundle_manifest(std::string_view bytes) {
    return read_json_document<BundleManifest>(bytes, read_manifest_json);
}

}  // namespace veltrane
