/*
 * Compares the row blends at each level under test with per-pixel reference functions or with
 * fixed expected pixels. The blends work in place, so each level starts from a fresh copy of the
 * destination; otherwise a level would blend over the previous one's output. Long rows carry many
 * byte values through the vector steps, while short ones reach the remainders and the different
 * alignments, with guard pixels to show stray writes. The last test checks that both blends refuse
 * rows of unequal length.
 */
#include "raster/color/blend_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "raster/tests/raster_test_support.h"
#include "base/tests/expect_check_failure.h"

namespace veltrane::raster {
namespace {

using testing::PixelSource;
using testing::levels_under_test;
using testing::reference_over;
using testing::reference_tinted_over;

// Byte 0 of each pixel runs through every (source channel, source alpha, destination channel) triple: the
// source channel is fixed per row; alpha and destination change from each pixel to the next, so pixels
// crossed within a vector step show. Bytes 1 and 2 carry other
// functions of the same values so that crossed channels show, and the alpha byte blends over d as well.
TEST(BlendRow, EveryByteTripleAtEveryLevel) {
    const std::vector<SimdLevel> levels = levels_under_test("BlendRow.EveryByteTripleAtEveryLevel");
    // 65536 is a multiple of 8, so vector steps cover the whole row at every level and the
    // single-pixel remainder is left to the other tests.
    std::vector<Pixel> source(65536), destination(65536), expected(65536), result(65536);
    for (std::uint32_t sc = 0; sc < 256; ++sc) {
        for (std::uint32_t i = 0; i < 65536; ++i) {
            const std::uint32_t sa = i & 0xff;
            // For a fixed sa the XOR only reorders the 256 values of the high byte, so no pair is
            // lost. Pixels 0 and 1 get dc 0 and 1, where the high byte alone would stay 0 for the
            // first 256 pixels.
            const std::uint32_t dc = (i >> 8) ^ sa;  // (sa, dc) still runs through all 65536 pairs
            source[i] = pixel_from_bytes(static_cast<std::uint8_t>(sc), static_cast<std::uint8_t>(255 - sc),
                                         static_cast<std::uint8_t>(sc ^ 0x5a), static_cast<std::uint8_t>(sa));
            destination[i] = pixel_from_bytes(static_cast<std::uint8_t>(dc), static_cast<std::uint8_t>(dc ^ 0xa5),
                                              static_cast<std::uint8_t>(255 - dc), static_cast<std::uint8_t>(dc));
            expected[i] = reference_over(source[i], destination[i]);
        }
        for (SimdLevel level : levels) {
            result = destination;
            blend_row(level, source, result);
            // The whole-row comparison passes quickly in the usual case; the loop below runs only
            // on a mismatch, to name the first differing pixel.
            if (result == expected) continue;
            for (std::uint32_t i = 0; i < 65536; ++i) {
                ASSERT_EQ(result[i], expected[i]) << simd_level_name(level) << ": source " << std::hex << source[i]
                                                  << " over " << destination[i];
            }
        }
    }
}

// In the translucent case the destination's factor is 255 - 128 = 127, and 200 × 127 / 255 rounds
// to 100. Byte 0 becomes 100 + 100 = 200, bytes 1 and 2 become 100, and alpha becomes 128 + 127 =
// 255. In the alpha 0 case the destination is kept in full and 10 + 250 is capped at 255.
TEST(BlendRow, SpecialPixels) {
    const struct {
        const char* what;
        Pixel source, destination, expected;
    } cases[] = {
        {"translucent", pixel_from_bytes(100, 0, 0, 128), pixel_from_bytes(200, 200, 200, 255),
         pixel_from_bytes(200, 100, 100, 255)},
        {"alpha 0 colour saturates", pixel_from_bytes(10, 0, 0, 0), pixel_from_bytes(250, 0, 0, 255),
         pixel_from_bytes(255, 0, 0, 255)},
        {"opaque replaces", pixel_from_bytes(1, 2, 3, 255), pixel_from_bytes(200, 201, 202, 203),
         pixel_from_bytes(1, 2, 3, 255)},
        {"transparent black keeps", 0, pixel_from_bytes(9, 8, 7, 6), pixel_from_bytes(9, 8, 7, 6)},
    };
    for (SimdLevel level : levels_under_test("BlendRow.SpecialPixels")) {
        for (const auto& c : cases) {
            // Alone, and as a whole row of eight, so both single-pixel and vector steps see it.
            for (std::size_t length : {1u, 8u, 12u}) {
                // At length 12 the AVX2 routine takes one step of eight and then its step of four,
                // while the other levels take three steps of four.
                const std::vector<Pixel> source(length, c.source);
                std::vector<Pixel> destination(length, c.destination);
                blend_row(level, source, destination);
                EXPECT_EQ(destination, std::vector<Pixel>(length, c.expected))
                    << c.what << " at " << simd_level_name(level) << ", length " << length;
            }
        }
    }
}

TEST(BlendTintedRow, SeededRowsAtEveryLevel) {
    const std::vector<SimdLevel> levels = levels_under_test("BlendTintedRow.SeededRowsAtEveryLevel");
    PixelSource pixels(20240611);
    // The fixed colours cover the extremes: 0 makes every product 0 and keeps the destination, all
    // ones leaves the source unchanged, the third adds colour with a product alpha of 0, and the
    // last keeps only bytes 0 and 3 of the source.
    std::vector<Pixel> colours = {0, 0xffffffffu, pixel_from_bytes(10, 20, 30, 0), pixel_from_bytes(255, 0, 0, 255)};
    for (int i = 0; i < 12; ++i) colours.push_back(pixels.mixed());
    for (Pixel colour : colours) {
        // 1027 is 3 more than a multiple of 8, so every level ends with three single pixels after
        // its vector steps.
        const std::vector<Pixel> source = pixels.row(1027);
        const std::vector<Pixel> destination = pixels.row(1027);
        std::vector<Pixel> expected(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            expected[i] = reference_tinted_over(source[i], colour, destination[i]);
        }
        for (SimdLevel level : levels) {
            std::vector<Pixel> result = destination;
            blend_tinted_row(level, source, colour, result);
            for (std::size_t i = 0; i < source.size(); ++i) {
                ASSERT_EQ(result[i], expected[i]) << simd_level_name(level) << std::hex << ": source " << source[i]
                                                  << " tinted " << colour << " over " << destination[i];
            }
        }
    }
}

// Every short length, from every start offset within a 32-byte line, gives the same bytes at every level,
// and nothing outside the row is written.
TEST(BlendRows, ShortAndUnalignedRowsAgreeAcrossLevels) {
    const std::vector<SimdLevel> levels = levels_under_test("BlendRows.ShortAndUnalignedRowsAgreeAcrossLevels");
    PixelSource pixels(7);
    constexpr Pixel guard = 0xdeadbeefu;
    const Pixel colour = pixel_from_bytes(200, 100, 50, 220);
    // Length 0 must leave every guard intact. At AVX2, lengths 4 to 7 skip the loop of eight and
    // start with the step of four, and 9 is one step of eight plus a single pixel.
    for (std::size_t length = 0; length <= 9; ++length) {
        // Eight offsets of 4 bytes each cover every pixel position within 32 bytes.
        for (std::size_t offset = 0; offset < 8; ++offset) {
            const std::vector<Pixel> source_row = pixels.row(length);
            const std::vector<Pixel> destination_row = pixels.row(length);
            // The furthest row ends at 7 + 9 = 16, so at least 16 guard pixels follow it, more
            // than one 8-pixel store could cross.
            alignas(32) Pixel source[32];
            alignas(32) Pixel destination[32];
            std::copy(source_row.begin(), source_row.end(), source + offset);
            for (bool tinted : {false, true}) {
                for (SimdLevel level : levels) {
                    std::fill(std::begin(destination), std::end(destination), guard);
                    std::copy(destination_row.begin(), destination_row.end(), destination + offset);
                    const std::span<const Pixel> s(source + offset, length);
                    const std::span<Pixel> d(destination + offset, length);
                    tinted ? blend_tinted_row(level, s, colour, d) : blend_row(level, s, d);
                    for (std::size_t i = 0; i < 32; ++i) {
                        const bool inside = i >= offset && i < offset + length;
                        // The expected value uses destination_row because the blend has already
                        // overwritten the copy in destination. Subtracting the offset gives the
                        // index within the row: at offset 6, slot 8 is row pixel 2.
                        const Pixel expected =
                            !inside ? guard
                            : tinted ? reference_tinted_over(source[i], colour, destination_row[i - offset])
                                     : reference_over(source[i], destination_row[i - offset]);
                        ASSERT_EQ(destination[i], expected) << simd_level_name(level) << (tinted ? " tinted" : "")
                                                            << ", length " << length << ", offset " << offset
                                                            << ", pixel " << i;
                    }
                }
            }
        }
    }
}

TEST(BlendRowsCheckTest, RowsOfDifferentLengths) {
    const std::vector<Pixel> source(4);
    std::vector<Pixel> destination(3);
    // The source is the longer row, so a count taken from it would reach one pixel past the
    // destination's three.
    EXPECT_CHECK_FAILURE(blend_row(SimdLevel::sse2, source, destination),
                 "assertion failed: source.size() == destination.size()");
    EXPECT_CHECK_FAILURE(blend_tinted_row(SimdLevel::sse2, source, 0, destination),
                 "assertion failed: source.size() == destination.size()");
}

}  // namespace
}  // namespace veltrane::raster
