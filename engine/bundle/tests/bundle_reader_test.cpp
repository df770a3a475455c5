/*
 * Runs the bundle reader on real archive files: well-formed ones, hostile ones, files that are no
 * archive, and bundles changed after opening. read_project_bundle checks the ZIP directory, then
 * the manifest and the document, and returns an opened bundle; open_declared_asset later copies
 * one asset from the file into a sink. As that copy goes back to the path on disk, it repeats the
 * directory checks and verifies the bytes again. The tests compare full error texts, so they also
 * fix which check reports first when an archive is refused.
 */
#include "engine/bundle/bundle_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/bundle/sha256.h"
#include "engine/bundle/tests/bundle_test_support.h"

namespace veltrane {
namespace {

using namespace bundle_testing;

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The sample bytes the fixture script stores: 16 floats i/16 and 8 floats -i/8, little-endian.
std::vector<uint8_t> float_bytes(int count, int sign) {
    // Four bytes for each 32-bit float.
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        // The count is also the divisor: entry 4 of 16 is 0.25, and entry 2 of 8 with sign -1 is
        // -0.25. The product sign * i is an integer, so entry 0 is plain zero and not negative
        // zero, whose bytes would differ.
        const float value = static_cast<float>(sign * i) / static_cast<float>(count);
        // Copies the float in the machine's own byte order, which matches the stored bytes on a
        // little-endian machine.
        std::memcpy(bytes.data() + 4 * i, &value, 4);
    }
    return bytes;
}

// The kind with room for a 200,000-byte document, to try the ratio on a real archive.
BundleSpec roomy_document_spec() {
    BundleSpec spec = project_bundle_spec();
    // Leaves room for 200,001 bytes, so the document's size limit does not answer before the
    // compression ratio does.
    spec.max_document_bytes = 300'000;
    spec.max_expanded_bytes = 2'000'000'000;
    return spec;
}

// No limit of its own, to reach the total's overflow.
BundleSpec unlimited_spec() {
    BundleSpec spec = new_bundle_spec("veltrane", "vtproject", 1);
    // With each limit at the largest 64-bit value, no single entry is refused for its size, and
    // the sum is the first thing to fail.
    spec.max_manifest_bytes = spec.max_document_bytes = spec.max_asset_bytes = spec.max_expanded_bytes = UINT64_MAX;
    spec.max_compression_ratio = UINT64_MAX;
    return spec;
}

BundleSpec schema_range_spec() {
    BundleSpec spec = project_bundle_spec();
    // Accepts schema 2, so that a document of version 2 gets past the range check and is refused
    // for disagreeing with its manifest.
    spec.max_schema_version = 2;
    return spec;
}

// The archives come from different ZIP writers, and one spells its digest in capital hex, so the
// digest comparison must ignore case.
TEST(BundleReader, OpensBundlesFromIndependentWritersAndStreamsTheirAssets) {
    const BundleSpec spec = project_bundle_spec();
    const std::vector<uint8_t> source = float_bytes(16, 1), reference = float_bytes(8, -1);
    const struct {
        const char* fixture;
        // Listed in manifest order, which the loop below checks by index.
        std::vector<std::pair<std::string, std::vector<uint8_t>>> assets;
    } cases[] = {
        {"valid/info_zip.vtproject", {{"audio/source.f32", source}}},
        {"valid/python_two_assets.vtproject", {{"audio/reference.f32", reference}, {"audio/source.f32", source}}},
        {"valid/python_no_assets.vtproject", {}},
        {"valid/capital_hex_digest.vtproject", {{"audio/source.f32", source}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto opened = read_project_bundle(spec, fixture(c.fixture), kReadJson);
        ASSERT_TRUE(opened.ok()) << opened.error().text();
        // The path is kept in the result because assets are read from the file later, not while
        // opening.
        EXPECT_EQ(opened->path, fixture(c.fixture));
        EXPECT_EQ(std::get<std::string>(opened->document.member("name")->data), "fixture");
        EXPECT_EQ(opened->manifest.product, "veltrane");
        ASSERT_EQ(opened->manifest.assets.size(), c.assets.size());
        for (size_t i = 0; i < c.assets.size(); ++i) {
            const auto& [entry, bytes] = c.assets[i];
            EXPECT_EQ(opened->manifest.assets[i].entry, entry);
            EXPECT_EQ(opened->manifest.assets[i].media_type, "audio/x-interleaved-stereo-f32le");
            // A fresh sink for each asset, so the bytes of one cannot be mistaken for those of
            // another.
            CollectingSink sink;
            const Result<void, BundleError> copied = open_declared_asset(*opened, entry, sink);
            ASSERT_TRUE(copied.ok()) << copied.error().text();
            EXPECT_EQ(sink.received, bytes);
        }
        CollectingSink sink;
        // The document is in the archive but is not an asset, so asking for it by name is refused
        // like an unknown name.
        const Result<void, BundleError> undeclared = open_declared_asset(*opened, "project.json", sink);
        ASSERT_FALSE(undeclared.ok());
        EXPECT_EQ(undeclared.error().text(), "bundle has no declared asset 'project.json'");
    }
}

// The accepted neighbour of ratio_above_limit below, whose document is one byte longer. It also
// shows that a deflated document is allowed, while assets must be stored uncompressed.
TEST(BundleReader, DeflatedDocumentAtTheRatioLimitOpens) {
    const auto opened =
        read_project_bundle(roomy_document_spec(), fixture("valid/ratio_at_limit.vtproject"), kReadJson);
    ASSERT_TRUE(opened.ok()) << opened.error().text();
    EXPECT_EQ(opened->manifest.document.size_bytes, 200'000u);
}

// Tells at which stage an archive is refused. InDirectory errors come from the ZIP directory
// alone, so copying an asset meets them too; Later ones need the manifest or the document to be
// read.
enum class Refused { InDirectory, Later };

struct HostileCase {
    // The bare name; the loop adds the "hostile/" folder and the extension.
    const char* fixture;
    std::string text;
    Refused when = Refused::Later;
    // Replaced in the few rows where the standard limits would answer with a different error
    // first.
    BundleSpec spec = project_bundle_spec();
};

TEST(BundleReader, RefusesEveryHostileArchiveWithItsOwnError) {
    // The archive claims 268,435,456 compressed bytes for its manifest, and the error gives the
    // file's real size instead. Taking that size from disk keeps the expected text right when the
    // fixture is built again.
    const std::string compressed_beyond_file_size =
        std::to_string(std::filesystem::file_size(fixture("hostile/compressed_beyond_file.vtproject")));
    const std::string crc_fixture = fixture("hostile/document_crc_mismatch.vtproject").string();
    // A short name that keeps the rows of the table readable.
    constexpr Refused kDirectory = Refused::InDirectory;
    const std::string not_regular = "ZIP entry 'audio/source.f32' is not a regular file";
    const std::string unsupported = "entry 'audio/source.f32' uses unsupported ZIP compression";
    const std::string zip64 = "ZIP error while opening the project bundle: Zip64 archives are not supported";
    const std::string no_unsigned = "invalid project document: missing unsigned integer field 'schemaVersion'";
    // Each archive has to fail for its own reason, so a row that starts to show another row's text
    // means the order of checks has changed. Some texts need a sum: manifest_three_assets declares
    // 3 assets, which with the manifest and the document makes 5 against a maximum of 4. The count
    // in forged_count is refused as claimed, at 65,535.
    const HostileCase cases[] = {
        {"path_dot_dot", "unsafe ZIP entry path '../a'", kDirectory},
        {"path_leading_slash", "unsafe ZIP entry path '/a'", kDirectory},
        {"path_empty_part", "unsafe ZIP entry path 'a//b'", kDirectory},
        {"path_dot_part", "unsafe ZIP entry path 'a/./b'", kDirectory},
        {"path_drive_colon", "unsafe ZIP entry path 'c:a'", kDirectory},
        {"path_backslash", "unsafe ZIP entry path 'a\\b'", kDirectory},
        {"path_control", "unsafe ZIP entry path 'a\001b'", kDirectory},
        {"path_long_name", "unsafe ZIP entry path '" + std::string(256, 'n') + "'", kDirectory},
        {"duplicate_case", "duplicate ZIP entry 'Project.json'", kDirectory},
        {"kind_dos_folder", not_regular, kDirectory},
        {"kind_unix_folder", not_regular, kDirectory},
        {"kind_symlink", not_regular, kDirectory},
        {"kind_device", not_regular, kDirectory},
        {"encrypted", "ZIP error while reading a ZIP directory entry: No password provided", kDirectory},
        {"five_entries", "bundle has 5 entries; maximum is 4", kDirectory},
        {"forged_count", "bundle has 65535 entries; maximum is 4", kDirectory},
        {"directory_outside", "ZIP error while opening the project bundle: Zip archive inconsistent", kDirectory},
        {"local_header_disagrees", "ZIP error while opening the project bundle: Not a zip archive", kDirectory},
        // Zip64 is refused for what it is, whatever the 16-bit count in front of it says.
        {"zip64_marker", zip64, kDirectory},
        {"zip64_end_record", zip64, kDirectory},
        {"zip64_70000_entries", zip64, kDirectory},
        {"zip64_info_zip", zip64, kDirectory},
        {"size_total_overflows", "bundle size calculation overflowed", kDirectory, unlimited_spec()},
        {"entry_too_large", "entry 'audio/source.f32' has 576000001 bytes; maximum is 576000000", kDirectory},
        {"compressed_beyond_file",
         "entry 'manifest.json' has " + compressed_beyond_file_size + " bytes; expected 268435456", kDirectory},
        {"ratio_above_limit", "entry 'project.json' expands from 1000 to 200001 bytes, above the 200:1 limit",
         kDirectory, roomy_document_spec()},
        {"deflated_asset", "asset entry 'audio/source.f32' must be stored without ZIP compression", kDirectory},
        {"method_bzip2", unsupported, kDirectory},
        {"method_lzma", unsupported, kDirectory},
        {"method_zstd", unsupported, kDirectory},
        {"manifest_not_json",
         "JSON error while deserializing the bundle manifest: Missing a name for object member at line 1 column 21"},
        {"manifest_version_2", "bundle format version 2 is unsupported; expected 1"},
        {"manifest_other_product", "project belongs to 'other', expected 'veltrane'"},
        {"manifest_schema_7", "project schema version 7 is unsupported; expected 1 through 1"},
        {"manifest_reserved_asset", "ZIP entry 'manifest.json' is reserved by the project bundle format"},
        {"manifest_media_type", "asset 'audio/source.f32' has invalid media type 'audio/\x07'"},
        {"manifest_original_name", "unsafe original asset name 'a/b'"},
        {"manifest_short_digest", "entry 'audio/source.f32' has an invalid SHA-256 digest"},
        {"manifest_unsafe_entry", "unsafe ZIP entry path '../source.f32'"},
        {"manifest_duplicate_asset", "duplicate ZIP entry 'A.f32'"},
        {"manifest_three_assets", "bundle has 5 entries; maximum is 4"},
        {"asset_size_declared_wrong", "entry 'audio/source.f32' has 64 bytes; expected 60"},
        {"unreferenced_entry", "bundle contains unreferenced entry 'notes.txt'"},
        {"missing_asset", "bundle is missing entry 'audio/source.f32'"},
        {"document_size_declared_100", "entry 'project.json' has 90 bytes; expected 100"},
        {"document_schema_fraction", no_unsigned},
        {"document_schema_negative", no_unsigned},
        {"document_top_level_array", "invalid project document: top-level JSON value must be an object"},
        {"document_schema_2_manifest_1", "invalid project document: schema version 2 does not match manifest version 1",
         Refused::Later, schema_range_spec()},
        {"document_digest_fails", "entry 'project.json' failed SHA-256 verification"},
        {"document_crc_mismatch", "I/O error while reading a project bundle entry at " + crc_fixture + ": CRC error"},
    };

    // A manifest that declares the asset every fixture places at "audio/source.f32".
    const auto valid = read_project_bundle(project_bundle_spec(), fixture("valid/info_zip.vtproject"), kReadJson);
    // The copy check below borrows this manifest, so without it the loop cannot go on.
    ASSERT_TRUE(valid.ok());
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::filesystem::path path = fixture(std::string("hostile/") + c.fixture + ".vtproject");
        // Without this, a missing fixture would show up as a confusing difference between error
        // texts.
        ASSERT_TRUE(std::filesystem::exists(path));
        const auto opened = read_project_bundle(c.spec, path, kReadJson);
        // The error is only there to be read when opening failed, so this must stop the test
        // before the next line.
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().text(), c.text);
        // The borrowed manifest is well formed, so an error from the copy must come from the
        // archive's directory. Rows marked Later are left out because their fault lies in a
        // manifest or document that this call does not take from the file.
        if (c.when == Refused::InDirectory) {
            // Copying checks the directory again before a byte reaches the sink.
            CollectingSink sink;
            const Result<void, BundleError> copied =
                open_declared_asset(path, c.spec, valid->manifest, "audio/source.f32", sink);
            ASSERT_FALSE(copied.ok());
            EXPECT_EQ(copied.error().text(), c.text);
            // Counts calls to the sink, so even a single write before the refusal would fail.
            EXPECT_EQ(sink.writes, 0);
        }
    }
}

TEST(BundleReader, MissingFilesAndNonArchivesFailAtOpening) {
    const BundleSpec spec = project_bundle_spec();
    const std::filesystem::path missing = fixture("valid/absent.vtproject");
    const auto absent = read_project_bundle(spec, missing, kReadJson);
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.error().text(),
              "I/O error while opening the project bundle at " + missing.string() + ": No such file or directory");
    // The text is for people; callers can tell a missing file from other failures by the kind.
    EXPECT_EQ(std::get<bundle_error::Io>(absent.error().data).error.kind, IoErrorKind::NotFound);

    // A folder can be opened for reading on Linux, so it needs a refusal of its own.
    const auto folder = read_project_bundle(spec, fixture("valid"), kReadJson);
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error().text(),
              "I/O error while opening the project bundle at " + fixture("valid").string() + ": Is a directory");

