/*
 * Tests the persisted part of context memory through a real file in a temporary data home. Most
 * tests create a context, write entries, let the context go out of scope so that it saves, and
 * then inspect the bytes or load them with a second context. Others put a damaged, oversized or
 * non-regular file in place first, or make the system calls fail, and check that the existing file
 * is set aside or left alone. The inner blocks are therefore essential: they decide when a save
 * happens.
 */
#include "toolkit/memory/memory_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/test_support/hostile_files.h"
#include "platform/files/file_ops.h"
#include "toolkit/context.h"
#include "toolkit/tests/temporary_data_home.h"

namespace veltrane::toolkit {

// A record as the application keeps one (the audio route): saved with its field names.
struct TestRoute {
    std::optional<std::string> input;
    std::optional<std::string> output;
    uint32_t frames = 512;
    friend bool operator==(const TestRoute&, const TestRoute&) = default;
};

// The specialization has to stand before the first use of TestRoute with persisted memory.
template <>
struct PersistCodec<TestRoute> {
    // The tag is saved with the entry and tells it from an entry of another type under the same
    // id.
    static constexpr std::string_view tag = "Route";
    // Field names are written between the values, in an order that decode must follow exactly.
    // Changing either side alone makes saved routes unreadable.
    static void encode(const TestRoute& route, ByteWriter& out) {
        write_field_name(out, "input");
        out.optional_text(route.input);
        write_field_name(out, "output");
        out.optional_text(route.output);
        write_field_name(out, "frames");
        out.u32(route.frames);
    }
    // A wrong field name or input that ends early gives no route at all, never a half-filled one.
    static std::optional<TestRoute> decode(ByteReader& in) {
        TestRoute route;
        if (!read_field_name(in, "input")) return std::nullopt;
        auto input = in.optional_text();
        // There are two levels of optional here: the outer one is empty when reading failed, the
        // inner one when the route has no input. Only the outer one is tested, so an absent input
        // is still a valid route.
        if (!input || !read_field_name(in, "output")) return std::nullopt;
        auto output = in.optional_text();
        if (!output || !read_field_name(in, "frames")) return std::nullopt;
        const auto frames = in.u32();
        if (!frames) return std::nullopt;
        return TestRoute{std::move(*input), std::move(*output), *frames};
    }
};

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Creates the folder when needed and replaces whatever the file held.
void write_bytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class MemoryFileTest : public ::testing::Test {
protected:
    ContextOptions options() const { return {.memory_file = path_}; }

    // Must be declared before path_: members are initialised in order, and the default path has to
    // be worked out while the temporary data home is in place.
    TemporaryDataHome home_;
    std::string path_ = default_memory_file_path().value();
};

const WidgetId kWelcome = WidgetId::from_text("vlt.welcome");
const WidgetId kBlob = WidgetId::from_text("blob");
const WidgetId kZoom = WidgetId::from_text("lumbra.shell.content-zoom");
const WidgetId kSize = WidgetId::from_text("size");
const WidgetId kRecent = WidgetId::from_text("vlt.recent.projects");
const WidgetId kStars = WidgetId::from_text("vlt.stars");
const WidgetId kRoute = WidgetId::from_text("vlt.route");

const std::vector<uint8_t> kBlobValue{0, 1, 254, 255};
using FloatPair = std::pair<float, float>;
const FloatPair kZoomValue{1.25f, 0.8f};
// The values include edge cases: an empty text, non-ASCII letters, the largest 64-bit number and a
// route without input.
const std::vector<std::string> kRecentValue{"/a/b.vtproject", "", "/ü/ß.vtproject"};
const std::vector<uint64_t> kStarsValue{3, 5, 71, UINT64_MAX};
const TestRoute kRouteValue{std::nullopt, "Speakers", 256};

void write_every_codec(Memory& memory) {
    memory.write_persisted(kWelcome, true);
    memory.write_persisted(kBlob, kBlobValue);
    memory.write_persisted(kZoom, kZoomValue);
    memory.write_persisted(kSize, -0.0f);
    memory.write_persisted(kRecent, kRecentValue);
    memory.write_persisted(kStars, kStarsValue);
    memory.write_persisted(kRoute, kRouteValue);
    // Same id as the line before but another type, so both entries must survive side by side.
    memory.write_persisted(kRoute, std::string("same id, other type"));
}

TEST_F(MemoryFileTest, EveryCodecRoundTripsThroughTheFileUnderTheDataHome) {
    EXPECT_EQ(path_, (home_.root() / "com.ostrelsoftware.veltrane" / "toolkit-memory.bin").string());
    {
        // On a first start there is no file, which is reported as Missing and not as damage.
        auto context = Context::create(options());
        EXPECT_EQ(context->memory_file_state(), MemoryFileState::Missing);
        write_every_codec(context->memory());
    }  // dropping the context saves
    ASSERT_TRUE(fs::exists(path_));

    auto context = Context::create(options());
    EXPECT_EQ(context->memory_file_state(), MemoryFileState::Loaded);
    Memory& memory = context->memory();
    EXPECT_EQ(memory.read_persisted<bool>(kWelcome), true);
    EXPECT_EQ(memory.read_persisted<std::vector<uint8_t>>(kBlob), kBlobValue);
    EXPECT_EQ(memory.read_persisted<FloatPair>(kZoom), kZoomValue);
    const auto size = memory.read_persisted<float>(kSize);
    ASSERT_TRUE(size);
    // Since -0.0f equals 0.0f, a plain comparison would not notice a lost sign.
    EXPECT_TRUE(std::signbit(*size)) << "floats come back bit for bit";
    EXPECT_EQ(memory.read_persisted<std::vector<std::string>>(kRecent), kRecentValue);
    EXPECT_EQ(memory.read_persisted<std::vector<uint64_t>>(kStars), kStarsValue);
    EXPECT_EQ(memory.read_persisted<TestRoute>(kRoute), kRouteValue);
    EXPECT_EQ(memory.read_persisted<std::string>(kRoute), "same id, other type");
    // A value saved with another type is a different entry and never seen.
    EXPECT_EQ(memory.read_persisted<bool>(kRoute), std::nullopt);
    // The id exists but only as a number list, so asking for texts finds nothing.
    EXPECT_EQ(memory.read_persisted<std::vector<std::string>>(kStars), std::nullopt);
}

TEST_F(MemoryFileTest, EntriesNeverReadInARunAreWrittenBackUnchanged) {
    {
        auto context = Context::create(options());
        write_every_codec(context->memory());
    }
    // The reference bytes, taken after the first context has saved.
    const std::string first = read_bytes(path_);
    {
        // Read one entry, change another, leave the rest in saved form.
        auto context = Context::create(options());
        EXPECT_EQ(context->memory().read_persisted<bool>(kWelcome), true);
        // The entry is changed and then put back, so memory has been written to while its content
        // ends up as before. The file must come out byte for byte the same, including the entries
        // that this run never decoded.
        context->memory().write_persisted(kStars, std::vector<uint64_t>{1});
        context->memory().write_persisted(kStars, kStarsValue);
    }
    EXPECT_EQ(read_bytes(path_), first);
}

TEST_F(MemoryFileTest, NothingChangedNothingWritten) {
    {
        auto context = Context::create(options());
        EXPECT_EQ(context->memory().read_persisted<bool>(kWelcome), std::nullopt);
        // Uses the same id as the persisted read above, yet must not cause a file to appear.
        context->memory().write<bool>(kWelcome, true);  // temporary: not saved
    }
    EXPECT_FALSE(fs::exists(path_));
}

std::string file_of(const std::vector<SavedEntry>& entries) {
    // Builds expected files with the encoder itself, so these tests check handling and not the
    // layout.
    const auto bytes = encode_memory_file(entries);
    return std::string(bytes.begin(), bytes.end());
}

// Bytes of a valid file holding one bool entry, for the damage cases to start from.
std::string valid_file() { return file_of({{kWelcome.value(), "bool", {1}}}); }

TEST_F(MemoryFileTest, DamagedFilesStartEmptyAndAreSetAsideNeverOverwritten) {
    const std::string good = valid_file();
    std::string other_version = good;
    // The version follows the 8 magic bytes, so this turns its lowest byte into 2.
    other_version[8] = 2;
    std::string oversized_entry = good.substr(0, 8 + 4 + 4 + 8 + 1 + 4);  // up to the value length
    oversized_entry.replace(oversized_entry.size() - 4, 4, std::string("\x01\x00\x10\x00", 4));
    oversized_entry += std::string(0x100001, 'x');
    std::string bad_tag_length = good;
    // Offset 24, after magic, version, count and id, holds the tag length.
    bad_tag_length[8 + 4 + 4 + 8] = 0;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The last case keeps 12 bytes, magic and version, and then claims 16,777,215 entries with
    // none following. The explicit length of 4 keeps the zero byte in the string.
    const Case cases[] = {
        {"empty", ""},
        {"not a memory file", "hello world, this is text"},
        {"truncated header", good.substr(0, 10)},
        {"truncated entry", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + "x"},
        {"another version", other_version},
        {"oversized entry", oversized_entry},
        {"empty tag", bad_tag_length},
        {"count beyond the bytes", good.substr(0, 12) + std::string("\xff\xff\xff\x00", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(path_, c.bytes);
        {
            auto context = Context::create(options());
            EXPECT_EQ(context->memory_file_state(), MemoryFileState::SetAside);
            EXPECT_EQ(context->memory().read_persisted<bool>(kWelcome), std::nullopt);
            // Writing a new value gives the context something to save, which is the moment an
            // overwrite of the damaged file would show.
            context->memory().write_persisted(kWelcome, false);
        }
        // The damaged bytes must survive unchanged under the new name, while the original path
        // holds only the entry just written.
        EXPECT_EQ(read_bytes(path_ + ".damaged"), c.bytes);
        EXPECT_EQ(read_bytes(path_), file_of({{kWelcome.value(), "bool", {0}}}));
        // Without this the next case would find the name taken and its file would go to another
        // one.
        fs::remove(path_ + ".damaged");
    }
}

TEST_F(MemoryFileTest, ASecondDamagedFileGetsANewName) {
    write_bytes(path_, "first");
    // The context is a temporary and is gone at the end of the statement. The damaged file has
    // been moved by then, so the path is free for the next write.
    Context::create(options());
    write_bytes(path_, "second");
    Context::create(options());
    EXPECT_EQ(read_bytes(path_ + ".damaged"), "first");
    EXPECT_EQ(read_bytes(path_ + ".damaged-2"), "second");
}

TEST_F(MemoryFileTest, TooLargeFileIsRefusedBeforeReading) {
    write_bytes(path_, valid_file());
    // The front of the file is still valid, so its size, one byte over the limit, is what gets it
    // refused.
    fs::resize_file(path_, kMaxMemoryFileBytes + 1);  // sparse: nothing is really written
    auto context = Context::create(options());
    EXPECT_EQ(context->memory_file_state(), MemoryFileState::SetAside);
    EXPECT_EQ(fs::file_size(path_ + ".damaged"), kMaxMemoryFileBytes + 1);
}

TEST_F(MemoryFileTest, WhatIsNoRegularFileStartsEmptyAtOnceAndIsNeverWrittenOver) {
    // The route and the recent projects live in this file: a FIFO under its name must not stop the start.
    for (const test::HostileFile kind : {test::HostileFile::Fifo, test::HostileFile::Directory,
                                         test::HostileFile::DeviceNode}) {
        SCOPED_TRACE(test::hostile_file_name(kind));
        // Clears what the previous round left, which may be a directory.
        fs::remove_all(path_);
        fs::create_directories(fs::path(path_).parent_path());
        ASSERT_TRUE(test::make_hostile_file(path_, kind));
        const test::FileIdentity before = test::identify_file(path_);
        MemoryFileLoad load;
        // Opening a FIFO for reading can block until someone writes to it, so the load runs under
        // a time limit.
        ASSERT_TRUE(test::returns_within(std::chrono::seconds(5), [&] { load = load_memory_file(path_); }));
        EXPECT_EQ(load.status, MemoryFileLoad::Status::Unreadable);
        {
            auto context = Context::create(options());
            EXPECT_EQ(context->memory_file_state(), MemoryFileState::NotSaved);
            context->memory().write_persisted(kRecent, kRecentValue);
            // A true result would be an error. Saving is switched off for this context, so the
            // call reports none even though nothing is written.
            EXPECT_FALSE(context->save_memory());
        }
        // Compared after the context is gone, so a save on destruction would be noticed too.
        EXPECT_EQ(test::identify_file(path_), before);
    }
}

TEST_F(MemoryFileTest, AFailedSaveKeepsThePreviousFile) {
    {
        auto context = Context::create(options());
        context->memory().write_persisted(kWelcome, true);
    }
    const std::string before = read_bytes(path_);
    FileOps failing = system_file_ops();
    // Only fsync is replaced, and it fails as the real call does, with -1 and errno set; the other
    // operations stay real.
    failing.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    auto context = Context::create(options());
    context->memory().write_persisted(kWelcome, false);
    {
        // The failing operations apply until the end of this block.
        ScopedFileOps scoped(failing);
        const auto error = context->save_memory();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->os_error, EIO);
    }
    // Checked while the context still exists, because destroying it may save again.
    EXPECT_EQ(read_bytes(path_), before);
    for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path()))
        EXPECT_EQ(entry.path().filename(), "toolkit-memory.bin") << "no temporary file is left behind";
}

