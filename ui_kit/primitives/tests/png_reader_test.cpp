/*
 * Tests the PNG reader against files built in memory, so that each header field, row and checksum
 * can be set or spoiled on its own. make_png() turns a PngSpec into a complete file by way of
 * put_chunk() and put_u32(). The accepted files check pixel values for the supported colour types
 * and for reading just the top rows. The refused files share one table that pairs each input and
 * its rules with the exact error, and none of them may leave pixels behind.
 */
#include "ui_kit/primitives/png_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using Bytes = std::vector<uint8_t>;

void put_u32(Bytes& out, uint32_t value) {
    // Most significant byte first, as PNG requires: 0x01020304 is written as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void put_chunk(Bytes& out, const char* type, const Bytes& data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because a chunk's checksum covers its type and data but
    // not its length.
    const size_t start = out.size();
    // Copies exactly four characters, so `type` must have at least that many.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A PNG written chunk by chunk with zlib: `rows` are the raw scanlines without their filter bytes. A header
// may claim a size the rows do not have, for files refused before their pixels are read.
struct PngSpec {
    uint32_t width;
    uint32_t height;
    // PNG's own codes: 0 is grey, 2 RGB, 3 palette and 6 RGBA.
    uint8_t colour_type;
    uint8_t depth = 8;
    uint8_t interlace = 0;
    std::vector<Bytes> rows;
    // RGB triples in index order; left empty, no PLTE chunk is written.
    Bytes palette;
};

Bytes make_png(const PngSpec& spec) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put_u32(header, spec.width);
    put_u32(header, spec.height);
    // After the two sizes come depth, colour type, compression 0, filter 0 and interlace, which
    // makes the 13 bytes of an IHDR.
    header.insert(header.end(), {spec.depth, spec.colour_type, 0, 0, spec.interlace});
    put_chunk(png, "IHDR", header);
    // The palette has to stand before the pixel data that refers to it.
    if (!spec.palette.empty()) put_chunk(png, "PLTE", spec.palette);
    Bytes raw;
    for (const Bytes& row : spec.rows) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // compressBound gives the largest size the result can have; compress then replaces it with the
    // real one, to which the buffer is cut.
    uLongf packed_size = compressBound(raw.size());
    Bytes packed(packed_size);
    compress(packed.data(), &packed_size, raw.data(), raw.size());
    packed.resize(packed_size);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", {});
    return png;
}

// Three rows of two RGB pixels, each row distinct.
const PngSpec kRgb{2, 3, 2, 8, 0, {{10, 20, 30, 40, 50, 60}, {70, 80, 90, 100, 110, 120}, {1, 2, 3, 4, 5, 6}}, {}};

TEST(PngReader, DecodesRgbRgbaAndPalettesToPremultipliedColours) {
    const PngReadResult rgb = read_png(make_png(kRgb), {});
    ASSERT_TRUE(rgb.ok());
    EXPECT_EQ(rgb.image.width, 2u);
    EXPECT_EQ(rgb.image.height, 3u);
    // Pixels are stored row by row: index 3 is row 1, column 1 of an image 2 wide.
    EXPECT_EQ(rgb.image.pixels[3], Color32::from_rgb(100, 110, 120));

    const PngSpec rgba{2, 1, 6, 8, 0, {{200, 100, 50, 128, 9, 9, 9, 0}}, {}};
    const PngReadResult translucent = read_png(make_png(rgba), {.source_rgba_only = true});
    ASSERT_TRUE(translucent.ok());
    EXPECT_EQ(translucent.image.pixels[0], Color32::from_unmultiplied(200, 100, 50, 128));
    // With alpha 0 the stored 9, 9, 9 must vanish, as a premultiplied clear pixel has no colour
    // left.
    EXPECT_EQ(translucent.image.pixels[1], Color32::transparent());

    // Palette entry 0 is red and entry 1 is blue, so the indices 1, 0, 1 read blue, red, blue.
    const PngSpec indexed{3, 1, 3, 8, 0, {{1, 0, 1}}, {255, 0, 0, 0, 0, 255}};
    const PngReadResult palette = read_png(make_png(indexed), {});
    ASSERT_TRUE(palette.ok());
    EXPECT_EQ(palette.image.pixels, (std::vector{Color32::from_rgb(0, 0, 255), Color32::from_rgb(255, 0, 0),
                                                 Color32::from_rgb(0, 0, 255)}));
}

