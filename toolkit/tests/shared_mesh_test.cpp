#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "toolkit/paint/shape.h"
#include "toolkit/paint/shape_transform.h"
#include "toolkit/paint/tessellator.h"
#include "toolkit/tests/mesh_checks.h"

namespace veltrane::toolkit {
namespace {

constexpr Rect kSharedClip{{0, 0}, {200, 100}};
constexpr Color32 kSharedGrey{90, 90, 90, 255};

// Two triangles over 10 × 10 points at `x`; the second vertex's colour is not premultiplied.
Mesh quad(float x) {
    Mesh m;
    m.add_vertex({x, 10}, {200, 40, 40, 255});
    m.add_vertex({x + 10, 10}, {250, 200, 10, 128});
    m.add_vertex({x + 10, 20}, {0, 0, 200, 200});
    m.add_vertex({x, 20}, {0, 0, 0, 0});
    m.add_triangle(0, 1, 2);
    m.add_triangle(0, 2, 3);
    return m;
}

struct DrawnTriangle {
    Rect clip;
    Vertex a, b, c;
    friend bool operator==(const DrawnTriangle&, const DrawnTriangle&) = default;
};

// What a renderer draws, in order, however the triangles are split into primitives.
std::vector<DrawnTriangle> drawn_triangles(const std::vector<ClippedPrimitive>& primitives) {
    std::vector<DrawnTriangle> out;
    for (const ClippedPrimitive& p : primitives) {
        const Mesh& m = p.drawn_mesh();
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            out.push_back({p.clip_rect, m.vertices[m.indices[t]], m.vertices[m.indices[t + 1]],
                           m.vertices[m.indices[t + 2]]});
        }
    }
    return out;
}

// A rect, the mesh in the given form, a rect: all under one clip, so the by-value mesh joins the rects'.
std::vector<ClippedShape> around(Shape mesh_shape) {
    return {{kSharedClip, RectShape{{{1, 1}, {9, 9}}, {}, kSharedGrey, {}}},
            {kSharedClip, std::move(mesh_shape)},
            {kSharedClip, RectShape{{{150, 50}, {170, 60}}, {}, kSharedGrey, {}}}};
}

TEST(SharedMesh, DrawsWhatTheSameMeshByValueDraws) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string what;
        Mesh mesh;
    };
    std::vector<Case> cases{{"valid, one colour above its alpha", quad(30)}, {"empty", {}}};
    cases.push_back({"index past the vertices", quad(30)});
    cases.back().mesh.indices[4] = 4;
    cases.push_back({"indices not in threes", quad(30)});
    cases.back().mesh.indices.pop_back();
    cases.push_back({"NaN position", quad(30)});
    cases.back().mesh.vertices[2].pos.y = nan;
    cases.push_back({"infinite texture coordinate", quad(30)});
    cases.back().mesh.vertices[1].uv.x = std::numeric_limits<float>::infinity();
    for (const Case& c : cases) {
        for (const float ppp : {1.0f, 2.0f}) {
            const auto by_value = tessellate_shapes(around(MeshShape{c.mesh}), ppp);
            const auto shared = tessellate_shapes(around(SharedMeshShape{SharedMesh(c.mesh)}), ppp);
            test::expect_mesh_contract(shared);
            EXPECT_EQ(drawn_triangles(shared), drawn_triangles(by_value)) << c.what << " at " << ppp;
            // A mesh that draws keeps a primitive of its own between the rects'; one that breaks the contract
            // leaves the rects in one mesh.
            EXPECT_EQ(shared.size(), c.what.starts_with("valid") ? 3u : 1u) << c.what;
        }
    }
}

TEST(SharedMesh, PrimitivesPointToItUntilReleased) {
    const SharedMesh shared(quad(30));
    std::vector<ClippedPrimitive> primitives = tessellate_shapes(around(SharedMeshShape{shared}), 1.0f);
    ASSERT_EQ(primitives.size(), 3u);
    EXPECT_EQ(&primitives[1].drawn_mesh(), &shared.mesh());  // not a copy
    EXPECT_EQ(primitives[1].shared.serial(), shared.serial());
    EXPECT_TRUE(primitives[1].mesh.empty());

    // Recycled into a frame without it, the primitives let it go and keep the rects drawn right.
    primitives = tessellate_shapes(around(RectShape{{{50, 50}, {60, 60}}, {}, kSharedGrey, {}}), 1.0f, std::move(primitives));
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_TRUE(primitives[0].shared.empty());
    EXPECT_EQ(drawn_triangles(primitives), drawn_triangles(tessellate_shapes(around(RectShape{{{50, 50}, {60, 60}}, {}, kSharedGrey, {}}), 1.0f)));

    // Released after drawing, the owner gets its own buffers back to edit.
    SharedMesh owned(quad(30));
    const Vertex* buffer = owned.mesh().vertices.data();
    primitives = tessellate_shapes(around(SharedMeshShape{owned}), 1.0f, std::move(primitives));
    release_shared_meshes(primitives);
    Mesh edited = owned.take_for_editing();
    EXPECT_EQ(edited.vertices.data(), buffer);
    EXPECT_TRUE(owned.empty());
    EXPECT_EQ(owned.serial(), 0u);
}

TEST(SharedMesh, EditingWhileAFrameHoldsItCopiesAndNewContentGetsANewSerial) {
    SharedMesh owned(quad(30));
    const SharedMesh held_by_frame = owned;
    const uint64_t old_serial = owned.serial();
    Mesh edited = owned.take_for_editing();
    EXPECT_NE(edited.vertices.data(), held_by_frame.mesh().vertices.data());
    edited.vertices[0].color = kSharedGrey;
    owned = SharedMesh(std::move(edited));
    EXPECT_EQ(held_by_frame.mesh(), SharedMesh(quad(30)).mesh());  // the frame's mesh never changed
    EXPECT_NE(owned.serial(), old_serial);
    EXPECT_NE(owned.serial(), 0u);
    EXPECT_FALSE(owned == held_by_frame);
    // Equal content compares equal whatever the serials.
    EXPECT_TRUE(SharedMesh(quad(30)) == held_by_frame);
    EXPECT_NE(SharedMesh(quad(30)).serial(), SharedMesh(quad(30)).serial());
}

TEST(SharedMesh, AShapeThatMustChangeDrawsAChangedCopy) {
    const SharedMesh shared(quad(30));
    Shape moved = SharedMeshShape{shared};
    transform_shape(moved, {{5, 0}, 2.0f});
    ASSERT_TRUE(std::holds_alternative<MeshShape>(moved));
    EXPECT_EQ(std::get<MeshShape>(moved).mesh.vertices[0].pos, (Vec2{65, 20}));

    Shape unmoved = SharedMeshShape{shared};
    transform_shape(unmoved, {});
    EXPECT_TRUE(std::holds_alternative<SharedMeshShape>(unmoved));

    Shape faded = SharedMeshShape{shared};
    scale_shape_colours(faded, 0.5f);
    ASSERT_TRUE(std::holds_alternative<MeshShape>(faded));
    EXPECT_EQ(std::get<MeshShape>(faded).mesh.vertices[0].color, scale_colour(shared.mesh().vertices[0].color, 0.5f));

    EXPECT_EQ(shared.mesh(), SharedMesh(quad(30)).mesh());  // the shared mesh itself never changes
}

}  // namespace
}  // namespace veltrane::toolkit
