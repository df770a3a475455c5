// The memory file read back by an independent reader (Python's struct module) following the layout the
// file's header documents.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/context.h"
#include "toolkit/memory/memory_file.h"
#include "toolkit/tests/temporary_data_home.h"

namespace veltrane::toolkit {
namespace {

// The header is 8 magic bytes and two 32-bit numbers, so entries start at byte 16. Each entry is a
// 64-bit id, a one-byte tag length, the tag, a 32-bit size and the value. The "<" in the formats
// means little-endian without padding, which is why id and tag length take exactly 9 bytes. The
// last assert rejects leftover bytes.
constexpr const char* kReader = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'VLTMEM\r\n', 'magic'
version, count = struct.unpack_from('<II', data, 8)
assert version == 1, 'version'
pos = 16
for _ in range(count):
    ident, tag_len = struct.unpack_from('<QB', data, pos); pos += 9
    tag = data[pos:pos + tag_len].decode(); pos += tag_len
    (size,) = struct.unpack_from('<I', data, pos); pos += 4
    print('%016x %s %s' % (ident, tag, data[pos:pos + size].hex())); pos += size
assert pos == len(data), 'trailing bytes'
)";

std::string run_reader(const std::string& path) {
    // The script travels in an environment variable, so its own quotes need no escaping. The path
    // must not contain a single quote. Error output is merged in, so a failed assert shows up in
    // the comparison.
    const std::string command = "python3 -c \"$VELTRANE_READER\" '" + path + "' 2>&1";
    ::setenv("VELTRANE_READER", kReader, 1);
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        // A reader that exits with an error can then never match the expected text.
        if (::pclose(pipe) != 0) out += "(reader failed)";
    }
    return out;
}

TEST(MemoryFileFormat, AnIndependentReaderSeesTheEntries) {
    if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    TemporaryDataHome home;
    const std::string path = default_memory_file_path().value();
    {
        // The inner block destroys the context, which saves the file before the reader opens it.
        ContextOptions options;
        options.memory_file = path;
        auto context = Context::create(options);
        context->memory().write_persisted(WidgetId::from_text("vlt.welcome"), true);
        context->memory().write_persisted(WidgetId::from_text("vlt.stars"), std::vector<uint64_t>{3, 5});
        context->memory().write_persisted(WidgetId::from_text("vlt.recent.projects"), std::vector<std::string>{"/p.vtproject"});
    }
    // Entries are ordered by id; the values follow their codecs (little-endian counts and lengths).
    const std::string expected =
        "063ba0e6e9d28125 u64-list 0200000003000000000000000500000000000000\n"
        "2bef5bb0ae0740fe text-list 010000000c0000002f702e767470726f6a656374\n"
        "8ecce4351bc92c80 bool 01\n";
    // The list {3, 5} takes 20 bytes: a four-byte count of 2 and two eight-byte numbers.
    EXPECT_EQ(run_reader(path), expected);
}

}  // namespace
}  // namespace veltrane::toolkit
