/*
 * Exercises writing and reading preset files on a real file system, each test in a temporary
 * folder of its own. Files that cannot be read as a preset, and patches that are not valid, must
 * give EngineError::Preset; a valid patch that cannot be stored must give EngineError::Write.
 * Beyond the error, the tests list the folder and reread files, since a failed write may leave
 * neither a partial file nor a temporary one. The golden texts link these tests to the document
 * format.
 */
#include "engine/documents/preset_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/documents/tests/document_fixtures.h"
#include "base/test_support/hostile_files.h"
#include "platform/files/file_ops.h"
#include "platform/files/testing/failing_file_ops.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// Googletest makes a new fixture object for each test, so no test sees files left by another.
class PresetFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/veltrane-preset-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static void write_text(const std::string& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string read_text(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every entry of the folder, temporary files included.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        return names;
    }
    // Stores `text` as a file and gives the error of reading it, or none when it reads. The same
    // file is overwritten on each call. EXPECT is used because ASSERT cannot return from a
    // function that has a result.
    std::optional<EngineError> read_failure(const std::string& text) {
        write_text(path("case.veltrane"), text);
        const Result<Patch, EngineFailure> read = read_preset_file(path("case.veltrane"));
        if (read.ok()) return std::nullopt;
        EXPECT_FALSE(read.error().cause.empty()) << "the cause says what is wrong with the file";
        return read.error().error;
    }

    fs::path dir_;
};

TEST_F(PresetFileTest, WritesTheCompactDocumentAndReadsItBackBitForBit) {
    const Patch patch = testing::golden_preset_patch();
    ASSERT_TRUE(write_preset_file(path("mine.veltrane"), patch));
    const std::string text = read_text(path("mine.veltrane"));
    EXPECT_TRUE(text.starts_with("{\"product\":\"veltrane\",\"version\":1,\"data\":"));
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(text, testing::read_golden("preset_file.veltrane"));
    // A single entry shows that no temporary file is left beside the preset after a successful
    // write.
    EXPECT_EQ(entries(), std::vector<std::string>{"mine.veltrane"});

    const Result<Patch, EngineFailure> read = read_preset_file(path("mine.veltrane"));
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(testing::same_bits(*read, patch));

    const Result<Patch, EngineFailure> array_form = read_preset_file(testing::golden_path("preset_file_array.veltrane"));
    ASSERT_TRUE(array_form.ok());
    EXPECT_TRUE(testing::same_bits(*array_form, patch));
}

// Trailing spaces are valid JSON padding, so the two texts differ by one byte and only the size
// can decide: exactly kMaxPresetFileBytes is read, one more is refused.
TEST_F(PresetFileTest, SizeLimitIsExactly16384Bytes) {
    const std::string document = testing::read_golden("preset_file.veltrane");
    EXPECT_EQ(read_failure(document + std::string(kMaxPresetFileBytes - document.size(), ' ')), std::nullopt);
    EXPECT_EQ(read_failure(document + std::string(kMaxPresetFileBytes + 1 - document.size(), ' ')),
              EngineError::Preset);
}

TEST_F(PresetFileTest, EveryUnusableFileIsNotAPreset) {
    const std::string golden = testing::read_golden("preset_file.veltrane");
    // Each case differs from a good file in one place. If `from` is not found, replace() throws,
    // so a changed golden text cannot quietly turn a case into the unmodified file.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = golden;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The cases fail at different stages: version 2 reads as a number but is not accepted, 70000
    // does not even fit the u16, and the name with a trailing space shows that the product must
    // match exactly. The last two are a text without its closing brace and an empty file.
    const std::string cases[] = {
        replaced("\"version\":1", "\"version\":2"),
        replaced("\"version\":1", "\"version\":70000"),
        replaced("\"product\":\"veltrane\"", "\"product\":\"other\""),
        replaced("\"product\":\"veltrane\"", "\"product\":\"veltrane \""),
        replaced(",3.5,", ",11.0,"),             // Ratio above its range
        replaced("\"switches\":[true", "\"switches\":[2"),  // a switch that is no boolean
        golden.substr(0, golden.size() - 1),
        "",
    };
    for (const std::string& text : cases) EXPECT_EQ(read_failure(text), EngineError::Preset) << text;
}

