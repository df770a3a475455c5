/*
 * Fixes the manifest's JSON form in both directions. One sample manifest is written and compared
 * with a golden text, then that text is read back and compared with the sample. The remaining
 * tests feed the reader hand-written JSON to show which shapes it refuses and that it leaves the
 * judging of values to a later step.
 */
#include "engine/bundle/bundle_manifest.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

// The asset size of 4,800,000,000 does not fit 32 bits, so a narrower size type would fail the
// round trip. The two digests use different letters, which shows up a swap between document and
// asset.
BundleManifest project_manifest() {
    BundleManifest manifest;
    manifest.bundle_version = 1;
    manifest.product = "veltrane";
    manifest.document_schema_version = 1;
    manifest.document = {"project.json", 1234, std::string(64, 'a')};
    manifest.assets.push_back(
        {"audio/source.f32", "source.f32", "audio/x-interleaved-stereo-f32le", 4'800'000'000u, std::string(64, 'b')});
    return manifest;
}

// Field order, two-space indentation and the absence of a final newline are all part of the
// comparison.
constexpr const char* kGolden = R"({
  "bundleVersion": 1,
  "product": "veltrane",
  "documentSchemaVersion": 1,
  "document": {
    "entry": "project.json",
    "sizeBytes": 1234,
    "sha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
  },
  "assets": [
    {
      "entry": "audio/source.f32",
      "originalName": "source.f32",
      "mediaType": "audio/x-interleaved-stereo-f32le",
      "sizeBytes": 4800000000,
      "sha256": "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"
    }
  ]
})";

TEST(BundleManifest, WritesThePrettyGoldenTextAndReadsItBack) {
    EXPECT_EQ(write_bundle_manifest(project_manifest()), kGolden);
    const Result<BundleManifest, JsonError> read = read_bundle_manifest(kGolden);
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(*read, project_manifest());  // a size above 4,294,967,295 included

    BundleManifest empty = project_manifest();
    empty.assets.clear();
    const std::string text = write_bundle_manifest(empty);
    // An empty list stays on one line, and it must still be written, because the reader refuses a
    // manifest without "assets".
    EXPECT_NE(text.find("\"assets\": []"), std::string::npos);
    EXPECT_EQ(*read_bundle_manifest(text), empty);
}

TEST(BundleManifest, ReadsStrictly) {
    // The rows are assembled from these pieces, so each one differs from a readable manifest in a
    // single place. The head ends with a comma and must be followed by another field.
    const std::string document = R"("document": {"entry": "project.json", "sizeBytes": 1, "sha256": "x"})";
    const std::string head = R"({"bundleVersion": 1, "product": "veltrane", "documentSchemaVersion": 1, )";
    // Stops right before the size value, so that a row can supply its own, such as -1.
    const std::string asset_head = R"({"entry": "a", "originalName": "a", "mediaType": "m", "sizeBytes": )";
    // 4294967296 is one more than 32 bits hold. That row also lacks fields, yet the bad value is
    // what gets reported, since it is met first. Unknown fields are refused with the names allowed
    // at that level, so "originalName" is valid in an asset but not in the document record.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {head + document + "}", "missing field `assets`"},
        {head + document + R"(, "assets": [)" + asset_head + R"(1, "sha256": "x", "compressed": false}]})",
         "unknown field `compressed`, expected one of `entry`, `originalName`, `mediaType`, `sizeBytes`, `sha256`"},
        {head + R"("document": {"entry": "project.json", "originalName": "p", "sizeBytes": 1, "sha256": "x"},)" +
             R"( "assets": []})",
         "unknown field `originalName`, expected one of `entry`, `sizeBytes`, `sha256`"},
        {head + document + R"(, "assets": [)" + asset_head + R"(-1, "sha256": "x"}]})", "invalid value"},
        {R"({"bundleVersion": 4294967296, "product": "veltrane"})", "invalid value"},
        {head + document + R"(, "assets": {}})", "invalid type"},
    };
    for (const auto& c : cases) {
        const Result<BundleManifest, JsonError> read = read_bundle_manifest(c.text);
        ASSERT_FALSE(read.ok()) << c.text;
        // Looks for a part of the message, because the full text carries more than the phrase in
        // the table.
        EXPECT_NE(read.error().message.find(c.message), std::string::npos) << read.error().text();
    }
}

// In array form the values are taken in field order: 2 is the bundle version, 9 the document
// schema version. Version 2 and the digest "x" are accepted here because reading checks types and
// shape, not meaning.
TEST(BundleManifest, ReadsRecordsWrittenAsArraysAndTheVersionTwoThatTheReaderRefusesLater) {
    const Result<BundleManifest, JsonError> read =
        read_bundle_manifest(R"([2, "other", 9, ["project.json", 5, "x"], [["a", "b", "c", 1, "d"]]])");
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(read->bundle_version, 2u);
    EXPECT_EQ(read->document.size_bytes, 5u);
    ASSERT_EQ(read->assets.size(), 1u);
    EXPECT_EQ(read->assets[0].media_type, "c");
}

}  // namespace
}  // namespace veltrane