    // The process id keeps test runs that go on at the same time from sharing a pipe; mkfifo fails
    // if the name already exists.
    const std::filesystem::path pipe = std::filesystem::temp_directory_path() / ("pipe_" + std::to_string(::getpid()));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto from_pipe = read_project_bundle(spec, pipe, kReadJson);  // returns at once, no writer needed
    // Removed before the assertions, so a failing one does not leave the pipe behind.
    std::filesystem::remove(pipe);
    ASSERT_FALSE(from_pipe.ok());
    EXPECT_EQ(from_pipe.error().text(),
              "I/O error while opening the project bundle at " + pipe.string() + ": Invalid argument");

    // An ordinary, readable file that is not a ZIP archive, so the failure comes from the ZIP step
    // rather than from opening.
    const auto script = read_project_bundle(spec, fixture("make_bundle_fixtures.py"), kReadJson);
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error().text(), "ZIP error while opening the project bundle: Not a zip archive");

    BundleSpec invalid = spec;
    // One entry leaves no room for both the manifest and the document. The specification is
    // refused although the archive itself is well formed.
    invalid.max_entries = 1;
    EXPECT_TRUE(read_project_bundle(invalid, fixture("valid/info_zip.vtproject"), kReadJson)
                    .error()
                    .is<bundle_error::InvalidSpec>());
}