TEST(PngReader, TopRowsReadsOnlyThoseRows) {
    const PngReadResult top = read_png(make_png(kRgb), {.top_rows = 2});
    ASSERT_TRUE(top.ok());
    EXPECT_EQ(top.image.height, 2u);
    EXPECT_EQ(top.image.pixels.size(), 4u);
    // Index 2 is the first pixel of the second row, the last row that was asked for.
    EXPECT_EQ(top.image.pixels[2], Color32::from_rgb(70, 80, 90));
    // Asking for as many rows as the image has is still allowed; 4 of 3 is refused in the table
    // below.
    EXPECT_TRUE(read_png(make_png(kRgb), {.top_rows = 3}).ok());
}

TEST(PngReader, RefusesHostileAndUnsupportedFiles) {
    Bytes truncated = make_png(kRgb);
    // The last 16 bytes are the IDAT checksum (4) and the empty IEND chunk (12), so removing 30
    // also takes 14 bytes of compressed data.
    truncated.resize(truncated.size() - 30);  // cut inside the pixel data
    Bytes bad_crc = make_png(kRgb);
    // The IEND chunk takes the final 12 bytes, so the 13th from the end belongs to the chunk
    // before it.
    bad_crc[bad_crc.size() - 13] ^= 0xFF;  // the last byte of the IDAT checksum
    PngSpec interlaced = kRgb;
    interlaced.interlace = 1;
    const Bytes junk(16, 'x');
    // Far too short for the sizes claimed in the headers below; those files have to be refused by
    // their header alone.
    const Bytes garbage_rows{1, 2, 3};

    struct Case {
        const char* what;
        Bytes png;
        PngReadRules rules;
        PngReadError expected;
    };
    // The pixel limit is 4096 × 1024 = 4,194,304, so a height of 1025 exceeds it by one row while
    // the width is still allowed. A side that is too long gives unreadable, too many pixels gives
    // too_large.
    const Case cases[] = {
        {"wider than 4096", make_png({4097, 1, 2, 8, 0, {garbage_rows}, {}}), {}, PngReadError::unreadable},
        {"more than 4,194,304 pixels", make_png({4096, 1025, 2, 8, 0, {garbage_rows}, {}}), {},
         PngReadError::too_large},
        {"16-bit", make_png({1, 1, 2, 16, 0, {{0, 1, 0, 2, 0, 3}}, {}}), {}, PngReadError::unsupported_format},
        {"grey", make_png({2, 1, 0, 8, 0, {{7, 8}}, {}}), {}, PngReadError::unsupported_format},
        {"RGB where RGBA is required", make_png(kRgb), {.source_rgba_only = true},
         PngReadError::unsupported_format},
        {"513 pixels where 512 is the most", make_png({513, 513, 6, 8, 0, {garbage_rows}, {}}),
         {.max_side = 512, .source_rgba_only = true}, PngReadError::unreadable},
        {"truncated", truncated, {}, PngReadError::unreadable},
        {"bad checksum", bad_crc, {}, PngReadError::unreadable},
        {"top rows beyond the height", make_png(kRgb), {.top_rows = 4}, PngReadError::rows_out_of_range},
        {"top rows of an interlaced file", make_png(interlaced), {.top_rows = 1}, PngReadError::interlaced_rows},
        {"not a PNG", junk, {}, PngReadError::unreadable},
        {"empty", {}, {}, PngReadError::unreadable},
    };
    for (const Case& c : cases) {
        const PngReadResult result = read_png(c.png, c.rules);
        EXPECT_EQ(result.error, c.expected) << c.what;
        // A failed read must hand back no pixels, not even the rows decoded before the error.
        EXPECT_TRUE(result.image.pixels.empty()) << c.what;
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
