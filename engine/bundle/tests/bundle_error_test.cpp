/*
 * Checks the text that BundleError produces for its variants, and that io_error_at keeps the
 * details of the I/O failure it wraps. The messages are compared in full, so changing a word, the
 * field order or the number formatting fails here. Other tests in this folder compare the same
 * strings, so a change of wording has to be made in each place.
 */
#include "engine/bundle/bundle_error.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

using namespace bundle_error;

// The records are filled by position, so a row with two fields of the same type also guards their
// order. Different values are used for that reason: swapping 100 and 90 in SizeMismatch would
// change the text.
TEST(BundleError, EveryVariantFormatsItsFixedText) {
    const struct {
        // Each row converts a plain record into the error, which selects the variant's
        // alternative; index() reads that choice back below.
        BundleError error;
        const char* text;
    } cases[] = {
        {InvalidSpec{"schema range must be non-zero and ordered"},
         "invalid bundle specification: schema range must be non-zero and ordered"},
        {InvalidDocument{"top-level JSON value must be an object"},
         "invalid project document: top-level JSON value must be an object"},
        // Found first in the text, though expected comes first in the record.
        {ProductMismatch{"veltrane", "other"}, "project belongs to 'other', expected 'veltrane'"},
        {UnsupportedSchema{7, 1, 1}, "project schema version 7 is unsupported; expected 1 through 1"},
        {UnsupportedSchema{18'446'744'073'709'551'615u, 1, 4'294'967'295u},
         "project schema version 18446744073709551615 is unsupported; expected 1 through 4294967295"},
        {UnsupportedBundleVersion{2, 1}, "bundle format version 2 is unsupported; expected 1"},
        {UnsafeEntryPath{"../a"}, "unsafe ZIP entry path '../a'"},
        {ReservedEntry{"manifest.json"}, "ZIP entry 'manifest.json' is reserved by the project bundle format"},
        {DuplicateEntry{"Project.json"}, "duplicate ZIP entry 'Project.json'"},
        {UnsafeOriginalName{"a/b"}, "unsafe original asset name 'a/b'"},
        {InvalidMediaType{"audio/source.f32", "x\ty"}, "asset 'audio/source.f32' has invalid media type 'x\ty'"},
        {InvalidDigest{"project.json"}, "entry 'project.json' has an invalid SHA-256 digest"},
        {TooManyEntries{5, 4}, "bundle has 5 entries; maximum is 4"},
        {EntryTooLarge{"a.bin", 1'000'001, 1'000'000}, "entry 'a.bin' has 1000001 bytes; maximum is 1000000"},
        {BundleTooLarge{4'294'967'297u, 4'294'967'296u}, "bundle expands to 4294967297 bytes; maximum is 4294967296"},
        // Compressed size first in the text, uncompressed first in the record.
        {CompressionRatioExceeded{"project.json", 300'000, 1'000, 200},
         "entry 'project.json' expands from 1000 to 300000 bytes, above the 200:1 limit"},
        {UnsupportedCompression{"a.bin"}, "entry 'a.bin' uses unsupported ZIP compression"},
        {CompressedAsset{"a.bin"}, "asset entry 'a.bin' must be stored without ZIP compression"},
        {NotRegularFile{"a.bin"}, "ZIP entry 'a.bin' is not a regular file"},
        {MissingEntry{"project.json"}, "bundle is missing entry 'project.json'"},
        {UnreferencedEntry{"notes.txt"}, "bundle contains unreferenced entry 'notes.txt'"},
        // Actual size first in the text, expected first in the record.
        {SizeMismatch{"project.json", 100, 90}, "entry 'project.json' has 90 bytes; expected 100"},
        {DigestMismatch{"a.bin"}, "entry 'a.bin' failed SHA-256 verification"},
        {UndeclaredAsset{"project.json"}, "bundle has no declared asset 'project.json'"},
        {SizeOverflow{}, "bundle size calculation overflowed"},
        {io_error_at("/tmp/missing", "locating the bundle directory",
                     IoError{IoErrorKind::NotFound, 0, "bundle directory does not exist"}),
         "I/O error while locating the bundle directory at /tmp/missing: bundle directory does not exist"},
        {Zip{"opening the project bundle", "Not a zip archive"},
         "ZIP error while opening the project bundle: Not a zip archive"},
        {Json{"deserializing the bundle manifest", JsonError{"missing field `assets`", 3, 7}},
         "JSON error while deserializing the bundle manifest: missing field `assets` at line 3 column 7"},
    };
    // One flag per alternative, sized from the variant type itself so that index() stays within
    // bounds.
    std::vector<bool> seen(std::variant_size_v<BundleError::Variant>, false);
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.text(), c.text);
        // Marks the alternative, not the row: the two UnsupportedSchema rows set the same flag, so
        // 28 rows give 27 marks.
        seen[c.error.data.index()] = true;
    }
    // Deleting the sole row of an alternative brings the count to 26 and fails. A new alternative
    // needs a row above and a higher number here.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 27);
}

TEST(BundleError, IoErrorAtKeepsTheKindAndPrintsMalformedPathBytesAsReplacements) {
    // FF can never occur in UTF-8, and C3 starts a two-byte sequence that the following "n" does
    // not continue. Each is therefore a malformed byte of its own and becomes one U+FFFD (EF BF
    // BD), while "name" survives intact.
    const BundleError error = io_error_at(std::string("/tmp/bad\xff\xc3name"), "opening the project bundle",
                                          IoError{IoErrorKind::PermissionDenied, 13, "Permission denied"});
    // std::get throws for another alternative, so this line also proves that io_error_at builds an
    // Io error.
    const auto& io = std::get<Io>(error.data);
    EXPECT_EQ(io.error.kind, IoErrorKind::PermissionDenied);
    EXPECT_EQ(io.path.native(), "/tmp/bad\xff\xc3name");  // a copy of the path as given
    // Replacement happens only when the text is made; the stored path keeps its raw bytes, so it
    // still names the same file.
    EXPECT_EQ(error.text(),
              "I/O error while opening the project bundle at /tmp/bad\xEF\xBF\xBD\xEF\xBF\xBDname: Permission denied");
    // Well-formed sequences of two and four bytes pass through unchanged.
    EXPECT_EQ(display_path("caf\xC3\xA9/\xF0\x9F\x8E\xB5"), "caf\xC3\xA9/\xF0\x9F\x8E\xB5");
}

}  // namespace
}  // namespace veltrane
