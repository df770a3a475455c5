/*
 * Checks three things in turn: which bundle specifications are accepted and with what text the
 * others are refused, which defaults a new specification carries, and how a requested path becomes
 * a bundle path. The validation checks run in memory from a table of changed specifications. The
 * path checks need a real directory, because resolving refuses a target whose parent folder does
 * not exist, so they share a fixture that makes a temporary folder and removes it afterwards.
 */
#include "engine/bundle/bundle_spec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace veltrane {
namespace {

// Turns success into the empty string, so one expected-text column in the table can stand for both
// outcomes.
std::string validation_text(const BundleSpec& spec) {
    const Result<void, BundleError> result = validate_bundle_spec(spec);
    return result ? "" : result.error().text();
}

// Works on its own copy and sets the lowest limits that validation accepts: two entries, because
// two are reserved, and 1 for the rest. Lowering one of them further leads to the limits error.
BundleSpec smallest_limits(BundleSpec spec) {
    spec.max_entries = 2;
    spec.max_manifest_bytes = spec.max_document_bytes = spec.max_asset_bytes = spec.max_expanded_bytes = 1;
    spec.max_compression_ratio = spec.max_entry_name_bytes = spec.max_original_name_bytes = 1;
    return spec;
}

// The rows sit on both sides of the boundaries: a product of 128 bytes passes and 129 fails, an
// extension of 32 bytes passes and 33 fails.
TEST(BundleSpec, ValidationTable) {
    constexpr const char* kProduct = "invalid bundle specification: product must be a non-empty kebab-case identifier";
    constexpr const char* kExtension =
        "invalid bundle specification: extension must contain only ASCII letters, digits, or hyphens";
    constexpr const char* kSchema = "invalid bundle specification: schema range must be non-zero and ordered";
    constexpr const char* kLimits =
        "invalid bundle specification: all limits must be non-zero and max_entries must include two reserved entries";
    // Starts from a valid specification with schema range 1 to 1 and applies one change, so a
    // refusal comes from that change. Setting the minimum to 2, for instance, leaves the maximum
    // at 1 and gives the unordered range 2 to 1.
    const auto with = [](auto change) {
        BundleSpec spec = new_bundle_spec("veltrane", "vtproject", 1);
        change(spec);
        return spec;
    };
    // A single leading dot in the extension is tolerated: ".vtproject" passes, "..vtproject" still
    // has a dot after the first one, and "." has nothing left.
    const struct {
        const char* label;
        BundleSpec spec;
        const char* text;
    } cases[] = {
        {"project kind", project_bundle_spec(), ""},
        {"product a", with([](BundleSpec& s) { s.product = "a"; }), ""},
        {"product a-1", with([](BundleSpec& s) { s.product = "a-1"; }), ""},
        {"product a--b", with([](BundleSpec& s) { s.product = "a--b"; }), ""},
        {"product of 128 bytes", with([](BundleSpec& s) { s.product = std::string(128, 'p'); }), ""},
        {"empty product", with([](BundleSpec& s) { s.product = ""; }), kProduct},
        {"product -a", with([](BundleSpec& s) { s.product = "-a"; }), kProduct},
        {"product a-", with([](BundleSpec& s) { s.product = "a-"; }), kProduct},
        {"capital letter", with([](BundleSpec& s) { s.product = "Veltrane"; }), kProduct},
        {"product of 129 bytes", with([](BundleSpec& s) { s.product = std::string(129, 'p'); }), kProduct},
        {"product checked first", with([](BundleSpec& s) {
             // Both fields are wrong here, so the expected product text pins the order of the
             // checks.
             s.product = "";
             s.extension = "";
         }),
         kProduct},
        {"extension .vtproject", with([](BundleSpec& s) { s.extension = ".vtproject"; }), ""},
        {"mixed extension", with([](BundleSpec& s) { s.extension = "Vt-Pro-9"; }), ""},
        {"extension ..vtproject", with([](BundleSpec& s) { s.extension = "..vtproject"; }), kExtension},
        {"extension of 32 bytes", with([](BundleSpec& s) { s.extension = std::string(32, 'e'); }), ""},
        {"extension of 33 bytes", with([](BundleSpec& s) { s.extension = std::string(33, 'e'); }), kExtension},
        {"only a dot", with([](BundleSpec& s) { s.extension = "."; }), kExtension},
        {"schema 1 to 3", with([](BundleSpec& s) { s.max_schema_version = 3; }), ""},
        {"schema 0 to 0", with([](BundleSpec& s) { s.min_schema_version = s.max_schema_version = 0; }), kSchema},
        {"schema 2 to 1", with([](BundleSpec& s) { s.min_schema_version = 2; }), kSchema},
        {"two entries, other limits 1", smallest_limits(new_bundle_spec("a", "b", 1)), ""},
        {"one entry", with([](BundleSpec& s) { s.max_entries = 1; }), kLimits},
        {"zero ratio", with([](BundleSpec& s) { s.max_compression_ratio = 0; }), kLimits},
        {"zero original name", with([](BundleSpec& s) { s.max_original_name_bytes = 0; }), kLimits},
    };
    for (const auto& c : cases) EXPECT_EQ(validation_text(c.spec), c.text) << c.label;
}

// The extension is stored as given, dot included; normalize_extension is what drops the dot. The
// one version argument, 3, becomes both ends of the schema range.
TEST(BundleSpec, NewSpecCopiesTheTextsAndTakesTheDefaults) {
    const BundleSpec spec = new_bundle_spec("x", ".vtvoice", 3);
    EXPECT_EQ(spec.product, "x");
    EXPECT_EQ(spec.extension, ".vtvoice");
    EXPECT_EQ(spec.min_schema_version, 3u);
    EXPECT_EQ(spec.max_schema_version, 3u);
    EXPECT_EQ(spec.max_entries, 64u);
    EXPECT_EQ(spec.max_expanded_bytes, 4'294'967'296u);
    EXPECT_EQ(*normalize_extension(spec), "vtvoice");

    // The expanded limit of the project kind has to leave room for two assets of the largest size
    // plus the manifest and the document. Changing one of those limits alone breaks this sum.
    const BundleSpec project = project_bundle_spec();
    EXPECT_EQ(project.max_expanded_bytes,
              2 * project.max_asset_bytes + project.max_manifest_bytes + project.max_document_bytes);
}

// The process id in the folder name keeps test processes running side by side out of each other's
// folder.
class BundleTarget : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("bundle_target_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

// A name is left alone only when its last extension matches without regard to case. ".vtproject"
// gets the extension appended because std::filesystem treats a name that merely starts with a dot
// as having no extension, and "mix.wav" keeps its ".wav" in front of the new one.
TEST_F(BundleTarget, KeepsTheKindsExtensionInAnyCaseAndAppendsItOtherwise) {
    const BundleSpec spec = project_bundle_spec();
    const struct {
        const char* name;
        const char* resolved;
    } cases[] = {
        {"Mix.VTPROJECT", "Mix.VTPROJECT"},
        {"mix.vtproject", "mix.vtproject"},
        {"mix", "mix.vtproject"},
        {"mix.wav", "mix.wav.vtproject"},
        {".vtproject", ".vtproject.vtproject"},
        {"mix.vtproj", "mix.vtproj.vtproject"},
    };
    for (const auto& c : cases) {
        const Result<std::filesystem::path, BundleError> resolved = resolve_bundle_target(spec, folder_ / c.name);
        // Stops the test before a failed result is dereferenced below.
        ASSERT_TRUE(resolved.ok()) << resolved.error().text();
        EXPECT_EQ(*resolved, folder_ / c.resolved) << c.name;
    }
    // Nothing is created by resolving.
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// A bare name has an empty parent path, which must count as the current folder and not as a
// missing one. The result stays relative.
TEST_F(BundleTarget, BareNameResolvesAgainstTheCurrentFolder) {
    const Result<std::filesystem::path, BundleError> resolved = resolve_bundle_target(project_bundle_spec(), "mix");
    ASSERT_TRUE(resolved.ok());
    EXPECT_EQ(*resolved, std::filesystem::path("mix.vtproject"));
}

TEST_F(BundleTarget, RefusesMissingFoldersAndTargetsWithoutAFileName) {
    const BundleSpec spec = project_bundle_spec();
    const std::filesystem::path missing = folder_ / "missing";
    const Result<std::filesystem::path, BundleError> result = resolve_bundle_target(spec, missing / "mix");
    ASSERT_FALSE(result.ok());
    // The message names the missing folder, not the full target path.
    EXPECT_EQ(result.error().text(), "I/O error while locating the bundle directory at " + missing.string() +
                                         ": bundle directory does not exist");
    // std::get throws when the error holds another alternative, so this line also checks the kind
    // of error.
    EXPECT_EQ(std::get<bundle_error::Io>(result.error().data).error.kind, IoErrorKind::NotFound);

    // The temporary stream is closed at the end of this statement, so the file exists when the
    // next line uses it as a parent.
    std::ofstream(folder_ / "file") << "x";  // a file is no folder
    EXPECT_FALSE(resolve_bundle_target(spec, folder_ / "file" / "mix").ok());

    // Three ways to lack a file name: the root has none, ".." names a folder, and joining an empty
    // path leaves a trailing separator with nothing behind it.
    for (const std::filesystem::path& target : {std::filesystem::path("/"), folder_ / "..", folder_ / ""}) {
        const Result<std::filesystem::path, BundleError> refused = resolve_bundle_target(spec, target);
        ASSERT_FALSE(refused.ok()) << target;
        EXPECT_EQ(refused.error().text(), "invalid bundle specification: bundle target must have a file name");
    }

    // The folder exists and the name is fine, so the refusal shows that resolving reports a bad
    // extension in the specification itself.
    BundleSpec bad = spec;
    bad.extension = "..vtproject";
    EXPECT_EQ(resolve_bundle_target(bad, folder_ / "mix").error().text(),
              "invalid bundle specification: extension must contain only ASCII letters, digits, or hyphens");
}

}  // namespace
}  // namespace veltrane
