#include "raster/input/toolkit_handover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "base/test_support/allocation_counter.h"
#include "raster/renderer/frame_pipeline.h"
#include "raster/renderer/raster_renderer.h"
#include "toolkit/paint/tessellator.h"

namespace veltrane::raster {
namespace {

// Translucent columns like a waveform lane's, crossing the panels drawn before and after them.
toolkit::Mesh column_mesh() {
    toolkit::Mesh m;
    for (int c = 0; c < 40; ++c) {
        const float x = 10.0f + 3.5f * static_cast<float>(c);
        const float h = 5.0f + static_cast<float>((c * 7) % 23);
        const auto shade = static_cast<uint8_t>(60 + c * 3);
        const uint32_t v = m.add_vertex({x, 40.0f - h}, {shade, 40, 90, 180});
        m.add_vertex({x + 3.0f, 40.0f - h}, {shade, 40, 90, 180});
        m.add_vertex({x + 3.0f, 40.0f + h}, {20, shade, 120, 230});
        m.add_vertex({x, 40.0f + h}, {20, shade, 120, 230});
        m.add_triangle(v, v + 1, v + 2);
        m.add_triangle(v, v + 2, v + 3);
    }
    return m;
}

std::vector<Pixel> rendered(const toolkit::Shape& columns, float ppp) {
    const toolkit::Rect clip{{0, 0}, {160, 80}};
    const std::vector<toolkit::ClippedShape> shapes{
        {clip, toolkit::RectShape{clip, {}, {30, 34, 38, 255}, {}}},
        {clip, toolkit::RectShape{{{20, 20}, {90, 60}}, {6}, {40, 40, 0, 120}, {}}},
        {clip, columns},
        {{{0, 0}, {120, 80}}, toolkit::RectShape{{{60, 30}, {150, 50}}, {}, {0, 60, 60, 100}, {1.0f, {200, 200, 200, 255}}}},
    };
    const auto width = static_cast<std::uint64_t>(160 * ppp);
    const auto height = static_cast<std::uint64_t>(80 * ppp);
    RasterRenderer renderer = new_raster_renderer(false);
    SurfaceBuffer target = new_owned_surface_buffer(width, height);
    TexturesDelta white;
    white.set.push_back({{TextureKind::managed, 0}, {1, 1, {{255, 255, 255, 255}}}, {}, {}});
    raster_render_frame(renderer, target, raster_primitives(toolkit::tessellate_shapes(shapes, ppp)), white, ppp);
    return {target.pixels().begin(), target.pixels().end()};
}

int max_channel_difference(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    int worst = a.size() == b.size() ? 0 : 255;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        for (int byte = 0; byte < 4; ++byte) {
            worst = std::max(worst, std::abs(int{pixel_byte(a[i], byte)} - int{pixel_byte(b[i], byte)}));
        }
    }
    return worst;
}

TEST(ToolkitHandover, ASharedMeshRendersWhatTheSameMeshByValueRenders) {
    for (const float ppp : {1.0f, 2.0f, 1.5f}) {
        const std::vector<Pixel> by_value = rendered(toolkit::MeshShape{column_mesh()}, ppp);
        const std::vector<Pixel> shared = rendered(toolkit::SharedMeshShape{toolkit::SharedMesh(column_mesh())}, ppp);
        // The shared mesh is a layer of its own where by value it shares one with the panel under it; layers
        // composited one over another round apart from triangles blended in one layer by at most one level.
        EXPECT_LE(max_channel_difference(shared, by_value), 1) << "at " << ppp << " pixels per point";
        EXPECT_FALSE(std::ranges::equal(shared, rendered(toolkit::RectShape{}, ppp))) << "the columns draw";
    }
}

TEST(ToolkitHandover, ASharedMeshKeepsItsSerial) {
    const toolkit::SharedMesh shared(column_mesh());
    const std::vector<toolkit::ClippedShape> shapes{{{{0, 0}, {160, 80}}, toolkit::SharedMeshShape{shared}},
                                                   {{{0, 0}, {160, 80}}, toolkit::MeshShape{column_mesh()}}};
    const std::vector<ClippedPrimitive> primitives = raster_primitives(toolkit::tessellate_shapes(shapes, 1.0f));
    ASSERT_EQ(primitives.size(), 2u);
    EXPECT_EQ(std::get<Mesh>(primitives[0].primitive).serial, shared.serial());
    EXPECT_EQ(std::get<Mesh>(primitives[1].primitive).serial, 0u);
}

// A mesh of `triangles` fan triangles whose positions, texture coordinates and colours all depend on `seed`.
toolkit::Mesh seeded_mesh(int triangles, int seed) {
    toolkit::Mesh m;
    m.texture_id = {seed % 2 == 0 ? toolkit::TextureKind::Managed : toolkit::TextureKind::User,
                    static_cast<std::uint64_t>(seed % 3)};
    for (int v = 0; v < triangles + 2; ++v) {
        const auto f = static_cast<float>(v * 7 + seed);
        const auto byte = static_cast<std::uint8_t>(v * 13 + seed * 29);
        m.add_vertex({f * 0.25f, -f * 1.5f}, {byte, static_cast<std::uint8_t>(byte / 2), 7, 255}, {f / 64.0f, 0.5f});
    }
    for (int t = 0; t < triangles; ++t) {
        m.add_triangle(0, static_cast<std::uint32_t>(t + 1), static_cast<std::uint32_t>(t + 2));
    }
    return m;
}

bool converted_equal(const ClippedPrimitive& a, const ClippedPrimitive& b) {
    const Mesh& x = std::get<Mesh>(a.primitive);
    const Mesh& y = std::get<Mesh>(b.primitive);
    const auto same_vertex = [](const Vertex& p, const Vertex& q) {
        return p.pos.x == q.pos.x && p.pos.y == q.pos.y && p.uv.x == q.uv.x && p.uv.y == q.uv.y && p.color == q.color;
    };
    return a.clip_rect.min.x == b.clip_rect.min.x && a.clip_rect.min.y == b.clip_rect.min.y &&
           a.clip_rect.max.x == b.clip_rect.max.x && a.clip_rect.max.y == b.clip_rect.max.y &&
           x.indices == y.indices && std::ranges::equal(x.vertices, y.vertices, same_vertex) &&
           x.texture_id == y.texture_id && x.serial == y.serial;
}

TEST(ToolkitHandover, ConvertsEveryFieldOfTheDrawnMesh) {
    const toolkit::SharedMesh shared(seeded_mesh(3, 1));
    std::vector<toolkit::ClippedPrimitive> frame(2);
    frame[0].clip_rect = {{1.5f, 2.5f}, {30.0f, 40.25f}};
    frame[0].mesh = seeded_mesh(4, 2);
    frame[1].clip_rect = {{-3.0f, 0.0f}, {8.0f, 9.0f}};
    frame[1].shared = shared;
    const std::vector<ClippedPrimitive> converted = raster_primitives(frame);
    ASSERT_EQ(converted.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Mesh& mesh = std::get<Mesh>(converted[i].primitive);
        const toolkit::Mesh& drawn = frame[i].drawn_mesh();
        EXPECT_EQ(mesh.indices, drawn.indices);
        ASSERT_EQ(mesh.vertices.size(), drawn.vertices.size());
        for (std::size_t v = 0; v < drawn.vertices.size(); ++v) {
            const toolkit::Vertex& t = drawn.vertices[v];
            const Vertex& r = mesh.vertices[v];
            const Rgba8 colour{t.color.r, t.color.g, t.color.b, t.color.a};
            EXPECT_TRUE(r.pos.x == t.pos.x && r.pos.y == t.pos.y && r.uv.x == t.uv.x && r.uv.y == t.uv.y &&
                        r.color == colour)
                << "primitive " << i << " vertex " << v;
        }
        EXPECT_EQ(mesh.texture_id.kind == TextureKind::user, drawn.texture_id.kind == toolkit::TextureKind::User);
        EXPECT_EQ(mesh.texture_id.value, drawn.texture_id.value);
        EXPECT_EQ(converted[i].clip_rect.max.y, frame[i].clip_rect.max.y);
    }
}

TEST(ToolkitHandover, FramesHandedOverInTheLastFramesBuffersEqualFreshConversions) {
    const std::vector<toolkit::SharedMesh> shared{toolkit::SharedMesh(seeded_mesh(5, 10)),
                                                  toolkit::SharedMesh(seeded_mesh(1, 11)),
                                                  toolkit::SharedMesh(seeded_mesh(9, 12))};
    // Each frame lists its primitives: a shared mesh by its index, or, below zero, an own mesh of -1 - n
    // triangles (-1: empty).
    const std::vector<std::vector<int>> frames{
        {0, -4, 1, -2},
        {0, -4, 1, -2},          // the same again
        {1, 0, -9, -1, -3},      // shared meshes swap places, own meshes grow and get more
        {2, 2, -1},              // a new shared mesh drawn twice, the others dropped
        {},                      // nothing
        {0, 1, 2, 0, -1, 0},     // all back, one three times, with an empty own mesh
        {-6, -6, -6, -6, 1},     // own meshes where shared ones were
        {0, -2, 1, -7},
    };
    PrimitiveHandover handover;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        std::vector<toolkit::ClippedPrimitive> frame;
        for (std::size_t i = 0; i < frames[f].size(); ++i) {
            toolkit::ClippedPrimitive primitive;
            const auto place = static_cast<float>(f * 10 + i);
            primitive.clip_rect = {{place, -place}, {place + 50.0f, 60.0f}};
            const int item = frames[f][i];
            if (item >= 0) {
                primitive.shared = shared[static_cast<std::size_t>(item)];
            } else {
                primitive.mesh = seeded_mesh(-1 - item, static_cast<int>(f * 10 + i));
            }
            frame.push_back(std::move(primitive));
        }
        const std::vector<ClippedPrimitive>& handed_over = handover.convert(frame);
        const std::vector<ClippedPrimitive> fresh = raster_primitives(frame);
        ASSERT_EQ(handed_over.size(), fresh.size()) << "frame " << f;
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_TRUE(converted_equal(handed_over[i], fresh[i])) << "frame " << f << " primitive " << i;
        }
    }
}

