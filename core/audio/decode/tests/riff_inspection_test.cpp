/*
 * Builds small RIFF files in memory, writes each to a temporary file and opens it as a snapshot
 * source. After bound_riff_lists has run, the size bytes of one chunk are read back through the
 * source, so the result includes any change the check made to what readers see. A LIST chunk that
 * overruns the file must show the bytes really left, while other chunks and other forms keep their
 * declared size.
 */
#include "core/audio/decode/riff_inspection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace veltrane {
namespace {

// RIFF stores sizes with the low byte first: 1000 becomes E8 03 00 00.
std::vector<uint8_t> riff_size_bytes(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// A RIFF file of the form and chunks given (each chunk's size as declared, its body as written).
struct RiffChunk {
    std::string id;
    uint32_t declared;
    size_t written;
};

std::vector<uint8_t> riff_file(const std::string& form, const std::vector<RiffChunk>& chunks) {
    // The overall size stays 0, so expected LIST sizes come from the real file length. No pad byte
    // follows a body, so the cases write even lengths.
    std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
    bytes.insert(bytes.end(), form.begin(), form.end());
    for (const RiffChunk& c : chunks) {
        bytes.insert(bytes.end(), c.id.begin(), c.id.end());
        const auto size = riff_size_bytes(c.declared);
        bytes.insert(bytes.end(), size.begin(), size.end());
        bytes.insert(bytes.end(), c.written, 0);
    }
    return bytes;
}

// The four size bytes the source shows at `offset` once the check has run.
std::vector<uint8_t> size_seen_after_check(const std::vector<uint8_t>& file, uint64_t offset) {
    const std::string path = testing::TempDir() + "riff_" + std::to_string(::getpid()) + ".wav";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the source opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    auto source = SnapshotSource::open(path, 1 << 20);
    EXPECT_TRUE(source);
    bound_riff_lists(*source);
    EXPECT_EQ(source->position(), 0u);
    std::vector<uint8_t> seen(4);
    EXPECT_TRUE(source->seek(static_cast<int64_t>(offset), SeekOrigin::Start));
    EXPECT_EQ(*source->read(seen.data(), seen.size()), 4u);
    std::filesystem::remove(path);
    return seen;
}

TEST(RiffLists, AListChunkPastTheFilesEndIsShownEndingThereAndNothingElseChanges) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        uint64_t size_offset;
        uint32_t seen;
    };
    // In the second case data ends at 48, so the LIST size sits at 52 and 6 body bytes remain. In
    // the fifth, data claims 1000 bytes, which puts the next chunk beyond the end, so the LIST
    // bytes at 28 are not treated as a chunk.
    const Case cases[] = {
        // 12 + fmt (8 + 16) = 36: the LIST header, then 10 bytes of it in the file.
        {"LIST past the end", riff_file("WAVE", {{"fmt ", 16, 16}, {"LIST", 0xFFFFFFE9u, 10}}), 40, 10},
        {"LIST after data", riff_file("WAVE", {{"fmt ", 16, 16}, {"data", 4, 4}, {"LIST", 100, 6}}), 52, 6},
        {"LIST that fits", riff_file("WAVE", {{"fmt ", 16, 16}, {"LIST", 6, 6}}), 40, 6},
        {"data cut short", riff_file("WAVE", {{"fmt ", 16, 16}, {"data", 1000, 8}}), 40, 1000},
        {"after a chunk cut short", riff_file("WAVE", {{"data", 1000, 8}, {"LIST", 0xFFFFFFE9u, 4}}), 32,
         0xFFFFFFE9u},
        {"not WAVE", riff_file("AVI ", {{"LIST", 0xFFFFFFE9u, 10}}), 16, 0xFFFFFFE9u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(size_seen_after_check(c.file, c.size_offset), riff_size_bytes(c.seen)) << c.what;
    }
}

}  // namespace
}  // namespace veltrane
