/*
 * Feeds read_png with files made by make_png and checks both outcomes: premultiplied pixels for
 * the accepted formats, or one exact error and no pixels. The rules passed beside the bytes narrow
 * what is accepted, by source format, side length or number of top rows. The small image kRgb
 * serves as the good file, and several refused files are damaged copies of it.
 */
#include "ui_kit/images/png_reader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ui_kit/images/tests/png_fixture.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using testing::Bytes;
using testing::make_png;
using testing::PngSpec;

// Three rows of two RGB pixels, each row distinct.
const PngSpec kRgb{2, 3, 2, 8, 0, {{10, 20, 30, 40, 50, 60}, {70, 80, 90, 100, 110, 120}, {1, 2, 3, 4, 5, 6}}, {}};

TEST(PngReader, DecodesRgbRgbaAndPalettesToPremultipliedColours) {
    const PngReadResult rgb = read_png(make_png(kRgb), {});
    ASSERT_TRUE(rgb.ok());
    EXPECT_EQ(rgb.image.width, 2u);
    EXPECT_EQ(rgb.image.height, 3u);
    // With two pixels to a row, index 3 is the second pixel of the second row.
    EXPECT_EQ(rgb.image.pixels[3], Color32::from_rgb(100, 110, 120));

    const PngSpec rgba{2, 1, 6, 8, 0, {{200, 100, 50, 128, 9, 9, 9, 0}}, {}};
    const PngReadResult translucent = read_png(make_png(rgba), {.source_rgba_only = true});
    ASSERT_TRUE(translucent.ok());
    EXPECT_EQ(translucent.image.pixels[0], Color32::from_unmultiplied(200, 100, 50, 128));
    // Alpha 0 premultiplies to zero in each channel, so the stored 9, 9, 9 must vanish.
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
    EXPECT_EQ(top.image.pixels[2], Color32::from_rgb(70, 80, 90));
    // Asking for exactly the image's height is allowed; the refusal starts at one row more, as the
    // case with 4 rows below shows.
    EXPECT_TRUE(read_png(make_png(kRgb), {.top_rows = 3}).ok());
}

TEST(PngReader, RefusesHostileAndUnsupportedFiles) {
    Bytes truncated = make_png(kRgb);
    truncated.resize(truncated.size() - 30);  // cut inside the pixel data
    Bytes bad_crc = make_png(kRgb);
    bad_crc[bad_crc.size() - 13] ^= 0xFF;  // the last byte of the IDAT checksum
    // Only the header flag changes. The file is refused because top rows are asked for.
    PngSpec interlaced = kRgb;
    interlaced.interlace = 1;
    const Bytes junk(16, 'x');
    const Bytes garbage_rows{1, 2, 3};

    struct Case {
        const char* what;
        Bytes png;
        PngReadRules rules;
        PngReadError expected;
    };
    // Limits differ in the error they give: a side over the maximum is unreadable, while 4096 *
    // 1025 = 4,198,400 pixels keeps within the side limit and is too_large. The three garbage
    // bytes stand behind headers that promise far more, so those files have no usable pixels.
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
        // A checksum follows the data it covers, so damage may show after rows were unpacked; even
        // then no partial image may be handed back.
        EXPECT_TRUE(result.image.pixels.empty()) << c.what;
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
