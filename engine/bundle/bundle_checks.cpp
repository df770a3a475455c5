/*
 * Holds the rules for single values: an entry's size, its compression ratio, its digest and the
 * two header fields of a document. The functions keep no state and return a failure for the caller
 * to pass on. The limits come in as arguments or from the BundleSpec.
 */
#include "engine/bundle/bundle_checks.h"

#include <limits>

#include "base/numbers.h"
#include "engine/bundle/bundle_names.h"
#include "engine/bundle/sha256.h"
#include "engine/json/json_value.h"

namespace veltrane {

Result<void, BundleError> check_entry_size(std::string_view entry, uint64_t size, uint64_t limit) {
    if (size > limit) return fail(bundle_error::EntryTooLarge{std::string(entry), size, limit});
    return {};
}

Result<void, BundleError> check_compression_ratio(std::string_view entry, uint64_t uncompressed, uint64_t compressed,
                                                  uint64_t ratio) {
    if (uncompressed == 0) return {};
    // Dividing first avoids a product that wraps to a small number, and the test for 0 avoids
    // dividing by zero. With ratio 100 and 10 compressed bytes, 1000 bytes pass and 1001 fail. An
    // entry that claims content from 0 compressed bytes fails at any ratio.
    const bool product_overflows = ratio != 0 && compressed > std::numeric_limits<uint64_t>::max() / ratio;
    if (product_overflows || compressed * ratio >= uncompressed) return {};
    return fail(bundle_error::CompressionRatioExceeded{std::string(entry), uncompressed, compressed, ratio});
}

bool digest_matches(std::string_view actual_hex, std::string_view expected) {
    return equal_ignoring_ascii_case(actual_hex, expected);
}

Result<void, BundleError> verify_entry_digest(std::string_view entry, std::string_view bytes,
                                              std::string_view expected) {
    // A malformed digest is reported as such before any hashing, and so is not mistaken for
    // damaged content.
    if (!is_sha256_hex(expected)) return fail(bundle_error::InvalidDigest{std::string(entry)});
    if (!digest_matches(sha256_hex(bytes), expected)) return fail(bundle_error::DigestMismatch{std::string(entry)});
    return {};
}

Result<DocumentHeader, BundleError> read_document_header(const BundleSpec& spec, std::string_view bytes, bool exact) {
    Result<JsonValue, JsonError> value = read_json_value(bytes);
    if (!value) return fail(bundle_error::Json{"reading the project document header", value.error()});
    if (!std::holds_alternative<JsonObject>(value->data)) {
        return fail(bundle_error::InvalidDocument{"top-level JSON value must be an object"});
    }

    // The product is settled before the version is looked at, so another product's document is
    // reported as a mismatch of product, not of schema.
    const JsonValue* product = value->member("product");
    if (!product || !std::holds_alternative<std::string>(product->data)) {
        return fail(bundle_error::InvalidDocument{"missing string field 'product'"});
    }
    DocumentHeader header;
    header.product = std::get<std::string>(product->data);
    if (header.product != spec.product) return fail(bundle_error::ProductMismatch{spec.product, header.product});

    // Only a plain non-negative integer counts: "1.0", "1e0" and "-1" do not.
    const JsonValue* schema = value->member("schemaVersion");
    // A missing field, a value that is not a number and a number that does not parse all end in an
    // empty version and share one error.
    const JsonNumber* number = schema ? std::get_if<JsonNumber>(&schema->data) : nullptr;
    const std::optional<uint64_t> version = number ? parse_number<uint64_t>(number->text) : std::nullopt;
    if (!version) return fail(bundle_error::InvalidDocument{"missing unsigned integer field 'schemaVersion'"});

    const uint32_t lower = exact ? spec.max_schema_version : spec.min_schema_version;
    if (*version < lower || *version > spec.max_schema_version) {
        return fail(bundle_error::UnsupportedSchema{*version, lower, spec.max_schema_version});
    }
    // The range check above works on the full 64 bits; narrowing first would turn 4294967297 into
    // 1.
    header.schema_version = static_cast<uint32_t>(*version);
    return header;
}

}  // namespace veltrane
