/*
 * Builds and checks the names and limits that describe one kind of bundle, and works out the file
 * path for such a bundle. new_bundle_spec sets the identity and leaves the limits as BundleSpec
 * initialises them; project_bundle_spec then puts its own in place. Building a spec validates
 * nothing, so validate_bundle_spec has to run before the limits are relied on. normalize_extension
 * serves both as a check and as the source of the suffix that resolve_bundle_target appends.
 */
#include "engine/bundle/bundle_spec.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "engine/bundle/bundle_names.h"

namespace veltrane {
namespace {

// Takes 1 to 128 lowercase letters, digits and inner hyphens: "my-app2" passes, "My-app" and
// "app-" do not.
bool is_kebab_case_id(std::string_view id) {
    if (id.empty() || id.size() > 128 || id.front() == '-' || id.back() == '-') return false;
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

bool is_extension_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

BundleError invalid_spec(std::string message) { return bundle_error::InvalidSpec{std::move(message)}; }

// The text after the last "." of a file name; none when the only "." is its first character.
std::optional<std::string_view> own_extension(std::string_view file_name) {
    const size_t dot = file_name.rfind('.');
    // ".vtproject" counts as a name without an extension. "song." has an empty one, which equals
    // no normalized extension, since those are never empty.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return file_name.substr(dot + 1);
}

}  // namespace

BundleSpec new_bundle_spec(std::string product, std::string extension, uint32_t schema_version) {
    BundleSpec spec;
    spec.product = std::move(product);
    spec.extension = std::move(extension);
    spec.min_schema_version = schema_version;
    spec.max_schema_version = schema_version;
    return spec;
}

BundleSpec project_bundle_spec() {
    BundleSpec spec = new_bundle_spec("veltrane", "vtproject", 1);
    // The manifest, the document and at most two assets.
    spec.max_entries = 4;
    spec.max_manifest_bytes = 16'384;
    spec.max_document_bytes = 32'768;
    spec.max_asset_bytes = 576'000'000;       // the longest track: 72,000,000 stereo frames of 8 bytes
    // 2 x 576,000,000 + 16,384 + 32,768 = 1,152,049,152. A change to one of the limits above has
    // to be carried into this number by hand.
    spec.max_expanded_bytes = 1'152'049'152;  // two such tracks plus the manifest and the document
    spec.max_compression_ratio = 200;
    spec.max_entry_name_bytes = 255;
    spec.max_original_name_bytes = 255;
    return spec;
}

// Drops one leading dot at most, so ".vtproject" and "vtproject" give the same result while
// "..vtproject" fails on its second dot. The limit of 32 applies after the dot is gone, and letter
// case is kept.
Result<std::string, BundleError> normalize_extension(const BundleSpec& spec) {
    std::string_view extension = spec.extension;
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    if (extension.empty() || extension.size() > 32 ||
        !std::all_of(extension.begin(), extension.end(), is_extension_char)) {
        return fail(invalid_spec("extension must contain only ASCII letters, digits, or hyphens"));
    }
    return std::string(extension);
}

Result<void, BundleError> validate_bundle_spec(const BundleSpec& spec) {
    if (!is_kebab_case_id(spec.product)) {
        return fail(invalid_spec("product must be a non-empty kebab-case identifier"));
    }
    if (auto extension = normalize_extension(spec); !extension) return fail(extension.error());
    if (spec.min_schema_version < 1 || spec.min_schema_version > spec.max_schema_version) {
        return fail(invalid_spec("schema range must be non-zero and ordered"));
    }
    const uint64_t other_limits[] = {spec.max_manifest_bytes,     spec.max_document_bytes,    spec.max_asset_bytes,
                                     spec.max_expanded_bytes,     spec.max_compression_ratio, spec.max_entry_name_bytes,
                                     spec.max_original_name_bytes};
    // max_entries is tested apart from the others because 1 is too low as well:
    // validate_bundle_manifest subtracts the two reserved entries from it.
    if (spec.max_entries < 2 ||
        std::find(std::begin(other_limits), std::end(other_limits), 0u) != std::end(other_limits)) {
        return fail(invalid_spec("all limits must be non-zero and max_entries must include two reserved entries"));
    }
    return {};
}

// Adds the extension where it is missing and never replaces one. With "vtproject", "song" becomes
// "song.vtproject", "song.v2" becomes "song.v2.vtproject", and "song.VTPROJECT" stays as it is.
Result<std::filesystem::path, BundleError> resolve_bundle_target(const BundleSpec& spec,
                                                                 const std::filesystem::path& target) {
    Result<std::string, BundleError> extension = normalize_extension(spec);
    if (!extension) return fail(extension.error());

    // A target that ends in a separator has an empty file name and is refused below.
    const std::filesystem::path file_name = target.filename();
    if (file_name.empty() || file_name == "." || file_name == "..") {
        return fail(invalid_spec("bundle target must have a file name"));
    }

    std::filesystem::path final_path = target;
    // `own` is a view into `file_name`, so that local must outlive it; a view into a temporary
    // path would dangle.
    const std::optional<std::string_view> own = own_extension(file_name.native());
    // A malformed UTF-8 extension never matches: the display form would differ from the bytes.
    if (!own || display_path(std::string(*own)) != *own || !equal_ignoring_ascii_case(*own, *extension)) {
        final_path += "." + *extension;
    }

    // A bare file name has no parent path, so the current directory is tested instead.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code error;
    // The overload with an error code does not throw; a folder that cannot be examined gives false
    // and is reported as not existing. No folder is created here.
    if (!std::filesystem::is_directory(folder, error)) {
        return fail(io_error_at(folder, "locating the bundle directory",
                                IoError{IoErrorKind::NotFound, 0, "bundle directory does not exist"}));
    }
    return final_path;
}

}  // namespace veltrane