TEST_F(MemoryFileTest, OversizedValuesAreLeftOutOfTheFileRatherThanSpoilingIt) {
    {
        auto context = Context::create(options());
        context->memory().write_persisted(kWelcome, true);
        // One byte over the entry limit, so this value alone is dropped and the file stays
        // loadable.
        context->memory().write_persisted(kBlob, std::vector<uint8_t>(kMaxMemoryEntryBytes + 1, 7));
    }
    auto context = Context::create(options());
    EXPECT_EQ(context->memory_file_state(), MemoryFileState::Loaded);
    EXPECT_EQ(context->memory().read_persisted<bool>(kWelcome), true);
    EXPECT_EQ(context->memory().read_persisted<std::vector<uint8_t>>(kBlob), std::nullopt);
}

TEST_F(MemoryFileTest, SavesEveryThirtySecondsOfInputTimeWhenChanged) {
    auto context = Context::create(options());
    RawInput input;
    // The interval follows the time in the input, not the real clock. A change at 100 is still
    // unsaved at 129 and saved at 130, after exactly 30 seconds.
    input.time = 100.0;
    context->run_frame(input, [](Context& ctx) { ctx.memory().write_persisted(kWelcome, true); });
    input.time = 129.0;
    context->run_frame(input, [](Context&) {});
    EXPECT_FALSE(fs::exists(path_));
    input.time = 130.0;
    context->run_frame(input, [](Context&) {});
    // The context is still alive here, so the file comes from the timed save and not from
    // destruction.
    EXPECT_TRUE(fs::exists(path_));
}

}  // namespace
}  // namespace veltrane::toolkit
