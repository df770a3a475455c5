/*
 * Builds meshes, textures and a whole frame from plain coordinates, with nothing random, so equal
 * arguments give equal content. fixture_frame composes its primitives from quad_mesh and
 * glyph_run, which name their textures by the ids below. fixture_textures sets those same ids and
 * has to reach a renderer no later than the first frame drawn.
 */
#pragma once
// A small UI frame for the frame pipeline's tests: an opaque background over the whole window, translucent
// panels, a textured quad and a run of glyph quads over an atlas. Sizes are in pixels at one pixel per point.

#include <cstdint>
#include <vector>

#include "raster/input/frame_input.h"

namespace veltrane::raster::testing {

constexpr TextureId fixture_white{TextureKind::managed, 0};
constexpr TextureId fixture_image{TextureKind::user, 1};
constexpr TextureId fixture_atlas{TextureKind::managed, 2};

struct PixelBox {
    float x0, y0, x1, y1;
};

// The default uv puts all four corners on one point of the 1 × 1 white texture. With x0 < x1 and
// y0 < y1 both triangles already have the prepared winding: for 0, 1, 2 of a 10 × 10 box, a = (10,
// 0), b = (10, 10) and 100 >= 0.
inline Mesh quad_mesh(PixelBox box, Rgba8 colour, TextureId texture = fixture_white, PixelBox uv = {0, 0, 0, 0}) {
    Mesh mesh;
    mesh.texture_id = texture;
    mesh.vertices = {{{box.x0, box.y0}, {uv.x0, uv.y0}, colour},
                     {{box.x1, box.y0}, {uv.x1, uv.y0}, colour},
                     {{box.x1, box.y1}, {uv.x1, uv.y1}, colour},
                     {{box.x0, box.y1}, {uv.x0, uv.y1}, colour}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

inline void add_quad(Mesh& mesh, PixelBox box, Rgba8 colour, PixelBox uv) {
    const Mesh quad = quad_mesh(box, colour, mesh.texture_id, uv);
    // Taken before the vertices go in: a second quad gets base 4 and indices 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), quad.vertices.begin(), quad.vertices.end());
    for (std::uint32_t index : quad.indices) mesh.indices.push_back(base + index);
}

inline ClippedPrimitive clipped(Mesh mesh, ClipRect clip = {{0, 0}, {1e6f, 1e6f}}) { return {clip, std::move(mesh)}; }

inline TextureImage image_of(std::uint64_t width, std::uint64_t height, std::uint32_t seed) {
    TextureImage image{width, height, {}};
    for (std::uint64_t i = 0; i < width * height; ++i) {
        const auto v = static_cast<std::uint8_t>((i * 37 + seed * 101) & 0xff);
        const std::uint8_t alpha = (i + seed) % 3 == 0 ? 255 : 160;
        // No colour byte exceeds alpha. Seed 1, texel 0: v = 101 and alpha = 160 give 63, 96, 80,
        // 160.
        image.pixels.push_back({static_cast<std::uint8_t>(v * alpha / 255), static_cast<std::uint8_t>((255 - v) * alpha / 255),
                                static_cast<std::uint8_t>(alpha / 2), alpha});
    }
    return image;
}

// The textures the fixture draws with, as a first frame's delta.
inline TexturesDelta fixture_textures() {
    TexturesDelta delta;
    delta.set.push_back({fixture_white, {1, 1, {{255, 255, 255, 255}}}, {}, {}});
    delta.set.push_back({fixture_image, image_of(4, 4, 1), {1, 1, 0, 0}, {}});  // linear
    delta.set.push_back({fixture_atlas, image_of(16, 16, 2), {}, {}});
    return delta;
}

inline Mesh glyph_run(float x, float y) {
    Mesh run;
    run.texture_id = fixture_atlas;
    for (int g = 0; g < 3; ++g) {
        // Glyphs 10 wide at a step of 12 make the run 34 × 10 pixels.
        const float left = x + 12.0f * static_cast<float>(g);
        const float u = 0.25f * static_cast<float>(g);
        add_quad(run, {left, y, left + 10, y + 10}, {230, 230, 240, 255}, {u, 0.0f, u + 0.25f, 0.5f});
    }
    return run;
}

// Background, panel A, textured quad, glyph run, panel B.
inline std::vector<ClippedPrimitive> fixture_frame(float width, float height) {
    // Tests rely on this order: a primitive's position is its draw index.
    std::vector<ClippedPrimitive> frame;
    frame.push_back(clipped(quad_mesh({0, 0, width, height}, {40, 44, 52, 255})));
    frame.push_back(clipped(quad_mesh({10, 10, 60, 50}, {100, 20, 20, 128})));
    frame.push_back(clipped(quad_mesh({70.5f, 20.25f, 134, 84}, {255, 255, 255, 255}, fixture_image, {0, 0, 1, 1})));
    frame.push_back(clipped(glyph_run(140, 100)));
    // The clip leaves 35 × 20 pixels of this panel.
    frame.push_back(clipped(quad_mesh({150, 120, 190, 145}, {10, 60, 90, 160}), {{0, 0}, {185, 140}}));
    return frame;
}

}  // namespace veltrane::raster::testing
