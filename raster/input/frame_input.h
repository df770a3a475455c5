#pragma once
// What the rasteriser reads of a UI frame: clipped triangle meshes in points and the frame's texture
// changes. These are plain records shaped like the toolkit's tessellator output, so that output can be
// handed over field by field, and the vertices, laid out alike, as bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "raster/base/pixel.h"

namespace veltrane::raster {

enum class TextureKind : std::uint8_t { managed = 0, user = 1 };

struct TextureId {
    TextureKind kind = TextureKind::managed;
    std::uint64_t value = 0;

    friend bool operator==(const TextureId&, const TextureId&) = default;
};

struct TextureIdHash {
    std::size_t operator()(const TextureId& id) const noexcept {
        return static_cast<std::size_t>(id.value * 0x9e3779b97f4a7c15ull) ^ static_cast<std::size_t>(id.kind);
    }
};

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// 20 bytes: position (points), texture coordinates, premultiplied colour R, G, B, A.
struct Vertex {
    Vec2 pos;
    Vec2 uv;
    Rgba8 color{};
};
static_assert(sizeof(Vertex) == 20, "vertices are 20 bytes without padding");

struct Mesh {
    std::vector<std::uint32_t> indices;  // three per triangle
    std::vector<Vertex> vertices;
    TextureId texture_id;
    // Non-zero: names this exact content (a mesh the toolkit shares across frames), so two meshes with one
    // serial are equal without reading them.
    std::uint64_t serial = 0;
};

struct ClipRect {
    Vec2 min;
    Vec2 max;
};

// A primitive the application paints itself; the rasteriser never draws it.
struct PaintCallback {};

struct ClippedPrimitive {
    ClipRect clip_rect;  // in points
    std::variant<Mesh, PaintCallback> primitive;
};

// The toolkit's texture options, as delivered.
struct TextureOptions {
    std::uint8_t magnification = 0;  // 0 nearest, 1 linear
    std::uint8_t minification = 0;
    std::uint8_t wrap_mode = 0;  // 0 clamp to edge, 1 repeat, 2 mirrored repeat
    std::uint8_t mipmap_mode = 0;

    friend bool operator==(const TextureOptions&, const TextureOptions&) = default;
};

struct TextureImage {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::vector<Rgba8> pixels;  // row-major, premultiplied
};

// A whole image, or, with a position, a rectangle written into an existing image at (x, y).
struct TextureUpdate {
    TextureId id;
    TextureImage image;
    TextureOptions options;
    std::optional<std::array<std::uint64_t, 2>> position;
};

struct TexturesDelta {
    std::vector<TextureUpdate> set;
    std::vector<TextureId> free;
};

}  // namespace veltrane::raster
