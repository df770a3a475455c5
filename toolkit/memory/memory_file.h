#pragma once
// The toolkit's memory file: the saved form of persisted memory, one file per user. The file is outside
// input: its size, entry count and entry sizes are checked before any work, a file that cannot be read
// back is renamed aside (never overwritten) and the run starts with empty memory. Saving goes through the
// atomic output file, so a crash mid-write keeps the previous settings.
//
// Layout (integers little-endian): the 8-byte magic "VLTMEM\r\n", u32 version (1), u32 entry count, then
// per entry: u64 id, u8 tag length (1..64), the tag, u32 value length, the value bytes. Nothing follows
// the last entry.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/files/io_error.h"
#include "toolkit/memory/memory.h"

namespace veltrane::toolkit {

inline constexpr uint32_t kMemoryFileVersion = 1;
inline constexpr size_t kMaxMemoryFileBytes = 16 * 1024 * 1024;
inline constexpr uint32_t kMaxMemoryEntries = 100'000;
inline constexpr uint32_t kMaxMemoryEntryBytes = 1024 * 1024;
inline constexpr size_t kMaxMemoryTagBytes = 64;

enum class MemoryFileFault { Empty, TooLarge, NotAMemoryFile, OtherVersion, Truncated, OversizedEntry, Malformed };

// The saved entries of a whole file, or what is wrong with it.
Result<std::vector<SavedEntry>, MemoryFileFault> parse_memory_file(std::span<const uint8_t> bytes);
// Entries the parser would refuse (tag or value too long, past the count or size limit) are left out.
std::vector<uint8_t> encode_memory_file(const std::vector<SavedEntry>& entries);

// The default place of the file: <data home>/com.ostrelsoftware.veltrane/toolkit-memory.bin.
Result<std::string, IoError> default_memory_file_path();

struct MemoryFileLoad {
    enum class Status { Missing, Loaded, Damaged, Unreadable };
    Status status = Status::Missing;
    std::vector<SavedEntry> entries;  // empty unless Loaded
    std::string set_aside_path;       // where a damaged file now lies; empty when it could not be moved
};

// Reads the file. A damaged one is renamed to "<path>.damaged" (or "<path>.damaged-N", whichever name
// is free). Unreadable means the file exists but could not be read (permissions, I/O error, or no regular file
// is there: a folder, FIFO, device or link, never opened in a way that could block); it is left
// where it is.
MemoryFileLoad load_memory_file(const std::string& path);

// Writes the entries to the file atomically, creating its folder when needed.
Result<void, IoError> save_memory_file(const std::string& path, const std::vector<SavedEntry>& entries);

}  // namespace veltrane::toolkit
