/*
 * Exercises SnapshotSource on real files in a fresh temporary directory that is deleted after each
 * test. Most files hold bytes equal to their own offsets, so a byte read back tells where the
 * source was reading. The tests cover the life of a source: what may be opened, the length fixed
 * at opening, seeks within that length, and a four-byte patch laid over the file's contents.
 * Failed seeks must leave the position alone, and failed opens must say why.
 */
#include "core/audio/decode/snapshot_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace veltrane {
namespace {

namespace fs = std::filesystem;

class SnapshotSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/veltrane-snapshot-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A file holding the bytes 0, 1, 2 ... count - 1.
    std::string counting_file(size_t count) {
        const std::string path = (dir_ / "bytes.bin").string();
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < count; ++i) out.put(static_cast<char>(i));
        // The stream is closed as the function returns, so the caller gets the path of a complete
        // file.
        return path;
    }

    static std::vector<uint8_t> read_all(SnapshotSource& source, size_t chunk) {
        std::vector<uint8_t> bytes;
        for (;;) {
            std::vector<uint8_t> buffer(chunk);
            auto got = source.read(buffer.data(), buffer.size());
            EXPECT_TRUE(got);
            // A read of 0 bytes marks the end. A failed read also stops the loop, after the
            // expectation above has recorded it, so an error cannot make it run for ever.
            if (!got || *got == 0) return bytes;
            bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<long>(*got));
        }
    }

    fs::path dir_;
};

TEST_F(SnapshotSourceTest, NeverReadsBytesAppendedAfterOpening) {
    const std::string path = counting_file(10);
    auto source = SnapshotSource::open(path, 1000);
    ASSERT_TRUE(source);
    std::ofstream(path, std::ios::binary | std::ios::app) << "appended";
    EXPECT_EQ(source->length(), 10u);
    EXPECT_EQ(read_all(*source, 4), std::vector<uint8_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Offset 0 from the end is position 10, although the file itself is now 18 bytes long; the
    // read there must return nothing.
    ASSERT_TRUE(source->seek(0, SeekOrigin::End));
    uint8_t byte;
    EXPECT_EQ(*source->read(&byte, 1), 0u);
}

// The four patched bytes show in every read that covers any of them, whatever the read's bounds.
TEST_F(SnapshotSourceTest, SizePatchShowsInEveryReadThatCoversIt) {
    auto source = SnapshotSource::open(counting_file(16), 1000);
    ASSERT_TRUE(source);
    source->set_size_patch(6, {0xA0, 0xA1, 0xA2, 0xA3});
    std::vector<uint8_t> expected = {0, 1, 2, 3, 4, 5, 0xA0, 0xA1, 0xA2, 0xA3, 10, 11, 12, 13, 14, 15};
    // The patch covers offsets 6 to 9. Chunks of 7 split it after its first byte, chunks of 3
    // after its third, and 16 or 64 take it whole.
    for (size_t chunk : {1, 3, 5, 7, 16, 64}) {
        ASSERT_TRUE(source->seek(0, SeekOrigin::Start));
        EXPECT_EQ(read_all(*source, chunk), expected) << "chunk " << chunk;
    }
    // Starting at every offset with two-byte reads also begins reads inside the patch and just
    // after it.
    for (int64_t start = 0; start < 16; ++start) {
        ASSERT_TRUE(source->seek(start, SeekOrigin::Start));
        EXPECT_EQ(read_all(*source, 2), std::vector<uint8_t>(expected.begin() + start, expected.end()));
    }
}

TEST_F(SnapshotSourceTest, SeeksStayInsideTheSnapshot) {
    auto source = SnapshotSource::open(counting_file(10), 1000);
    ASSERT_TRUE(source);
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case {
        int64_t start;  // position before the seek
        int64_t offset;
        SeekOrigin origin;
        int64_t expected;  // -1: refused
    };
    // Position 10, the length itself, is a valid target, but 11 is not. Adding the largest offset
    // to 5 or to the end would overflow a signed 64-bit sum, so it must be refused rather than
    // wrap to a valid position.
    const std::vector<Case> cases = {
        {5, 0, SeekOrigin::Start, 0},      {5, 10, SeekOrigin::Start, 10},  {5, 11, SeekOrigin::Start, -1},
        {5, -1, SeekOrigin::Start, -1},    {5, 3, SeekOrigin::Current, 8},  {5, -5, SeekOrigin::Current, 0},
        {5, -6, SeekOrigin::Current, -1},  {5, 6, SeekOrigin::Current, -1}, {5, 0, SeekOrigin::End, 10},
        {5, -10, SeekOrigin::End, 0},      {5, 1, SeekOrigin::End, -1},     {5, -11, SeekOrigin::End, -1},
        {5, kMax, SeekOrigin::Current, -1}, {5, kMin, SeekOrigin::End, -1}, {5, kMax, SeekOrigin::End, -1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(source->seek(c.start, SeekOrigin::Start));
        const auto moved = source->seek(c.offset, c.origin);
        if (c.expected < 0) {
            ASSERT_FALSE(moved) << c.offset;
            EXPECT_EQ(moved.error().kind, IoErrorKind::InvalidInput);
            EXPECT_EQ(moved.error().message, "audio decoder attempted to seek outside the inspected file snapshot");
            // A refused seek must not move the source, so it still stands at the start position
            // set above.
            EXPECT_EQ(source->position(), static_cast<uint64_t>(c.start));
        } else {
            ASSERT_TRUE(moved) << c.offset;
            EXPECT_EQ(*moved, static_cast<uint64_t>(c.expected));
            uint8_t byte = 0xFF;
            // At position 10 there is no byte to read, so only smaller targets are checked by
            // content.
            if (c.expected < 10) {
                ASSERT_EQ(*source->read(&byte, 1), 1u);
                EXPECT_EQ(byte, c.expected);
            }
        }
    }
}

TEST_F(SnapshotSourceTest, RefusesWhatIsNoRegularFile) {
    const std::string fifo = (dir_ / "pipe.wav").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Both paths exist, so the refusal has to come from the kind of file and not from a failed
    // lookup.
    for (const std::string& path : {dir_.string(), fifo}) {
        const auto start = std::chrono::steady_clock::now();
        const auto source = SnapshotSource::open(path, 1000);
        ASSERT_FALSE(source) << path;
        EXPECT_EQ(source.error().kind, DecodeErrorKind::Invalid);
        EXPECT_EQ(source.error().text, "audio source '" + path + "' is not a regular file");
        // A FIFO without a writer must not hold the caller (a blocking open would wait for ever).
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

TEST_F(SnapshotSourceTest, OpeningFailures) {
    const auto missing = SnapshotSource::open((dir_ / "missing.wav").string(), 1000);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, DecodeErrorKind::Io);
    // The outer kind says that the system call failed, and the nested I/O error keeps the reason.
    EXPECT_EQ(missing.error().io.kind, IoErrorKind::NotFound);

    const std::string path = counting_file(10);
    // A file exactly as large as the limit is accepted; one byte less in the limit refuses it.
    EXPECT_TRUE(SnapshotSource::open(path, 10));
    const auto large = SnapshotSource::open(path, 9);
    ASSERT_FALSE(large);
    EXPECT_EQ(describe(large.error()), "encoded byte count: 10 exceeds the limit of 9");
}

}  // namespace
}  // namespace veltrane