TEST(BundleReader, KindsLimitsApplyToTheDirectory) {
    BundleSpec tight = project_bundle_spec();
    // The two assets take 64 and 32 bytes, so each fits the limit, but together with the manifest
    // and the document they exceed 200.
    tight.max_expanded_bytes = 200;
    const auto opened = read_project_bundle(tight, fixture("valid/python_two_assets.vtproject"), kReadJson);
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().is<bundle_error::BundleTooLarge>()) << opened.error().text();
    // The total depends on the length of the fixture's JSON, so just the start of the text is
    // compared.
    EXPECT_EQ(opened.error().text().rfind("bundle expands to ", 0), 0u);

    BundleSpec narrow_names = project_bundle_spec();
    narrow_names.max_entry_name_bytes = 13;  // "manifest.json" fits, "audio/source.f32" does not
    EXPECT_EQ(read_project_bundle(narrow_names, fixture("valid/python_no_assets.vtproject"), kReadJson).ok(), true);
    EXPECT_EQ(read_project_bundle(narrow_names, fixture("valid/info_zip.vtproject"), kReadJson).error().text(),
              "unsafe ZIP entry path 'audio/source.f32'");
}

// Gives each test its own opened copy of a valid bundle, which it may then change on disk. The
// opened bundle keeps the manifest read in SetUp, so the tests show what happens when the file no
// longer agrees with it.
class ChangedBundle : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy in the temporary folder, so the shared fixture is never altered. An existing file
        // of that name is overwritten.
        path_ = std::filesystem::temp_directory_path() / ("changed_" + std::to_string(::getpid()) + ".vtproject");
        std::filesystem::copy_file(fixture("valid/info_zip.vtproject"), path_,
                                   std::filesystem::copy_options::overwrite_existing);
        opened_ = read_project_bundle(project_bundle_spec(), path_, kReadJson).value();
    }
    // Removing a file that is already gone is not an error, which matters for the test that
    // deletes it itself.
    void TearDown() override { std::filesystem::remove(path_); }

    std::filesystem::path path_;
    // Holds the path and the manifest from before the change; later copies go by these.
    OpenedBundle<JsonValue> opened_;
};