// The bytes of a frame's meshes, as the toolkit drew them.
std::size_t frame_mesh_bytes(const std::vector<toolkit::ClippedPrimitive>& frame) {
    std::size_t bytes = 0;
    for (const toolkit::ClippedPrimitive& primitive : frame) {
        const toolkit::Mesh& mesh = primitive.drawn_mesh();
        bytes += mesh.indices.size() * sizeof(std::uint32_t) + mesh.vertices.size() * sizeof(Vertex);
    }
    return bytes;
}

// A frame of the meshes listed: a shared mesh of `n` triangles and serial `serial` as {n, serial}, an own mesh
// of frame `f` as {n, 0}.
std::vector<toolkit::ClippedPrimitive> listed_frame(const std::vector<std::pair<int, int>>& meshes, int f) {
    std::vector<toolkit::ClippedPrimitive> frame;
    for (const auto& [triangles, serial] : meshes) {
        toolkit::ClippedPrimitive primitive;
        primitive.clip_rect = {{0, 0}, {100, 100}};
        if (serial != 0) {
            primitive.shared = toolkit::SharedMesh(seeded_mesh(triangles, serial));
        } else {
            primitive.mesh = seeded_mesh(triangles, f);
        }
        frame.push_back(std::move(primitive));
    }
    return frame;
}

