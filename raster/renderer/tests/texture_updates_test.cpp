/*
 * Checks how texture deltas change a renderer's stored textures and their generations. Small
 * builders make updates whose texel values follow from one starting byte, so the expected pixels
 * can be written down directly. Updates go through update_raster_textures and the results are read
 * back from the texture cache, the generation map and the renderer-wide counter. The last test
 * feeds updates that break the contract and expects a particular check to fail for each.
 */
#include "raster/renderer/texture_updates.h"
#include "base/tests/expect_check_failure.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace veltrane::raster {
namespace {

constexpr TextureId font_atlas{TextureKind::managed, 0};
constexpr TextureId user_image{TextureKind::user, 0};  // same value, other kind: another texture

// Texel i holds the bytes first_byte + i, the next two values and alpha 255, in row order. With a
// first byte of 10, a 2 by 2 image starts its texels with 10, 11, 12 and 13. Values past 255 wrap
// around.
TextureImage texture_image(std::uint64_t width, std::uint64_t height, std::uint8_t first_byte) {
    TextureImage result{width, height, {}};
    for (std::uint64_t i = 0; i < width * height; ++i) {
        const auto b = static_cast<std::uint8_t>(first_byte + i);
        result.pixels.push_back({b, static_cast<std::uint8_t>(b + 1), static_cast<std::uint8_t>(b + 2), 255});
    }
    return result;
}

// The absent position is what marks an update as a whole image. The filter value fills the first
// two option fields, so a different value is enough to make the options differ.
TextureUpdate whole(TextureId id, TextureImage img, std::uint8_t filter = 0) {
    return {id, std::move(img), {filter, filter, 0, 0}, std::nullopt};
}

// A present position makes this a partial write, with its top left texel at (x, y).
TextureUpdate partial(TextureId id, TextureImage img, std::uint64_t x, std::uint64_t y, std::uint8_t filter = 0) {
    return {id, std::move(img), {filter, filter, 0, 0}, std::array<std::uint64_t, 2>{x, y}};
}

// The stored form of the texel that texture_image makes from byte b, for a renderer that does not
// swap red and blue.
Pixel texel(std::uint8_t b) { return pixel_from_bytes(b, b + 1, b + 2, 255); }

TEST(UpdateRasterTextures, DeltasApplyInOrderWithGenerations) {
    // A generation is the counter's value at the texture's last advance. In the case with other
    // ids the three updates take 1, 2 and 3, so font_atlas has 2 while the counter stands at 3. In
    // the wider texture, a 2 by 1 write at (1, 1) lands at index 1 × 3 + 1 = 4 and at 5, leaving
    // the rest of the row alone.
    const struct {
        const char* what;
        std::vector<std::vector<TextureUpdate>> frames;  // one delta per frame
        std::optional<std::vector<Pixel>> texels;        // of font_atlas; none when absent
        std::uint64_t generation;                        // of font_atlas: a partial write keeping the options keeps it
        std::uint64_t counter;
    } cases[] = {
        {"whole image", {{whole(font_atlas, texture_image(2, 2, 10))}}, {{texel(10), texel(11), texel(12), texel(13)}}, 1, 1},
        {"whole then partial in one delta", {{whole(font_atlas, texture_image(2, 2, 10)), partial(font_atlas, texture_image(1, 1, 90), 1, 1)}},
         {{texel(10), texel(11), texel(12), texel(90)}}, 1, 1},
        {"partial before the first whole update is dropped", {{partial(font_atlas, texture_image(1, 1, 90), 0, 0)}}, std::nullopt, 0, 0},
        {"a whole image replaces", {{whole(font_atlas, texture_image(2, 2, 10))}, {whole(font_atlas, texture_image(1, 1, 50))}}, {{texel(50)}}, 2, 2},
        {"other ids count too", {{whole(user_image, texture_image(1, 1, 1)), whole(font_atlas, texture_image(1, 1, 2)), whole(user_image, texture_image(1, 1, 3))}},
         {{texel(2)}}, 2, 3},
        {"partial rectangle in a wider texture", {{whole(font_atlas, texture_image(3, 2, 0)), partial(font_atlas, texture_image(2, 1, 70), 1, 1)}},
         {{texel(0), texel(1), texel(2), texel(3), texel(70), texel(71)}}, 1, 1},
        {"partial with other options", {{whole(font_atlas, texture_image(1, 1, 0)), partial(font_atlas, texture_image(1, 1, 5), 0, 0, 1)}},
         {{texel(5)}}, 2, 2},
    };
    for (const auto& c : cases) {
        // A new renderer for each case starts the counter from 0, which the expected generations
        // rely on.
        RasterRenderer renderer = new_raster_renderer(false);
        for (const auto& delta : c.frames) update_raster_textures(renderer, delta);
        const CachedTexture* texture = renderer.textures.find(font_atlas);
        // A null lookup is right only for the case whose partial write came before any whole
        // image. An ASSERT is used because the texel comparison below needs both values.
        ASSERT_EQ(texture != nullptr, c.texels.has_value()) << c.what;
        if (texture) {
            EXPECT_EQ(texture->pixels, *c.texels) << c.what;
            EXPECT_EQ(texture->first_texel, texture->pixels[0]) << c.what;
        }
        EXPECT_EQ(renderer.generations.generation_of(font_atlas), c.generation) << c.what;
        EXPECT_EQ(renderer.texture_generation, c.counter) << c.what;
    }
}

TEST(UpdateRasterTextures, WholeImageFieldsAndPartialOptions) {
    RasterRenderer renderer = new_raster_renderer(false);
    update_raster_textures(renderer, std::vector{whole(font_atlas, texture_image(3, 2, 0), 1)});
    // The reference is read again after the partial update, which writes into the stored entry in
    // place and so shows through it.
    const CachedTexture& texture = *renderer.textures.find(font_atlas);
    EXPECT_EQ(texture.width, 3u);
    EXPECT_EQ(texture.height, 2u);
    EXPECT_EQ(texture.width_f, 3.0f);
    EXPECT_EQ(texture.height_f, 2.0f);
    // The largest valid coordinates are one less than the size: 3 by 2 texels give 2 and 1.
    EXPECT_EQ(texture.max_x, 2);
    EXPECT_EQ(texture.max_y, 1);
    EXPECT_EQ(texture.options, (TextureOptions{1, 1, 0, 0}));

    // A partial write to texel 0 moves first_texel with it and takes the update's options.
    update_raster_textures(renderer, std::vector{partial(font_atlas, texture_image(1, 1, 200), 0, 0, 0)});
    EXPECT_EQ(texture.first_texel, texel(200));
    EXPECT_EQ(texture.options, (TextureOptions{0, 0, 0, 0}));
}

// The whole image and the partial write convert texels on separate paths, so both are run. With
// the swap, 10, 20, 30, 40 becomes 30, 20, 10, 40: red and blue change places while green and
// alpha stay.
TEST(UpdateRasterTextures, SwapRedBlueStoresBgra) {
    for (bool swap : {false, true}) {
        RasterRenderer renderer = new_raster_renderer(swap);
        update_raster_textures(renderer, std::vector{whole(font_atlas, TextureImage{2, 1, {{10, 20, 30, 40}, {1, 2, 3, 4}}})});
        update_raster_textures(renderer, std::vector{partial(font_atlas, TextureImage{1, 1, {{5, 6, 7, 8}}}, 1, 0)});
        const std::vector<Pixel> expected = swap ? std::vector{pixel_from_bytes(30, 20, 10, 40), pixel_from_bytes(7, 6, 5, 8)}
                                                 : std::vector{pixel_from_bytes(10, 20, 30, 40), pixel_from_bytes(5, 6, 7, 8)};
        EXPECT_EQ(renderer.textures.find(font_atlas)->pixels, expected) << "swap " << swap;
    }
}

TEST(FreeRasterTextures, FreedAndSetAgainGetsANewGeneration) {
    RasterRenderer renderer = new_raster_renderer(false);
    std::vector<std::uint64_t> seen;
    for (int frame = 0; frame < 3; ++frame) {
        update_raster_textures(renderer, std::vector{whole(font_atlas, texture_image(1, 1, 0))});
        // Freeing drops the texture's generation but leaves the renderer's counter as it is, so
        // the next upload gets 2 and then 3. Starting again at 1 would make new content look like
        // the content that was freed.
        seen.push_back(renderer.generations.generation_of(font_atlas));
        free_raster_textures(renderer, std::vector{font_atlas, user_image});  // an unknown id is ignored
        EXPECT_EQ(renderer.textures.find(font_atlas), nullptr);
        EXPECT_EQ(renderer.generations.generation_of(font_atlas), 0u);
    }
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST(UpdateRasterTexturesCheckTest, ContractViolations) {
    // Each case starts from its own renderer: a failed check may leave the one it ran on half-updated.
    const auto renderer_with_atlas = [] {
        RasterRenderer renderer = new_raster_renderer(false);
        update_raster_textures(renderer, std::vector{whole(font_atlas, texture_image(4, 4, 0))});
        return renderer;
    };
    // The 0 by 0 image passes the pixel count check, as 0 equals 0 × 0, and fails on the later
    // check for an empty one. Two rows at y = 3 do not fit in a height of 4, since only 4 - 3 = 1
    // is left. The huge position fails on x alone, before the subtraction; adding the width to it
    // would wrap to 0 and seem to fit.
    const struct {
        const char* what;
        TextureUpdate update;
        const char* message;
    } cases[] = {
        {"pixel count", whole(user_image, TextureImage{2, 2, {{1, 2, 3, 4}}}), "assertion failed: image_is_complete"},
        {"empty whole image", whole(user_image, TextureImage{0, 0, {}}), "index out of range"},
        {"partial past the bottom", partial(font_atlas, texture_image(1, 2, 0), 0, 3), "index out of range"},
        {"partial past the right edge", partial(font_atlas, texture_image(2, 1, 0), 3, 0), "index out of range"},
        {"partial at a huge position", partial(font_atlas, texture_image(1, 1, 0), ~0ull, 0), "index out of range"},
    };
    for (const auto& c : cases) {
        RasterRenderer renderer = renderer_with_atlas();
        EXPECT_CHECK_FAILURE(update_raster_textures(renderer, std::vector{c.update}), c.message) << c.what;
    }

    RasterRenderer renderer = renderer_with_atlas();
    // At the maximum, one more advance would wrap to 0, the value that means no generation, so the
    // update has to fail instead.
    renderer.texture_generation = std::numeric_limits<std::uint64_t>::max();
    EXPECT_CHECK_FAILURE(update_raster_textures(renderer, std::vector{whole(font_atlas, texture_image(1, 1, 0))}),
                 "texture generations exhausted");
}

}  // namespace
}  // namespace veltrane::raster
