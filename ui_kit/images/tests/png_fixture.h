#pragma once
// Test PNG files written chunk by chunk with zlib, so a test can give any header, damage or truncation.

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace veltrane::ui_kit::testing {

using Bytes = std::vector<uint8_t>;

inline void put_u32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

inline void put_chunk(Bytes& out, const char* type, const Bytes& data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A PNG written chunk by chunk with zlib: `rows` are the raw scanlines without their filter bytes. A header
// may claim a size the rows do not have, for files refused before their pixels are read.
struct PngSpec {
    uint32_t width;
    uint32_t height;
    uint8_t colour_type;
    uint8_t depth = 8;
    uint8_t interlace = 0;
    std::vector<Bytes> rows;
    Bytes palette;
};

inline Bytes make_png(const PngSpec& spec) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put_u32(header, spec.width);
    put_u32(header, spec.height);
    header.insert(header.end(), {spec.depth, spec.colour_type, 0, 0, spec.interlace});
    put_chunk(png, "IHDR", header);
    if (!spec.palette.empty()) put_chunk(png, "PLTE", spec.palette);
    Bytes raw;
    for (const Bytes& row : spec.rows) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), row.begin(), row.end());
    }
    uLongf packed_size = compressBound(raw.size());
    Bytes packed(packed_size);
    compress(packed.data(), &packed_size, raw.data(), raw.size());
    packed.resize(packed_size);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace veltrane::ui_kit::testing
