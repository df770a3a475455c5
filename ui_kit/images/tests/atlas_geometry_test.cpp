/*
 * Checks the atlas arithmetic against values worked out by hand, without decoding an image or
 * needing a context. Most tests walk a table of cases and name the failing one in the message.
 * Together they cover cell rectangles and their refusals, the level choice, the halving of pixels,
 * the band's piece and scale, and the ink strips' scale and tint. Edge cases sit right on the
 * limits, so a changed comparison or rounding shows up.
 */
#include "ui_kit/images/atlas_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/test_support/non_finite.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using toolkit::ColorImage;
using toolkit::Rect;
using toolkit::Vec2;

using veltrane::test_support::kInf;
using veltrane::test_support::kNaN;

// The tolerance is about a thousandth of a texel on a 1254-pixel side: enough for float rounding,
// far too small to hide a wrong inset.
void expect_rect_near(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-6);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-6);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-6);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-6);
}

TEST(AtlasCellRect, CellsAreCountedRowByRowAndInsetInTexels) {
    struct Case {
        AtlasGrid grid;
        uint64_t index;
        double inset;
        Rect expected;
    };
    // Three texels as a fraction of the image; the 2 × 2 cells are 627 texels wide, so their
    // shared edges lie at 0.5.
    const float i = 3.0f / 1254.0f;
    const Case cases[] = {
        {{2, 2}, 0, 3.0, {{i, i}, {0.5f - i, 0.5f - i}}},
        {{2, 2}, 1, 3.0, {{0.5f + i, i}, {1.0f - i, 0.5f - i}}},  // second column of the first row
        {{2, 2}, 2, 3.0, {{i, 0.5f + i}, {0.5f - i, 1.0f - i}}},  // first column of the second row
        {{2, 2}, 3, 3.0, {{0.5f + i, 0.5f + i}, {1.0f - i, 1.0f - i}}},
        // Eight stacked ink cells of 156.75 rows: cell 5 starts at row 783.75.
        {{1, 8}, 5, 5.0, {{5.0f / 1254, (783.75f + 5) / 1254}, {1249.0f / 1254, (940.5f - 5) / 1254}}},
        {{1, 1}, 0, 0.0, {{0, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        const auto rect = atlas_cell_rect(c.grid, c.index, c.inset, 1254, 1254);
        ASSERT_TRUE(rect) << c.index;
        expect_rect_near(*rect, c.expected);
    }
}

TEST(AtlasCellRect, RefusesIndicesAndInsetsThatLeaveNoCell) {
    struct Case {
        AtlasGrid grid;
        uint64_t index;
        double inset;
        const char* what;
    };
    // Each case breaks one condition and keeps the others valid. The two half-cell insets hit
    // equality exactly: 2 × 313.5 = 627 and 2 × 78.375 = 156.75.
    const Case cases[] = {
        {{2, 2}, 4, 0.0, "index equal to the cell count"},
        {{2, 2}, ~uint64_t{0}, 0.0, "largest index"},
        {{2, 2}, 0, -1.0, "negative inset"},
        {{2, 2}, 0, kInf, "infinite inset"},
        {{2, 2}, 0, kNaN, "NaN inset"},
        {{2, 2}, 0, 313.5, "inset of half a 627-pixel cell"},
        {{1, 8}, 0, 78.375, "inset of half the lower side of a cell"},
        {{0, 2}, 0, 0.0, "no columns"},
        {{1, 8}, 8, 0.0, "index past the last ink cell"},
    };
    for (const Case& c : cases) EXPECT_FALSE(atlas_cell_rect(c.grid, c.index, c.inset, 1254, 1254)) << c.what;
    // Just inside the limit: 2 × 313.4 = 626.8 leaves 0.2 texels, which is still a cell.
    EXPECT_TRUE(atlas_cell_rect({2, 2}, 0, 313.4, 1254, 1254));
    EXPECT_FALSE(atlas_cell_rect({1, 1}, 0, 0.0, 0, 1254)) << "an empty image";
}

TEST(TextureLevel, HalvesWhileMoreThanAboutOneAndAHalfTexelsFallOnAPixel) {
    struct Case {
        double texels_per_point;
        double pixels_per_point;
        uint64_t side;
        int expected;
    };
    // The 1024 case with 100 texels goes 100 → 50 → 25 → 12.5, so the level cap ends it and not
    // the threshold. On 1254 the odd side ends it after one step, with the ratio still at 50.
    const Case cases[] = {
        {3.0, 1.0, 1254, 1},   // 3.0 halves to 1.5
        {1.6, 1.0, 1254, 0},   // below the threshold
        {1.65, 1.0, 1254, 1},  // the threshold itself halves
        {3.0, 2.0, 1254, 0},   // a high-density display takes the full image
        {100.0, 1.0, 1254, 1}, // 627 is odd: never beyond level 1
        {100.0, 1.0, 1024, 3}, // never beyond level 3
        {6.0, 1.0, 1024, 2},   // 6 → 3 → 1.5
        {kInf, 1.0, 1024, 0},  // not finite: the full image
        {kNaN, 1.0, 1024, 0},
        {4.0, 1.0, 2, 1},      // a 2-pixel side halves once to 1 and stops
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texture_level_for_scale(c.texels_per_point, c.pixels_per_point, c.side, c.side), c.expected)
            << c.texels_per_point << " texels per point on " << c.side << " pixels";
    }
}

TEST(HalveImage, AveragesEachBlockRoundingHalfUp) {
    struct Case {
        uint8_t reds[4];
        uint8_t expected;
    };
    // With the 2 added before dividing by 4, the sums 3, 1, 2 and 1020 become 5, 3, 4 and 1022,
    // giving 1, 0, 1 and 255. The third is the exact half that must round up.
    const Case cases[] = {{{0, 1, 1, 1}, 1}, {{0, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}, {{255, 255, 255, 255}, 255}};
    for (const Case& c : cases) {
        ColorImage image{2, 2, {}};
        for (uint8_t red : c.reds) image.pixels.push_back(Color32::from_premultiplied(red, 0, 0, 255));
        const ColorImage half = halve_image(image);
        ASSERT_EQ(half.width, 1u);
        ASSERT_EQ(half.height, 1u);
        EXPECT_EQ(half.pixels[0].r, c.expected);
    }
}

TEST(HalveImage, KeepsEachBlockInItsPlaceAndEveryChannelApart) {
    // 4 × 2: the left block is all (10, 20, 30, 40), the right block holds four distinct values per channel.
    const Color32 a{10, 20, 30, 40};
    // Pixels run row by row, so each block takes two neighbours from the first four entries and
    // two from the last four. A wrong row stride would mix `a` into the right block.
    ColorImage image{4, 2, {a, a, {0, 100, 200, 255}, {4, 104, 204, 251}, a, a, {8, 108, 208, 247}, {12, 112, 212, 243}}};
    const ColorImage half = halve_image(image);
    ASSERT_EQ(half.width, 2u);
    ASSERT_EQ(half.height, 1u);
    EXPECT_EQ(half.pixels[0], a);
    // Green sums to 424 and blue to 824, giving 106 and 206; alpha sums to 996 and gives 249.
    // Distinct results per channel expose a swapped one.
    EXPECT_EQ(half.pixels[1], (Color32{6, 106, 206, 249}));  // (24 + 2) ÷ 4 and so on
}

TEST(BandSprite, WidthFollowsTheAspectRatioWithinItsRange) {
    struct Case {
        Vec2 size;
        double band_width;
        double scale;
    };
    // In the notes, e is 330 ÷ height and b is the band width ÷ the drawn width; the expected
    // scale is the smaller of the two.
    const Case cases[] = {
        {{600, 100}, 1246.0, 1246.0 / 600.0},  // 1980 clamped; b ≈ 2.08 < e = 3.3
        {{300, 100}, 990.0, 3.3},              // e = b = 3.3
        {{100, 100}, 965.0, 3.3},              // 330 widened to the narrowest band; b = 9.65
    };
    for (const Case& c : cases) {
        const auto sprite = band_sprite_for(c.size);
        ASSERT_TRUE(sprite) << c.size.x;
        EXPECT_NEAR(sprite->texels_per_point, c.scale, 1e-9) << c.size.x;
        // The vertical edges are the same for every size: texels 4 to 334 of the 338 rows. Only
        // the right edge moves with the band width.
        expect_rect_near(sprite->uv, {{4.0f / 1254, 4.0f / 338}, {static_cast<float>((c.band_width + 4) / 1254), 334.0f / 338}});
    }
    // Zero, negative and NaN sides fail the comparison with 0, while infinite ones pass it and
    // need the separate finite test.
    for (Vec2 empty : {Vec2{0, 100}, Vec2{600, 0}, Vec2{-5, 100}, Vec2{static_cast<float>(kNaN), 100},
                       Vec2{static_cast<float>(kInf), static_cast<float>(kInf)}}) {
        EXPECT_FALSE(band_sprite_for(empty)) << empty.x << " × " << empty.y;
    }
}

TEST(InkStrip, ScaleAndTint) {
    // Across it is 1254 ÷ 627 = 2 and down 156.75 ÷ 156.75 = 1. In the next case the width gives 1
    // and the height 3.135, so each axis is the deciding one once.
    EXPECT_DOUBLE_EQ(ink_cell_texels_per_point({627, 156.75f}), 1.0);
    EXPECT_DOUBLE_EQ(ink_cell_texels_per_point({1254, 50}), 1.0);  // the smaller of the two scales
    struct Case {
        double opacity;
        uint8_t channel;
    };
    // Opacity 2.0 scales to 510.5 and −1.0 to −254.5 before the clamp; 1.0 gives 255.5, which must
    // end at 255 and not wrap round to 0.
    const Case cases[] = {{0.5, 128}, {2.0, 255}, {0.0, 0}, {-1.0, 0}, {1.0, 255}, {kNaN, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ink_strip_tint(c.opacity), Color32::from_premultiplied(c.channel, c.channel, c.channel, c.channel))
            << c.opacity;
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
