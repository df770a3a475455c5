// Interface-like meshes drawn at every level, written as PNGs under build/raster/ for people to look at:
// a rounded button with a feathered edge, a gradient, glyph quads from a small atlas, and an image at 1:1
// and scaled under every filter and wrap mode. The levels must agree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/tests/interface_shapes.h"
#include "raster/tests/mesh_test_support.h"
#include "raster/tests/png_writer.h"
#include "raster/tests/raster_test_support.h"

namespace veltrane::raster {
namespace {

using testing::glyph_atlas;
using testing::gradient;
using testing::MeshBuilder;
using testing::premultiplied;
using testing::rounded_rect;

// Builds one scene per test and hands it to draw_fixture, which draws it on a fresh backdrop at
// each SIMD level, saves the picture and compares it with the first level's. A scene is a list of
// meshes, each paired with the texture cache it samples, drawn in list order onto the same pixels.
// No stored picture is compared, so a change that alters every level alike passes as long as
// something is drawn, and shows only in the PNGs.
constexpr std::uint64_t width = 192;
constexpr std::uint64_t height = 128;
constexpr Pixel backdrop = 0xffe8e8e8u;

CachedTexture image(TextureOptions options) {
    std::vector<Pixel> texels;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Texel (5, 2) lies in check column 1 and row 0, an odd sum, so its bytes are 80, 40,
            // 40, 255. The largest products, 15 * 16 = 240 and 11 * 20 = 220, still fit a byte; a
            // larger image could wrap.
            const bool check = ((x / 4) + (y / 4)) % 2 == 0;
            texels.push_back(pixel_from_bytes(static_cast<std::uint8_t>(x * 16), check ? 200 : 40,
                                              static_cast<std::uint8_t>(y * 20), 255));
        }
    }
    return testing::texture_of(16, 12, texels, options);
}

void draw_fixture(const std::string& name, const std::vector<std::pair<PreparedMesh, TextureCache>>& meshes) {
    const std::vector<SimdLevel> levels = testing::levels_under_test(("Fixture " + name).c_str());
    std::vector<Pixel> first;
    for (SimdLevel level : levels) {
        std::vector<Pixel> pixels(width * height, backdrop);
        for (const auto& [mesh, textures] : meshes) {
            // Each result is the next mesh's target, so later meshes blend over earlier ones.
            pixels = testing::drawn(mesh, textures, pixels, width, height, level);
        }
        // The picture is written before the comparison, and EXPECT lets the loop go on, so a
        // mismatch still leaves a PNG from each level to look at.
        EXPECT_FALSE(testing::write_png("fixture_" + name + "_" + std::string(simd_level_name(level)) + ".png", pixels,
                                        width, height)
                         .empty());
        if (first.empty()) {
            first = pixels;
        } else {
            EXPECT_EQ(pixels, first) << name << " at " << simd_level_name(level);
        }
        // Levels that agree on drawing nothing would pass the comparison above; this catches them.
        EXPECT_NE(pixels, std::vector<Pixel>(width * height, backdrop)) << name;
    }
}

TEST(FixtureMeshes, RoundedButtonWithFeatheredEdge) {
    MeshBuilder mesh;
    rounded_rect(mesh, 16.3f, 20.0f, 176.0f, 60.5f, 10.0f, premultiplied(40, 110, 220, 255));
    rounded_rect(mesh, 30.0f, 76.0f, 120.0f, 110.0f, 16.0f, premultiplied(230, 60, 40, 160));
    draw_fixture("rounded_button", {{mesh.mesh, testing::white_cache()}});
}

TEST(FixtureMeshes, Gradient) {
    MeshBuilder mesh;
    gradient(mesh, 8.0f, 8.0f, 184.0f, 120.0f);
    draw_fixture("gradient", {{mesh.mesh, testing::white_cache()}});
}

TEST(FixtureMeshes, GlyphQuadsFromAnAtlas) {
    TextureCache textures;
    textures.insert(testing::image_id, glyph_atlas(8));
    MeshBuilder mesh(testing::image_id);
    const Rgba8 ink = premultiplied(20, 20, 90, 255);
    for (int i = 0; i < 16; ++i) {
        const int glyph = i % 3;
        const float x = 10.0f + 11.0f * static_cast<float>(i);
        // For i = 4 the glyph is 1, so u runs from 8/24 to 16/24, the middle third of the atlas.
        const float u0 = static_cast<float>(glyph * 8) / 24.0f, u1 = static_cast<float>(glyph * 8 + 8) / 24.0f;
        mesh.rect(x, 20.0f, x + 8.0f, 28.0f, ink, true, u0, 0.0f, u1, 1.0f);          // 1:1
        mesh.rect(x + 0.4f, 40.0f, x + 8.4f, 48.0f, ink, false, u0, 0.0f, u1, 1.0f);  // fractional offset
        mesh.rect(x, 60.0f, x + 10.0f, 80.0f, ink, true, u0, 0.0f, u1, 1.0f);         // scaled
    }
    draw_fixture("glyphs", {{mesh.mesh, textures}});
}

TEST(FixtureMeshes, ImagesAtOneToOneAndScaledInEachWrapMode) {
    std::vector<std::pair<PreparedMesh, TextureCache>> meshes;
    for (std::uint8_t filter = 0; filter < 2; ++filter) {
        for (std::uint8_t wrap = 0; wrap < 3; ++wrap) {
            TextureCache textures;
            // The six images share one texture id, so each needs a cache of its own to keep its
            // filter and wrap mode.
            textures.insert(testing::image_id, image({filter, filter, wrap, 0}));
            const float x = 6.0f + 62.0f * static_cast<float>(wrap);
            const float y = 4.0f + 62.0f * static_cast<float>(filter);
            MeshBuilder mesh(testing::image_id);
            mesh.rect(x, y, x + 16.0f, y + 12.0f, {255, 255, 255, 255}, true, 0, 0, 1, 1);  // 1:1
            // The coordinates span 2.5 by 2 images, 40 by 24 texels over 56 by 42 pixels, so
            // wrapping shows on all four sides and the filter works on an enlarged image.
            mesh.rect(x, y + 16.0f, x + 56.0f, y + 58.0f, {255, 255, 255, 255}, true, -0.75f, -0.5f, 1.75f,
                      1.5f);  // scaled
            meshes.push_back({mesh.mesh, std::move(textures)});
        }
    }
    draw_fixture("images", meshes);
}

}  // namespace
}  // namespace veltrane::raster
