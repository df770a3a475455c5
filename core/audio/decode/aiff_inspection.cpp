/*
 * Walks the chunk headers of an AIFF or AIFC source without decoding any audio. The outer check
 * reads the form header and fixes where the form ends. The walk then steps from chunk to chunk
 * inside that bound until it meets the sound data. Other formats skip the walk, and success leaves
 * the source rewound either way.
 */
#include "core/audio/decode/aiff_inspection.h"

#include <array>
#include <cstring>

namespace veltrane {
namespace {

DecodeError invalid_chunk() { return DecodeError::malformed("invalid or truncated AIFF chunk"); }

uint32_t big_endian_u32(const uint8_t* bytes) {
    // Each byte is widened to unsigned before the shift; as a plain int, a first byte of 0x80 or
    // more would be shifted into the sign bit.
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}

// Reads exactly `size` bytes at `offset`; a short read or a failed seek is a truncated chunk.
Result<void, DecodeError> read_aiff_at(SnapshotSource& source, uint64_t offset, uint8_t* data, size_t size) {
    auto whole = read_exact_at(source, offset, data, size);
    if (!whole) return fail(DecodeError::from_io(whole.error()));
    if (!*whole) return fail(invalid_chunk());
    return {};
}

Result<void, DecodeError> walk_aiff_chunks(SnapshotSource& source, uint64_t form_end) {
    bool usable_comm = false;
    for (uint64_t offset = 12;;) {
        std::array<uint8_t, 8> header;
        if (auto ok = read_aiff_at(source, offset, header.data(), header.size()); !ok) return ok;
        const uint32_t size = big_endian_u32(header.data() + 4);
        // The sum is 64-bit, so a size near the 32-bit maximum cannot wrap round and pass the
        // bound check.
        const uint64_t end = offset + 8 + size;
        if (end > form_end) return fail(invalid_chunk());
        if (std::memcmp(header.data(), "COMM", 4) == 0 && size >= 18) {
            std::array<uint8_t, 6> counts;  // channel count and frame count
            if (auto ok = read_aiff_at(source, offset + 8, counts.data(), counts.size()); !ok) return ok;
            // The counts only have to be readable; their values are not examined. A shorter COMM
            // is stepped over like an unknown chunk and does not set this flag.
            usable_comm = true;
        } else if (std::memcmp(header.data(), "SSND", 4) == 0) {
            if (size < 8 || !usable_comm) return fail(invalid_chunk());
            return {};
        }
        // Chunks start at even offsets: one at 12 with size 5 ends at 25, so the next begins at
        // 26.
        const uint64_t next = end + (size & 1);
        // The next 8-byte header must fit too, so a form without SSND fails here. The caller's
        // minimum form size keeps this subtraction from going below zero.
        if (next > form_end - 8) return fail(invalid_chunk());
        offset = next;
    }
}

}  // namespace

Result<void, DecodeError> inspect_aiff(SnapshotSource& source) {
    std::array<uint8_t, 12> head;
    if (auto ok = read_aiff_at(source, 0, head.data(), head.size()); !ok) return ok;
    const bool aiff = std::memcmp(head.data(), "FORM", 4) == 0 &&
                      (std::memcmp(head.data() + 8, "AIFF", 4) == 0 || std::memcmp(head.data() + 8, "AIFC", 4) == 0);
    if (aiff) {
        const uint32_t form_size = big_endian_u32(head.data() + 4);
        const uint64_t form_end = uint64_t{form_size} + 8;
        if (form_end > source.length() || form_size < 12) return fail(invalid_chunk());
        if (auto ok = walk_aiff_chunks(source, form_end); !ok) return ok;
    }
    if (!source.seek(0, SeekOrigin::Start)) return fail(invalid_chunk());
    return {};
}

}  // namespace veltrane