TEST_F(ChangedBundle, AnAssetRewrittenAfterOpeningFailsItsDigest) {
    // The same archive with one byte of the asset changed and its CRC-32 recomputed.
    std::filesystem::copy_file(fixture("hostile/asset_byte_changed.vtproject"), path_,
                               std::filesystem::copy_options::overwrite_existing);
    // The CRC-32 matches the changed byte, so the digest from the manifest read earlier is what
    // catches the change.
    CollectingSink sink;
    const Result<void, BundleError> copied = open_declared_asset(opened_, "audio/source.f32", sink);
    ASSERT_FALSE(copied.ok());
    EXPECT_EQ(copied.error().text(), "entry 'audio/source.f32' failed SHA-256 verification");
}

TEST_F(ChangedBundle, AnAssetByteFlippedOnDiskFailsItsCrc) {
    std::string bytes = file_bytes(path_);
    const std::vector<uint8_t> source = float_bytes(16, 1);
    // The asset is stored uncompressed, so its bytes can be found in the archive exactly as they
    // are.
    const size_t at = bytes.find(std::string(source.begin(), source.end()));
    // Without a match, the index below would point outside the string.
    ASSERT_NE(at, std::string::npos);
    // Offset 9 lies in the third float, which takes bytes 8 to 11. One flipped bit leaves the size
    // and the ZIP structure intact, so the stored CRC-32 is the first check to fail.
    bytes[at + 9] ^= 0x01;
    // The temporary stream is flushed and closed at the end of this statement, so the copy below
    // reads the changed file.
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;

    CollectingSink sink;
    const Result<void, BundleError> copied = open_declared_asset(opened_, "audio/source.f32", sink);
    ASSERT_FALSE(copied.ok());
    // A read failure names source.f32, while the sink failure in the last test names
    // audio/source.f32.
    EXPECT_EQ(copied.error().text(), "I/O error while reading a declared asset at source.f32: CRC error");
}

