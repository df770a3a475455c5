#include "core/audio/decode/riff_inspection.h"

#include <array>
#include <cstring>

namespace veltrane {
namespace {

// Real files hold a handful of chunks; a walk this long only meets made-up files, left to the library.
constexpr int kMostChunks = 4096;

uint32_t little_endian_u32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// True when all `size` bytes at `offset` were read; a failed read counts as a file too short to look at.
bool read_at(SnapshotSource& source, uint64_t offset, uint8_t* data, size_t size) {
    auto whole = read_exact_at(source, offset, data, size);
    return whole && *whole;
}

void walk_chunks(SnapshotSource& source) {
    const uint64_t length = source.length();
    uint64_t offset = 12;
    for (int chunk = 0; chunk < kMostChunks; ++chunk) {
        std::array<uint8_t, 8> header;
        if (!read_at(source, offset, header.data(), header.size())) return;
        const uint64_t size = little_endian_u32(header.data() + 4);
        const uint64_t room = length - offset - 8;
        if (size > room) {
            if (std::memcmp(header.data(), "LIST", 4) == 0) {
                const auto r = static_cast<uint32_t>(room);
                source.set_size_patch(offset + 4, {static_cast<uint8_t>(r), static_cast<uint8_t>(r >> 8),
                                                   static_cast<uint8_t>(r >> 16), static_cast<uint8_t>(r >> 24)});
            }
            return;  // nothing follows a chunk that runs past the end
        }
        offset += 8 + size + (size & 1);
    }
}

}  // namespace

void bound_riff_lists(SnapshotSource& source) {
    std::array<uint8_t, 12> head;
    if (read_at(source, 0, head.data(), head.size()) && std::memcmp(head.data(), "RIFF", 4) == 0 &&
        std::memcmp(head.data() + 8, "WAVE", 4) == 0) {
        walk_chunks(source);
    }
    static_cast<void>(source.seek(0, SeekOrigin::Start));
}

}  // namespace veltrane