constexpr int kLargeMesh = 60'000;  // triangles, far beyond the allowance of 4,096 elements a buffer

// Sixteen small meshes with a large one among them that moves one place a frame, and a kept shape made again
// each frame.
std::vector<std::pair<int, int>> moving_large_mesh(int f) {
    std::vector<std::pair<int, int>> meshes(16, {5, 0});
    meshes[static_cast<std::size_t>(f % 16)].first = kLargeMesh;
    meshes.emplace_back(200, f + 1);
    return meshes;
}

// However frames come and go, the handover holds only buffers of the last two frames, each with at most about
// twice the room of what it holds: here one frame's meshes twice over, twice the room, and an allowance of
// 4,096 indices and vertices per buffer.
TEST(ToolkitHandover, HoldsOnlyTheLastTwoFramesBuffers) {
    struct Case {
        const char* name;
        std::function<std::vector<std::pair<int, int>>(int f)> meshes;
    };
    const std::vector<Case> cases{
        {"many large meshes once, then a few small ones",
         [](int f) {
             return f == 0 ? std::vector<std::pair<int, int>>(24, {kLargeMesh, 0})
                           : std::vector<std::pair<int, int>>{{10, 0}, {30, 0}};
         }},
        {"one large mesh moving among small ones", moving_large_mesh},
    };
    constexpr std::size_t kAllowance = 4096 * (sizeof(std::uint32_t) + sizeof(Vertex));
    for (const Case& c : cases) {
        PrimitiveHandover handover;
        std::size_t bound = 0;
        for (int f = 0; f < 24; ++f) {
            const std::vector<toolkit::ClippedPrimitive> frame = listed_frame(c.meshes(f), f);
            const std::size_t this_frame = 2 * frame_mesh_bytes(frame) + frame.size() * kAllowance;
            (void)handover.convert(frame);
            if (f >= 2) {
                EXPECT_LE(handover.held_bytes(), bound + this_frame) << c.name << ", frame " << f;
            }
            bound = this_frame;
        }
    }
}

// Meshes that change places from one frame to the next still get buffers the last frames had, each one that
// fits it: once running, a frame with no more meshes than the last allocates nothing.
TEST(ToolkitHandover, MeshesInOtherPlacesReuseTheLastFramesBuffers) {
    PrimitiveHandover handover;
    for (int f = 0; f < 20; ++f) {
        const std::vector<toolkit::ClippedPrimitive> frame = listed_frame(moving_large_mesh(f), f);
        const test_support::AllocationCounter counter;
        (void)handover.convert(frame);
        if (f >= 3) {  // the handover's own lists have grown to the frames' size
            EXPECT_EQ(counter.allocations(), 0u) << "frame " << f;
        }
    }
}

}  // namespace
}  // namespace veltrane::raster
