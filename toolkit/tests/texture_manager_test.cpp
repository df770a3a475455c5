/*
 * Drives the texture manager as a renderer and an owner of textures would: images are loaded,
 * replaced or patched through handles, and take_delta hands over what has changed since the last
 * call. Taking a delta clears it, so each expectation depends on the calls made before it.
 * Dropping the last handle to a texture puts its id in the next delta's free list.
 */
#include "toolkit/textures/texture_manager.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/tests/expect_check_failure.h"

namespace veltrane::toolkit {
namespace {

constexpr Color32 kTextureWhite{255, 255, 255, 255};
constexpr Color32 kGrey{100, 100, 100, 255};

TEST(TextureManager, FirstDeltaSendsEveryTextureWholeLaterOnlyChanges) {
    TextureManager textures;
    const TextureHandle image = textures.load("image", ColorImage::filled(8, 4, kGrey), TextureOptions::linear());
    textures.set_partial(image, 6, 2, ColorImage::filled(2, 2, kTextureWhite));  // folded into the whole upload

    const TexturesDelta first = textures.take_delta();
    ASSERT_EQ(first.set.size(), 2u);
    EXPECT_EQ(first.set[0].id, kFontTexture);
    EXPECT_EQ(first.set[0].image.pixels.at(0), kTextureWhite);
    EXPECT_EQ(first.set[0].options, TextureOptions::linear());
    EXPECT_EQ(first.set[1].id, image.id());
    EXPECT_FALSE(first.set[1].position);
    // Pixels are stored row by row, so x = 6, y = 2 in an image 8 wide is index 22. Index 21, just
    // left of the patch, must stay grey.
    EXPECT_EQ(first.set[1].image.pixels[2 * 8 + 6], kTextureWhite);
    EXPECT_EQ(first.set[1].image.pixels[2 * 8 + 5], kGrey);
    EXPECT_TRUE(first.free.empty());

    EXPECT_TRUE(textures.take_delta().empty());
    textures.set_partial(image, 0, 3, ColorImage::filled(8, 1, kTextureWhite));
    const TexturesDelta later = textures.take_delta();
    ASSERT_EQ(later.set.size(), 1u);
    EXPECT_EQ(later.set[0].position, (std::array<uint64_t, 2>{0, 3}));

    // A new size goes whole again.
    textures.set(image, ColorImage::filled(16, 16, kGrey), TextureOptions::nearest());
    // Patched before the resized image was taken, so it is merged into that upload and no second
    // entry appears.
    textures.set_partial(image, 15, 15, ColorImage::filled(1, 1, kTextureWhite));
    const TexturesDelta resized = textures.take_delta();
    ASSERT_EQ(resized.set.size(), 1u);
    EXPECT_FALSE(resized.set[0].position);
    EXPECT_EQ(resized.set[0].image.width, 16u);
    EXPECT_EQ(resized.set[0].options, TextureOptions::nearest());
}

TEST(TextureManager, LastDroppedHandleFreesItsId) {
    TextureManager textures;
    // Optionals let the test drop each handle at a chosen moment. The first delta is taken early
    // so that the later ones show only the freeing.
    std::optional<TextureHandle> a = textures.load("a", ColorImage::filled(1, 1, kGrey), {});
    const TextureId id = a->id();
    std::optional<TextureHandle> copy = a;
    (void)textures.take_delta();
    a.reset();
    EXPECT_TRUE(textures.take_delta().free.empty());
    std::thread([&] { copy.reset(); }).join();  // dropped on another thread
    // Reported once, by the first delta after the last handle is gone; the next one is empty
    // again.
    EXPECT_EQ(textures.take_delta().free, std::vector<TextureId>{id});
    EXPECT_TRUE(textures.take_delta().free.empty());
    // Ids are never reused.
    EXPECT_NE(textures.load("b", ColorImage::filled(1, 1, kGrey), {}).id(), id);
}

TEST(TextureManager, BadUpdatesFailChecks) {
    TextureManager textures;
    const TextureHandle image = textures.load("image", ColorImage::filled(4, 4, kGrey), {});
    EXPECT_CHECK_FAILURE(textures.set_partial(image, 3, 0, ColorImage::filled(2, 1, kTextureWhite)), "outside the texture");
    // Adding the width of 2 to this x wraps round to 1, so a bounds check on the plain sum would
    // let it through.
    EXPECT_CHECK_FAILURE(textures.set_partial(image, ~0ull, 0, ColorImage::filled(2, 1, kTextureWhite)), "outside the texture");
    // The size says 2 × 2, but only one pixel is given.
    EXPECT_CHECK_FAILURE(textures.set(image, ColorImage{2, 2, {kTextureWhite}}, {}), "pixel count");
    EXPECT_CHECK_FAILURE(textures.set(image, ColorImage{}, {}), "empty");
    EXPECT_CHECK_FAILURE(textures.set_font_image(ColorImage::filled(2, 2, kGrey)), "opaque white");
    EXPECT_CHECK_FAILURE(textures.set_font_partial(0, 0, ColorImage::filled(1, 1, kGrey)), "opaque white");
}

}  // namespace
}  // namespace veltrane::toolkit