TEST_F(ChangedBundle, ARemovedFileOrAnotherBundleIsCheckedAgain) {
    // The new file is a valid bundle, but without the asset that the earlier manifest declares, so
    // the copy must look at the directory anew.
    std::filesystem::copy_file(fixture("valid/python_no_assets.vtproject"), path_,
                               std::filesystem::copy_options::overwrite_existing);
    CollectingSink sink;
    EXPECT_EQ(open_declared_asset(opened_, "audio/source.f32", sink).error().text(),
              "bundle is missing entry 'audio/source.f32'");
    std::filesystem::remove(path_);
    EXPECT_TRUE(open_declared_asset(opened_, "audio/source.f32", sink).error().is<bundle_error::Io>());
    // The same sink served both attempts, so zero writes covers the two together.
    EXPECT_EQ(sink.writes, 0);
}

TEST_F(ChangedBundle, ASinkThatRefusesBytesEndsTheCopy) {
    // The asset has 64 bytes, more than the 10 given here, so the copy cannot finish. The sink's
    // own message must reach the caller, marked as a failure to write and not to read.
    FullSink full(10);
    const Result<void, BundleError> copied = open_declared_asset(opened_, "audio/source.f32", full);
    ASSERT_FALSE(copied.ok());
    EXPECT_EQ(copied.error().text(), "I/O error while writing a declared asset at audio/source.f32: sink is full");
}

}  // namespace
}  // namespace veltrane
