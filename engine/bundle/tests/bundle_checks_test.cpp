/*
 * Pins the limits and wording of the small rules a bundle is checked against: entry paths, names,
 * media types, digests, sizes, compression ratio and the document header. Each rule is called
 * directly on literal values, with no archive involved. The name rules answer with a bool, while
 * the checks answer with a Result whose error text is compared word for word. Most limits are
 * probed in pairs, the last accepted value beside the first refused one, so a comparison that
 * slips by one fails here.
 */
#include "engine/bundle/bundle_checks.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/bundle/bundle_names.h"

namespace veltrane {
namespace {

// The length limit counts bytes and is inclusive: 255 pass, 256 do not. A path is refused for an
// empty, "." or ".." part, which covers leading, trailing and doubled slashes, and for a colon, a
// backslash or a control character. The C1 controls U+0080 to U+009F are two bytes in UTF-8 (C2 80
// to C2 9F), so C2 A0 is the first accepted value after them.
TEST(BundleNames, EntryPathRule) {
    const struct {
        // A std::string rather than a char pointer, so that the row built with an explicit length
        // of 3 keeps its NUL. Cut at the NUL it would read "a", which is an accepted path.
        std::string path;
        bool safe;
    } cases[] = {
        {"audio/source.f32", true}, {"a", true}, {"a.b/c-d_e f", true}, {"caf\xC3\xA9", true},
        {std::string(255, 'n'), true}, {std::string(256, 'n'), false}, {"", false},
        {"../a", false}, {"a/..", false}, {"/a", false}, {"a/", false}, {"a//b", false}, {"a/./b", false},
        {".", false}, {"c:a", false}, {"a\\b", false}, {std::string("a\0b", 3), false}, {"a\001b", false},
        {"a\x7f", false}, {"a\xC2\x80z", false}, {"a\xC2\x9F", false}, {"a\xC2\xA0", true},
    };
    for (const auto& c : cases) EXPECT_EQ(is_safe_entry_path(c.path, 255), c.safe) << c.path;
}

// An original name is a single component, so a slash that is fine in an entry path is refused
// here.
TEST(BundleNames, OriginalNamesMediaTypesReservedNamesAndDigests) {
    EXPECT_TRUE(is_safe_original_name("source.f32", 255));
    // Just the exact names "." and ".." are refused; leading dots followed by something else are
    // ordinary characters.
    EXPECT_TRUE(is_safe_original_name("..a", 255));
    const std::vector<std::string> unsafe = {"", ".", "..", "a/b", "a\\b", "c:", "a\tb", std::string(256, 'n')};
    for (const std::string& name : unsafe) {
        EXPECT_FALSE(is_safe_original_name(name, 255)) << name;
    }
    EXPECT_TRUE(is_valid_media_type("audio/x-interleaved-stereo-f32le"));
    EXPECT_TRUE(is_valid_media_type(std::string(255, 'm')));
    EXPECT_FALSE(is_valid_media_type(std::string(256, 'm')));
    EXPECT_FALSE(is_valid_media_type(""));
    // C2 85 is U+0085, a control character that a check on single ASCII bytes would miss.
    EXPECT_FALSE(is_valid_media_type("audio/\xC2\x85"));

    EXPECT_TRUE(is_reserved_entry_name("MANIFEST.json"));
    // The comparison ignores case, so an entry differing from a reserved name in case alone cannot
    // sit beside it.
    EXPECT_TRUE(is_reserved_entry_name("Project.JSON"));
    // The whole path is compared, not its last part, so the same file name inside a folder stays
    // usable.
    EXPECT_FALSE(is_reserved_entry_name("audio/project.json"));

    // Exactly 64 hexadecimal digits, in either case; the last line below has the right length but
    // one wrong digit.
    EXPECT_TRUE(is_sha256_hex(std::string(32, 'a') + std::string(32, 'F')));
    EXPECT_FALSE(is_sha256_hex(std::string(63, 'a')));
    EXPECT_FALSE(is_sha256_hex(std::string(65, 'a')));
    EXPECT_FALSE(is_sha256_hex(std::string(63, 'a') + "g"));
}

// An entry passes while uncompressed <= compressed * ratio. With 1,000 bytes at 200:1 the product
// is 200,000, so 200,001 is one too many. Zero compressed bytes allow zero uncompressed bytes and
// nothing more, with no division by zero. In the last row kMax / 200 * 200 is kMax - 15, which
// does not overflow and is still too small.
TEST(BundleChecks, CompressionRatioTable) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    const struct {
        uint64_t uncompressed, compressed, ratio;
        bool passes;
    } cases[] = {
        {200'000, 1'000, 200, true},   {200'001, 1'000, 200, false}, {0, 0, 200, true},
        {1, 0, 200, false},            {200, 1, 200, true},          {201, 1, 200, false},
        {kMax, kMax / 2, 3, true},  // the product overflows: counts as reaching any size
        {kMax, kMax / 200, 200, false},
    };
    for (const auto& c : cases) {
        const Result<void, BundleError> result =
            check_compression_ratio("project.json", c.uncompressed, c.compressed, c.ratio);
        EXPECT_EQ(result.ok(), c.passes) << c.uncompressed << " from " << c.compressed;
    }
    EXPECT_EQ(check_compression_ratio("project.json", 200'001, 1'000, 200).error().text(),
              "entry 'project.json' expands from 1000 to 200001 bytes, above the 200:1 limit");
    // The size limit is inclusive as well: 10 of 10 passes, 11 does not.
    EXPECT_TRUE(check_entry_size("a", 10, 10).ok());
    EXPECT_EQ(check_entry_size("a", 11, 10).error().text(), "entry 'a' has 11 bytes; maximum is 10");
}

TEST(BundleChecks, DocumentHeaderTable) {
    BundleSpec range = new_bundle_spec("veltrane", "vtproject", 1);
    // Widens the range to 1 through 3, so that the exact and the ranged modes give different
    // answers for version 2.
    range.max_schema_version = 3;
    const struct {
        const char* document;
        // When set, only the highest schema version is accepted, which the error shows as
        // "expected 3 through 3".
        bool exact;
        const char* text;  // empty: accepted
    } cases[] = {
        {R"({"product": "veltrane", "schemaVersion": 2})", false, ""},
        {R"({"schemaVersion": 3, "x": [1, {}], "product": "veltrane"})", true, ""},
        {R"({"product": "veltrane", "schemaVersion": 2})", true,
         "project schema version 2 is unsupported; expected 3 through 3"},
        {R"({"product": "veltrane", "schemaVersion": 4})", false,
         "project schema version 4 is unsupported; expected 1 through 3"},
        {R"({"product": "veltrane", "schemaVersion": 0})", false,
         "project schema version 0 is unsupported; expected 1 through 3"},
        {R"({"product": "veltrane", "schemaVersion": 18446744073709551615})", false,
         "project schema version 18446744073709551615 is unsupported; expected 1 through 3"},
        {R"({"product": "veltrane", "schemaVersion": 18446744073709551616})", false,
         "invalid project document: missing unsigned integer field 'schemaVersion'"},
        {R"({"product": "veltrane", "schemaVersion": 1.0})", false,
         "invalid project document: missing unsigned integer field 'schemaVersion'"},
        {R"({"product": "veltrane", "schemaVersion": 1e0})", false,
         "invalid project document: missing unsigned integer field 'schemaVersion'"},
        {R"({"product": "veltrane", "schemaVersion": -1})", false,
         "invalid project document: missing unsigned integer field 'schemaVersion'"},
        {R"({"product": "veltrane", "schemaVersion": "1"})", false,
         "invalid project document: missing unsigned integer field 'schemaVersion'"},
        {R"({"product": "veltrane"})", false,
         "invalid project document: missing unsigned integer field 'schemaVersion'"},
        {R"({"product": "other", "schemaVersion": 1})", false, "project belongs to 'other', expected 'veltrane'"},
        {R"({"product": 1, "schemaVersion": 1})", false, "invalid project document: missing string field 'product'"},
        {R"([{"product": "veltrane", "schemaVersion": 1}])", false,
         "invalid project document: top-level JSON value must be an object"},
        {R"("veltrane")", false, "invalid project document: top-level JSON value must be an object"},
    };
    // The version must be written as an unsigned integer that fits 64 bits. 18446744073709551615
    // is read and refused as out of range, while one more, 1.0, 1e0, -1 and "1" count as a missing
    // field.
    for (const auto& c : cases) {
        const Result<DocumentHeader, BundleError> header = read_document_header(range, c.document, c.exact);
        EXPECT_EQ(header ? "" : header.error().text(), c.text) << c.document;
    }
    // Text cut off in the middle is a Json error, a different kind from well-formed JSON of the
    // wrong shape. Just the prefix is compared, since the rest is the parser's own wording.
    const Result<DocumentHeader, BundleError> broken = read_document_header(range, "{\"product\": ", false);
    ASSERT_FALSE(broken.ok());
    EXPECT_TRUE(broken.error().is<bundle_error::Json>());
    EXPECT_EQ(broken.error().text().rfind("JSON error while reading the project document header: ", 0), 0u);
}

}  // namespace
}  // namespace veltrane