TEST_F(PresetFileTest, PathsThatAreNoRegularFileAreRefusedWithoutBlocking) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);  // opening it for a blocking read would wait forever
    fs::create_directory(path("folder"));
    // Nothing creates "missing", so it covers a path that does not exist.
    for (const char* name : {"fifo", "folder", "missing"}) {
        const Result<Patch, EngineFailure> read = read_preset_file(path(name));
        ASSERT_FALSE(read.ok()) << name;
        EXPECT_EQ(read.error().error, EngineError::Preset) << name;
        // The cause has to name the path, so that a message shows which file was refused.
        EXPECT_NE(read.error().cause.find(path(name)), std::string::npos) << read.error().cause;
    }
    // A device that delivers zero bytes without end, so reading until the end of the file would
    // never finish.
    EXPECT_FALSE(read_preset_file("/dev/zero").ok());
}

TEST_F(PresetFileTest, InvalidPatchesAreRefusedBeforeAnyFileIsMade) {
    Patch with_nan = default_patch();
    with_nan.values[5] = std::nanf("");
    // A switch is stored as a number, so a record can hold 2, which no JSON boolean could express.
    Patch with_switch_2 = default_patch();
    with_switch_2.switches[0] = 2;
    for (const Patch& patch : {with_nan, with_switch_2}) {
        const Result<void, EngineFailure> written = write_preset_file(path("bad.veltrane"), patch);
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().error, EngineError::Preset);
        // The folder must stay empty, without even a temporary file, so the validity check has to
        // come before any file is created.
        EXPECT_TRUE(entries().empty());
    }
}

// Covers three kinds of failed write: a name already taken, a missing folder, and file operations
// made to fail. In each the patch is valid, so the error is Write and not Preset.
TEST_F(PresetFileTest, NeverReplacesAndLeavesNothingBehindOnFailure) {
    write_text(path("taken.veltrane"), "someone else's bytes");
    const Result<void, EngineFailure> over_existing = write_preset_file(path("taken.veltrane"), default_patch());
    ASSERT_FALSE(over_existing.ok());
    EXPECT_EQ(over_existing.error().error, EngineError::Write);
    EXPECT_NE(over_existing.error().cause.find("exists"), std::string::npos) << over_existing.error().cause;
    // The old bytes must survive, so a write that truncates the target before noticing it exists
    // would fail here.
    EXPECT_EQ(read_text(path("taken.veltrane")), "someone else's bytes");

    const Result<void, EngineFailure> no_folder = write_preset_file(path("missing/p.veltrane"), default_patch());
    ASSERT_FALSE(no_folder.ok());
    EXPECT_EQ(no_folder.error().error, EngineError::Write);
    EXPECT_NE(no_folder.error().cause.find("No such file or directory"), std::string::npos) << no_folder.error().cause;

    for (const FileOps& ops : test_support::failing_file_ops()) {
        // Lives for one pass of the loop, so each set of failing operations is tried separately.
        ScopedFileOps scoped(ops);
        const Result<void, EngineFailure> written = write_preset_file(path("new.veltrane"), default_patch());
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().error, EngineError::Write);
        EXPECT_FALSE(written.error().cause.empty());
        // Only the file from the start of the test may be listed: neither new.veltrane nor a
        // temporary file remains, whichever operation failed.
        EXPECT_EQ(entries(), std::vector<std::string>{"taken.veltrane"});
    }
}

TEST_F(PresetFileTest, WhatIsNoSmallRegularFileIsRefusedAtOnceAndLeftAsItWas) {
    for (const test::HostileFile kind : test::kHostileFiles) {
        SCOPED_TRACE(test::hostile_file_name(kind));
        const std::string file = path(std::string(test::hostile_file_name(kind)) + ".veltrane");
        ASSERT_TRUE(test::make_hostile_file(file, kind));
        const test::FileIdentity before = test::identify_file(file);
        // The result needs a value before the lambda assigns it. Write is not the error expected
        // below, so a read that never stored its result cannot pass.
        Result<Patch, EngineFailure> read = fail(EngineFailure{EngineError::Write, {}});
        // The time limit turns a read that blocks into a failed test instead of a hanging run.
        ASSERT_TRUE(test::returns_within(std::chrono::seconds(5), [&] { read = read_preset_file(file); }));
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().error, EngineError::Preset);
        // Compared with the identity taken before the read, this shows that refusing the file
        // neither replaced nor changed it.
        EXPECT_EQ(test::identify_file(file), before);
    }
}

}  // namespace
}  // namespace veltrane
