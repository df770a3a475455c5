#pragma once
// Checks of single values that the bundle reader and writer share.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/bundle_spec.h"

namespace veltrane {

struct DocumentHeader {
    std::string product;
    uint32_t schema_version = 0;
};

// `EntryTooLarge` when `size` is above `limit`.
Result<void, BundleError> check_entry_size(std::string_view entry, uint64_t size, uint64_t limit);

// Passes when nothing expands, or when compressed × ratio reaches the uncompressed size (a product
// beyond 64 bits counts as reaching it).
Result<void, BundleError> check_compression_ratio(std::string_view entry, uint64_t uncompressed, uint64_t compressed,
                                                  uint64_t ratio);

// `expected` must be a digest in either letter case and equal the SHA-256 of `bytes`.
Result<void, BundleError> verify_entry_digest(std::string_view entry, std::string_view bytes,
                                              std::string_view expected);

// Whether a finished digest matches the declared one, ignoring letter case.
bool digest_matches(std::string_view actual_hex, std::string_view expected);

// The "product" and "schemaVersion" at the top of a document. Exact mode accepts only the BundleSpec's
// highest version (for writing); range mode accepts the BundleSpec's whole range (for reading).
Result<DocumentHeader, BundleError> read_document_header(const BundleSpec& spec, std::string_view bytes, bool exact);

}  // namespace veltrane
