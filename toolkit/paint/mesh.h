#pragma once
// What the tessellator hands to a renderer: triangle meshes in points, each with the clip rectangle it is
// drawn under. Both renderers read these records as they are: the program's OpenGL renderer and the
// plug-in editor's CPU rasteriser.
//
// Contract of every mesh the tessellator produces: the index count is a multiple of three, every index
// lies inside the mesh's vertices, every position is finite and every colour is premultiplied (no
// channel above alpha). Anti-aliased edges fade to (0, 0, 0, 0) over one physical pixel.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "toolkit/color.h"
#include "toolkit/geometry.h"

namespace veltrane::toolkit {

enum class TextureKind : uint8_t { Managed = 0, User = 1 };

struct TextureId {
    TextureKind kind = TextureKind::Managed;
    uint64_t value = 0;

    friend constexpr bool operator==(const TextureId&, const TextureId&) = default;
};

// Managed texture 0: the font atlas. Its texel (0, 0) is opaque white, so solid shapes sample it at
// texture coordinate (0, 0) and come out in their vertex colour.
inline constexpr TextureId kFontTexture{TextureKind::Managed, 0};
inline constexpr Vec2 kWhiteUv{0.0f, 0.0f};

// 20 bytes: position x, y in points, texture coordinates u, v, colour R, G, B, A premultiplied.
struct Vertex {
    Vec2 pos;
    Vec2 uv;
    Color32 color;

    friend constexpr bool operator==(const Vertex&, const Vertex&) = default;
};
static_assert(sizeof(Vertex) == 20, "vertices are 20 bytes without padding");

struct Mesh {
    std::vector<uint32_t> indices;  // three per triangle
    std::vector<Vertex> vertices;
    TextureId texture_id = kFontTexture;

    bool empty() const { return indices.empty(); }
    void add_triangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    uint32_t add_vertex(Vec2 pos, Color32 color, Vec2 uv = kWhiteUv) {
        vertices.push_back({pos, uv, color});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    // Appends another mesh of the same texture.
    void append(const Mesh& other);
    friend bool operator==(const Mesh&, const Mesh&) = default;
};

// Whether the index count is a multiple of three and every index names one of the vertices.
bool indices_in_range(const Mesh& mesh);
// Whether every position and texture coordinate is finite.
bool all_finite(std::span<const Vertex> vertices);
// The colour with no channel above its alpha.
constexpr Color32 premultiplied(Color32 c) {
    return {c.r < c.a ? c.r : c.a, c.g < c.a ? c.g : c.a, c.b < c.a ? c.b : c.a, c.a};
}

// A mesh drawn by reference: the shapes and primitives of any number of frames share one copy that never
// changes, and a renderer may recognise it again by its serial number alone. Made once from a mesh, which
// is checked and premultiplied then rather than every time it is drawn.
class SharedMesh {
public:
    SharedMesh() = default;
    // Takes the mesh. One that breaks the mesh contract is kept empty; colours above their alpha are
    // premultiplied. A non-empty mesh gets a serial number no other shared mesh of the process has had.
    explicit SharedMesh(Mesh mesh);

    bool empty() const { return mesh_ == nullptr; }
    const Mesh& mesh() const;
    // 0 when empty; equal serials mean equal meshes.
    uint64_t serial() const { return serial_; }
    // The mesh back for editing, leaving this empty: its own buffers when nothing else holds it any more
    // (no frame still draws it), else a copy.
    Mesh take_for_editing();

    // Equal meshes, whatever their serials.
    friend bool operator==(const SharedMesh& a, const SharedMesh& b) {
        return a.serial_ == b.serial_ || (a.empty() == b.empty() && a.mesh() == b.mesh());
    }

private:
    std::shared_ptr<const Mesh> mesh_;
    uint64_t serial_ = 0;
};

struct ClippedPrimitive {
    Rect clip_rect;  // in points
    Mesh mesh;
    SharedMesh shared{};  // drawn in place of `mesh` when set; `mesh` is then empty

    const Mesh& drawn_mesh() const { return shared.empty() ? mesh : shared.mesh(); }
    friend bool operator==(const ClippedPrimitive&, const ClippedPrimitive&) = default;
};

}  // namespace veltrane::toolkit
