// The artwork the build draws and embeds, read back by Pillow as the outside reference.

#include "ui_kit/images/program_artwork.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "base/test_support/run_program.h"
#include "ui_kit/images/png_reader.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::ColorImage;

// Pillow's decode of `png`: its size and straight RGBA pixels.
struct PillowImage {
    // The size stays 0 by 0 until the header line is parsed. The string is a plain byte buffer of
    // four bytes per pixel, row by row, and may hold zero bytes.
    uint32_t width = 0;
    uint32_t height = 0;
    std::string rgba;
};

// Runs a short Python script that prints the width and height as a text line and then the raw RGBA
// bytes. A failed run, a missing line end or an unreadable size gives nullopt, so the tests assert
// the result before using it.
std::optional<PillowImage> pillow_decode(std::span<const uint8_t> png) {
    const auto run = test::run_program_on_bytes(
        {test::kPython, "-c",
         "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
         "sys.stdout.buffer.write(b'%d %d\\n' % im.size + im.convert('RGBA').tobytes())"},
        png);
    PillowImage image;
    // Pixel bytes can also equal a line feed, so the first one found from the front is the end of
    // the size line.
    const size_t line = run.output.find('\n');
    if (run.status != 0 || line == std::string::npos ||
        std::sscanf(run.output.c_str(), "%u %u", &image.width, &image.height) != 2)
        return std::nullopt;
    image.rgba = run.output.substr(line + 1);
    return image;
}

// The pixels of `decoded` that differ from Pillow's, premultiplied as the kit keeps them; Pillow's top rows
// only when the kit kept only those.
size_t differing_pixels(const ColorImage& decoded, const PillowImage& reference) {
    // The same index addresses both images, which works because rows run from the top and the
    // widths are equal. The reference must hold at least as many pixels; for 338 kept rows of 1254
    // the loop stops after 423,852.
    size_t differing = 0;
    for (size_t i = 0; i < decoded.pixels.size(); ++i) {
        // Read as unsigned bytes, since a plain char may be signed and turn values above 127
        // negative.
        const auto* p = reinterpret_cast<const uint8_t*>(&reference.rgba[4 * i]);
        if (decoded.pixels[i] != Color32::from_unmultiplied(p[0], p[1], p[2], p[3])) ++differing;
    }
    return differing;
}

// The mean colour of each cell, so cells can be told apart.
std::vector<std::array<double, 3>> cell_means(const ColorImage& image, AtlasGrid grid) {
    // The grid may not be finer than the image: a cell that receives no pixel would divide 0 by 0
    // below.
    std::vector<std::array<double, 3>> means(size_t{grid.columns} * grid.rows, {0, 0, 0});
    std::vector<double> counts(means.size(), 0);
    for (size_t y = 0; y < image.height; ++y)
        for (size_t x = 0; x < image.width; ++x) {
            // Multiplying before dividing spreads uneven cell sizes without a gap. With 8 rows
            // over a height of 1254, y = 156 gives 1248 / 1254 = 0 and y = 157 gives 1256 / 1254 =
            // 1.
            const size_t cell = (y * grid.rows / image.height) * grid.columns + x * grid.columns / image.width;
            const Color32 c = image.pixels[y * image.width + x];
            means[cell][0] += c.r, means[cell][1] += c.g, means[cell][2] += c.b;
            counts[cell] += 1;
        }
    for (size_t i = 0; i < means.size(); ++i)
        for (double& channel : means[i]) channel /= counts[i];
    return means;
}

TEST(ProgramArtwork, AtlasLevelZeroEqualsPillowsDecodeAndItsCellsDiffer) {
    const struct {
        ImageAtlas* atlas;
        uint64_t rows;
    } cases[] = {{&orbit_atlas(), 338}, {&ink_atlas(), 1254}, {&sleeves_atlas(), 1254}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.atlas->name()));
        TexturePrint* print = load_atlas_image(*c.atlas);
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->width(), 1254u);
        EXPECT_EQ(print->height(), c.rows);
        const auto reference = pillow_decode(c.atlas->png());
        ASSERT_TRUE(reference);
        EXPECT_EQ(reference->width, 1254u);
        // Pillow decodes the whole file, so its height stays 1254 even where the atlas keeps 338
        // rows.
        EXPECT_EQ(reference->height, 1254u);
        EXPECT_EQ(differing_pixels(print->level(0), *reference), 0u);

        const auto means = cell_means(print->level(0), c.atlas->grid());
        for (size_t a = 0; a < means.size(); ++a)
            for (size_t b = a + 1; b < means.size(); ++b) {
                const double distance = std::abs(means[a][0] - means[b][0]) + std::abs(means[a][1] - means[b][1]) +
                                        std::abs(means[a][2] - means[b][2]);
                // The distance adds up the differences of the three channels: 4 in each makes 12
                // and still fails, while 5, 4 and 4 pass.
                EXPECT_GT(distance, 12.0) << "cells " << a << " and " << b << " look alike";
            }
        EXPECT_EQ(c.atlas->decodes(), 1u);
    }
}

TEST(ProgramArtwork, TheMarkIsRgbaWithVaryingAlphaAndEqualsPillowsDecode) {
    const PngReadResult mark = read_png(product_mark_png(), {.source_rgba_only = true});
    ASSERT_TRUE(mark.ok());
    EXPECT_EQ(mark.image.width, 128u);
    EXPECT_EQ(mark.image.height, 128u);
    const auto reference = pillow_decode(product_mark_png());
    ASSERT_TRUE(reference);
    EXPECT_EQ(differing_pixels(mark.image, *reference), 0u);
    // Collects the distinct alpha values. A fully opaque image would pass the comparison above
    // without testing premultiplication at all.
    std::set<uint8_t> alphas;
    for (const Color32 pixel : mark.image.pixels) alphas.insert(pixel.a);
    EXPECT_TRUE(alphas.contains(0) && alphas.contains(255));
    EXPECT_GT(alphas.size(), 16u) << "soft edges and a translucent halo exercise premultiplication";
}

}  // namespace
}  // namespace veltrane::ui_kit
