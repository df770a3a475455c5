// Interface-like meshes drawn at every level, written as PNGs under build/raster/ for people to look at:
// a rounded button with a feathered edge, a gradient, glyph quads from a small atlas, and an image at 1:1
// and scaled under every filter and wrap mode. The levels must agree.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "raster/tests/mesh_test_support.h"
#include "raster/tests/png_writer.h"
#include "raster/tests/raster_test_support.h"

namespace veltrane::raster {
namespace {

using testing::MeshBuilder;

constexpr std::uint64_t width = 192;
constexpr std::uint64_t height = 128;
constexpr Pixel backdrop = 0xffe8e8e8u;

Rgba8 premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const auto scale = [a](std::uint8_t c) { return static_cast<std::uint8_t>((c * a + 127) / 255); };
    return {scale(r), scale(g), scale(b), a};
}

// A filled rounded rectangle whose outline fades to transparent over one pixel, as the toolkit feathers it.
void rounded_rect(MeshBuilder& mesh, float x0, float y0, float x1, float y1, float radius, Rgba8 colour) {
    std::vector<Vec2> outline;
    const Vec2 centres[4] = {{x1 - radius, y0 + radius}, {x1 - radius, y1 - radius}, {x0 + radius, y1 - radius}, {x0 + radius, y0 + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= 6; ++step) {
            const float a = (static_cast<float>(corner) - 1.0f + static_cast<float>(step) / 6.0f) * std::numbers::pi_v<float> / 2;
            outline.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    const Vec2 middle{(x0 + x1) / 2, (y0 + y1) / 2};
    const auto n = static_cast<std::uint32_t>(outline.size());
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.mesh.vertices.size());
    for (const Vec2& p : outline) {
        const float dx = p.x - middle.x, dy = p.y - middle.y;
        const float length = std::hypot(dx, dy);
        mesh.vertex(p.x - 0.5f * dx / length, p.y - 0.5f * dy / length, 0, 0, colour);    // inner
        mesh.vertex(p.x + 0.5f * dx / length, p.y + 0.5f * dy / length, 0, 0, {0, 0, 0, 0});  // outer
    }
    for (std::uint32_t k = 1; k + 1 < n; ++k) mesh.triangle(first, first + 2 * k, first + 2 * (k + 1));
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t a = first + 2 * k, b = first + 2 * ((k + 1) % n);
        mesh.triangle(a, a + 1, b + 1).triangle(a, b + 1, b);
    }
}

void gradient(MeshBuilder& mesh, float x0, float y0, float x1, float y1) {
    constexpr int cells = 6;
    const auto first = static_cast<std::uint32_t>(mesh.mesh.vertices.size());
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float fx = static_cast<float>(i) / cells, fy = static_cast<float>(j) / cells;
            mesh.vertex(x0 + fx * (x1 - x0), y0 + fy * (y1 - y0), 0, 0,
                        premultiplied(static_cast<std::uint8_t>(255 * fx), 80, static_cast<std::uint8_t>(255 * fy),
                                      static_cast<std::uint8_t>(255 - 150 * fx * fy)));
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const auto a = static_cast<std::uint32_t>(first + j * (cells + 1) + i);
            mesh.triangle(a, a + 1, a + cells + 2).triangle(a, a + cells + 2, a + cells + 1);
        }
    }
}

// A 24 × 8 atlas of three 8 × 8 glyphs (a ring, a bar, a cross), white in premultiplied alpha.
CachedTexture glyph_atlas() {
    std::vector<Pixel> texels(24 * 8, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 3.5f, static_cast<float>(y) - 3.5f);
            const auto ring = static_cast<std::uint8_t>(std::clamp(255.0f * (1.5f - std::fabs(d - 2.5f)), 0.0f, 255.0f));
            const std::uint8_t bar = (x == 3 || x == 4) ? 255 : 0;
            const std::uint8_t cross = (x == y || x == 7 - y) ? 255 : 0;
            texels[y * 24 + x] = pixel_from_bytes(ring, ring, ring, ring);
            texels[y * 24 + 8 + x] = pixel_from_bytes(bar, bar, bar, bar);
            texels[y * 24 + 16 + x] = pixel_from_bytes(cross, cross, cross, cross);
        }
    }
    return testing::texture_of(24, 8, texels, {1, 1, 0, 0});
}

CachedTexture image(TextureOptions options) {
    std::vector<Pixel> texels;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool check = ((x / 4) + (y / 4)) % 2 == 0;
            texels.push_back(pixel_from_bytes(static_cast<std::uint8_t>(x * 16), check ? 200 : 40, static_cast<std::uint8_t>(y * 20), 255));
        }
    }
    return testing::texture_of(16, 12, texels, options);
}

void draw_fixture(const std::string& name, const std::vector<std::pair<PreparedMesh, TextureCache>>& meshes) {
    const std::vector<SimdLevel> levels = testing::levels_under_test(("Fixture " + name).c_str());
    std::vector<Pixel> first;
    for (SimdLevel level : levels) {
        std::vector<Pixel> pixels(width * height, backdrop);
        for (const auto& [mesh, textures] : meshes) pixels = testing::drawn(mesh, textures, pixels, width, height, level);
        EXPECT_FALSE(testing::write_png("fixture_" + name + "_" + std::string(simd_level_name(level)) + ".png", pixels, width, height).empty());
        if (first.empty()) {
            first = pixels;
        } else {
            EXPECT_EQ(pixels, first) << name << " at " << simd_level_name(level);
        }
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
    textures.insert(testing::image_id, glyph_atlas());
    MeshBuilder mesh(testing::image_id);
    const Rgba8 ink = premultiplied(20, 20, 90, 255);
    for (int i = 0; i < 16; ++i) {
        const int glyph = i % 3;
        const float x = 10.0f + 11.0f * static_cast<float>(i);
        const float u0 = static_cast<float>(glyph * 8) / 24.0f, u1 = static_cast<float>(glyph * 8 + 8) / 24.0f;
        mesh.rect(x, 20.0f, x + 8.0f, 28.0f, ink, true, u0, 0.0f, u1, 1.0f);                 // 1:1
        mesh.rect(x + 0.4f, 40.0f, x + 8.4f, 48.0f, ink, false, u0, 0.0f, u1, 1.0f);         // fractional offset
        mesh.rect(x, 60.0f, x + 10.0f, 80.0f, ink, true, u0, 0.0f, u1, 1.0f);                // scaled
    }
    draw_fixture("glyphs", {{mesh.mesh, textures}});
}

TEST(FixtureMeshes, ImagesAtOneToOneAndScaledInEachWrapMode) {
    std::vector<std::pair<PreparedMesh, TextureCache>> meshes;
    for (std::uint8_t filter = 0; filter < 2; ++filter) {
        for (std::uint8_t wrap = 0; wrap < 3; ++wrap) {
            TextureCache textures;
            textures.insert(testing::image_id, image({filter, filter, wrap, 0}));
            const float x = 6.0f + 62.0f * static_cast<float>(wrap);
            const float y = 4.0f + 62.0f * static_cast<float>(filter);
            MeshBuilder mesh(testing::image_id);
            mesh.rect(x, y, x + 16.0f, y + 12.0f, {255, 255, 255, 255}, true, 0, 0, 1, 1);             // 1:1
            mesh.rect(x, y + 16.0f, x + 56.0f, y + 58.0f, {255, 255, 255, 255}, true, -0.75f, -0.5f, 1.75f, 1.5f);  // scaled
            meshes.push_back({mesh.mesh, std::move(textures)});
        }
    }
    draw_fixture("images", meshes);
}

}  // namespace
}  // namespace veltrane::raster
