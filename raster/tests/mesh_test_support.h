#pragma once
// Building meshes and textures for the mesh rasteriser's tests, and drawing them at a level.

#include <cstdint>
#include <vector>

#include "raster/mesh/rasterize_mesh.h"
#include "raster/renderer/prepared_mesh.h"
#include "raster/renderer/texture_cache.h"

namespace veltrane::raster::testing {

constexpr TextureId white_id{TextureKind::managed, 0};
constexpr TextureId image_id{TextureKind::user, 7};

inline CachedTexture texture_of(std::uint64_t width, std::uint64_t height, std::vector<Pixel> pixels,
                                TextureOptions options = {}) {
    CachedTexture texture;
    texture.pixels = std::move(pixels);
    texture.width = width;
    texture.height = height;
    texture.width_f = static_cast<float>(width);
    texture.height_f = static_cast<float>(height);
    texture.options = options;
    texture.first_texel = texture.pixels.at(0);
    texture.max_x = static_cast<std::int32_t>(width - 1);
    texture.max_y = static_cast<std::int32_t>(height - 1);
    return texture;
}

// One opaque white texel under white_id, as the toolkit's font atlas has at (0, 0).
inline TextureCache white_cache() {
    TextureCache cache;
    cache.insert(white_id, texture_of(1, 1, {0xffffffffu}));
    return cache;
}

struct MeshBuilder {
    PreparedMesh mesh;

    explicit MeshBuilder(TextureId id = white_id) { mesh.texture_id = id; }

    std::uint32_t vertex(float x, float y, float u, float v, Rgba8 colour) {
        mesh.vertices.push_back({{x, y}, {u, v}, colour});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    MeshBuilder& triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
        return *this;
    }
    // An axis-aligned rectangle as two triangles, split along the main diagonal or the other one, with
    // texture coordinates u0 … u1 and v0 … v1 across it.
    MeshBuilder& rect(float x0, float y0, float x1, float y1, Rgba8 colour, bool main_diagonal = true, float u0 = 0,
                      float v0 = 0, float u1 = 0, float v1 = 0) {
        const std::uint32_t tl = vertex(x0, y0, u0, v0, colour);
        const std::uint32_t tr = vertex(x1, y0, u1, v0, colour);
        const std::uint32_t bl = vertex(x0, y1, u0, v1, colour);
        const std::uint32_t br = vertex(x1, y1, u1, v1, colour);
        if (main_diagonal) return triangle(tl, tr, br).triangle(tl, br, bl);
        return triangle(tl, tr, bl).triangle(tr, br, bl);
    }
};

// Draws the mesh onto a copy of the pixels at the level and precision, with the clip given or the whole target.
inline std::vector<Pixel> drawn(const PreparedMesh& mesh, const TextureCache& textures, std::vector<Pixel> pixels,
                                std::uint64_t width, std::uint64_t height, SimdLevel level,
                                EdgePrecision precision = EdgePrecision::Fine,
                                std::optional<ClipRect> clip = std::nullopt, Vec2 offset = {}) {
    SurfaceBuffer target = new_surface_buffer(pixels, width, height);
    const ClipRect whole{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    rasterize_mesh(precision, level, textures, target, clip.value_or(whole), mesh, offset.x, offset.y);
    return pixels;
}

}  // namespace veltrane::raster::testing
