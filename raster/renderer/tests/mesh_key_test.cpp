/*
 * Pins down how a mesh becomes a cache key and how a later mesh is matched against a prepared
 * copy. prepare_mesh scales positions, optionally swaps red and blue, brings triangles to one
 * winding and widens a bounding box; mesh_identity_hash then builds the key from the result.
 * prepares_to answers from the source mesh whether preparing it would give a given copy, and may
 * say no to a mesh that would. The tests mostly start from one small triangle and change a single
 * property at a time.
 */
#include "raster/renderer/mesh_key.h"
#include "base/tests/expect_check_failure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace veltrane::raster {
namespace {

constexpr Rgba8 key_white{255, 255, 255, 255};
constexpr std::array<float, 4> small_rect{0.0f, 0.0f, 2.0f, 2.0f};

// Corners (0,0), (2,0), (0,2) in the order 0, 1, 2 already have the winding that preparing keeps,
// so its indices pass through unchanged.
Mesh one_triangle() {
    return {{0, 1, 2}, {{{0, 0}, {0, 0}, key_white}, {{2, 0}, {0, 0}, key_white}, {{0, 2}, {0, 0}, key_white}}, {}};
}

// Prepares at scale 1 and hashes with a fixed clip, so two keys can differ only through the mesh
// or the arguments given here. The box is discarded.
MeshKey key_of(const Mesh& mesh, std::uint64_t draw_index = 0, const TextureGenerations& generations = {},
               bool swap_red_blue = false) {
    Vec2 box_min = empty_box_min;
    Vec2 box_max = empty_box_max;
    return mesh_identity_hash(draw_index, small_rect, prepare_mesh(mesh, swap_red_blue, 1.0f, box_min, box_max),
                              generations);
}

TEST(MeshIdentityHash, KnownValues) {
    EXPECT_EQ(lowbias32(0), 0u);
    EXPECT_EQ(lowbias32(1), 0x688990c0u);
    EXPECT_EQ(IdentityHasher().value(), 0x811c9dc5u);

    const MeshKey key = key_of(one_triangle());
    EXPECT_EQ(key.mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));  // already in the kept winding
    // A fixed value catches a change in what is hashed or in its order, which comparing two
    // freshly made keys would miss.
    EXPECT_EQ(key.identity_hash, 0x27ba0340u);
}

TEST(MeshKeys, WhatMakesTwoKeysEqual) {
    const auto changed = [](auto edit) {
        Mesh mesh = one_triangle();
        edit(mesh);
        return mesh;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TextureGenerations texture_set;
    // TextureId{} is the texture the triangle carries by default, so this generation applies to
    // its key.
    texture_set.set(TextureId{}, 7);
    const struct {
        const char* what;
        MeshKey other;
        bool equal;
    } cases[] = {
        {"same mesh", key_of(one_triangle()), true},
        {"other winding", key_of(changed([](Mesh& m) { m.indices = {0, 2, 1}; })), true},
        {"one colour byte", key_of(changed([](Mesh& m) { m.vertices[1].color[2] = 254; })), false},
        {"one texture coordinate", key_of(changed([](Mesh& m) { m.vertices[2].uv.y = 0.5f; })), false},
        {"sign of a zero", key_of(changed([](Mesh& m) { m.vertices[0].pos.x = -0.0f; })), false},
        {"draw index", key_of(one_triangle(), 1), false},
        {"texture generation", key_of(one_triangle(), 0, texture_set), false},
        {"texture kind", key_of(changed([](Mesh& m) { m.texture_id.kind = TextureKind::user; })), false},
        {"an unused extra vertex", key_of(changed([](Mesh& m) { m.vertices.push_back(m.vertices[0]); })), false},
    };
    const MeshKey base = key_of(one_triangle());
    for (const auto& c : cases) {
        EXPECT_EQ(mesh_keys_equal(base, c.other), c.equal) << c.what;
        // Only one direction is required: equal keys must share a hash, while unequal keys are
        // free to collide.
        if (c.equal) {
            EXPECT_EQ(base.identity_hash, c.other.identity_hash) << c.what;
        }
    }

    // Bit for bit: a NaN equals the same NaN pattern.
    const Mesh with_nan = changed([&](Mesh& m) { m.vertices[2].uv.x = nan; });
    // An ordinary float comparison would call a NaN unequal to itself, and such a mesh could never
    // match its own key.
    EXPECT_TRUE(mesh_keys_equal(key_of(with_nan), key_of(with_nan)));
}

// The hash walks the indices, not the vertex list: a triangle drawn twice through repeated indices hashes
// like the same vertices listed twice, though the keys differ.
TEST(MeshIdentityHash, FollowsTheIndices) {
    Mesh repeated = one_triangle();
    repeated.indices = {0, 1, 2, 0, 1, 2};
    Mesh listed_twice = one_triangle();
    listed_twice.vertices.insert(listed_twice.vertices.end(), listed_twice.vertices.begin(), listed_twice.vertices.end());
    listed_twice.indices = {0, 1, 2, 3, 4, 5};

    const MeshKey a = key_of(repeated);
    const MeshKey b = key_of(listed_twice);
    EXPECT_EQ(a.identity_hash, b.identity_hash);
    // Both six-index meshes visit the same corners twice, so their shared hash must still differ
    // from that of a single pass.
    EXPECT_NE(a.identity_hash, key_of(one_triangle()).identity_hash);
    EXPECT_FALSE(mesh_keys_equal(a, b));
}

TEST(PrepareMesh, ScalesSwapsAndOrdersTriangles) {
    Mesh mesh = one_triangle();
    mesh.indices = {0, 2, 1};  // the other winding
    mesh.vertices[0].color = {10, 20, 30, 40};
    mesh.vertices[1].pos = {std::numeric_limits<float>::quiet_NaN(), 1.0f};
    // No index refers to this vertex, yet it widens the box: scaled by 2 it is (-2, 10), which
    // gives the smallest x and the largest y below.
    mesh.vertices.push_back({{-1.0f, 5.0f}, {0, 0}, key_white});

    Vec2 box_min = empty_box_min;
    Vec2 box_max = empty_box_max;
    const PreparedMesh prepared = prepare_mesh(mesh, true, 2.0f, box_min, box_max);

    EXPECT_EQ(prepared.vertices[0].color, (Rgba8{30, 20, 10, 40}));
    EXPECT_EQ(prepared.vertices[2].pos.y, 4.0f);
    // The NaN x takes no part in the box; the y of the same vertex does.
    EXPECT_EQ(box_min.x, -2.0f);
    EXPECT_EQ(box_max.x, 0.0f);
    EXPECT_EQ(box_min.y, 0.0f);
    EXPECT_EQ(box_max.y, 10.0f);
    // A triangle with a NaN corner keeps its indices: no comparison with NaN swaps.
    EXPECT_EQ(prepared.indices, (std::vector<std::uint32_t>{0, 2, 1}));

    // With finite corners the winding can be decided, so 0, 2, 1 becomes 0, 1, 2. The box still
    // holds the values of the first call, which is harmless because only the indices are checked.
    mesh.vertices[1].pos = {2.0f, 0.0f};
    const PreparedMesh ordered = prepare_mesh(mesh, false, 1.0f, box_min, box_max);
    EXPECT_EQ(ordered.indices, (std::vector<std::uint32_t>{0, 1, 2}));
}

// Two or four indices do not make whole triangles, and index 3 is the first one past the three
// vertices; all of these fail with the same message.
TEST(PrepareMeshCheckTest, IndicesOutOfRange) {
    const auto prepare = [](std::vector<std::uint32_t> indices) {
        Mesh mesh = one_triangle();
        mesh.indices = std::move(indices);
        Vec2 box_min = empty_box_min;
        Vec2 box_max = empty_box_max;
        prepare_mesh(mesh, false, 1.0f, box_min, box_max);
    };
    EXPECT_CHECK_FAILURE(prepare({0, 1}), "index out of range");
    EXPECT_CHECK_FAILURE(prepare({0, 1, 2, 0}), "index out of range");
    EXPECT_CHECK_FAILURE(prepare({0, 1, 3}), "index out of range");
}

}  // namespace
}  // namespace veltrane::raster

namespace veltrane::raster {
namespace {

// Reading a mesh against a prepared copy recognises the mesh it was made from, and never says yes where
// preparing again would give another copy.
TEST(PreparesTo, RecognisesTheSourceAndNothingThatPreparesOtherwise) {
    // The base mesh has four vertices and two triangles. Its indices 0, 1, 2, 0, 3, 1 prepare to
    // 0, 1, 2, 0, 1, 3, so the copy differs from its source in the second triangle. The fourth
    // vertex has unequal red and blue, which makes the swap visible.
    const auto edited = [](auto edit) {
        Mesh mesh = one_triangle();
        mesh.vertices.push_back({{-1.0f, 5.0f}, {0.25f, 0.5f}, {10, 20, 30, 40}});
        mesh.indices.insert(mesh.indices.end(), {0, 3, 1});  // reordered when prepared
        edit(mesh);
        return mesh;
    };
    const Mesh original = edited([](Mesh&) {});
    const struct {
        const char* what;
        Mesh mesh;
        bool recognised;
    } cases[] = {
        {"same mesh", original, true},
        // Prepares to the same copy, but only a full comparison can tell.
        {"other winding of one triangle", edited([](Mesh& m) { std::swap(m.indices[4], m.indices[5]); }), false},
        {"one colour byte", edited([](Mesh& m) { m.vertices[3].color[0] = 11; }), false},
        {"one texture coordinate", edited([](Mesh& m) { m.vertices[3].uv.x = 0.75f; }), false},
        {"sign of a zero", edited([](Mesh& m) { m.vertices[0].pos.y = -0.0f; }), false},
        {"a NaN position", edited([](Mesh& m) { m.vertices[2].pos.x = std::numeric_limits<float>::quiet_NaN(); }), false},
        {"other texture", edited([](Mesh& m) { m.texture_id.value = 3; }), false},
        {"one index", edited([](Mesh& m) { m.indices[5] = 2; }), false},
        {"one triangle fewer", edited([](Mesh& m) { m.indices.resize(3); }), false},
        {"an extra vertex", edited([](Mesh& m) { m.vertices.push_back(m.vertices[0]); }), false},
    };
    for (const bool swap_red_blue : {false, true}) {
        for (const float ppp : {1.0f, 1.5f}) {
            Vec2 box_min = empty_box_min;
            Vec2 box_max = empty_box_max;
            const PreparedMesh cached = prepare_mesh(original, swap_red_blue, ppp, box_min, box_max);
            for (const auto& c : cases) {
                SCOPED_TRACE(::testing::Message() << c.what << ", swap " << swap_red_blue << ", ppp " << ppp);
                Vec2 again_min = empty_box_min;
                Vec2 again_max = empty_box_max;
                const PreparedMesh again = prepare_mesh(c.mesh, swap_red_blue, ppp, again_min, again_max);
                // Comparing bytes tells -0.0 from 0.0 and lets identical NaN patterns match. The
                // sizes are compared first, so memcmp does not run past the shorter array.
                const bool equal = again.texture_id == cached.texture_id && again.indices == cached.indices &&
                                   again.vertices.size() == cached.vertices.size() &&
                                   std::memcmp(again.vertices.data(), cached.vertices.data(),
                                               again.vertices.size() * sizeof(Vertex)) == 0;
                const bool recognised = prepares_to(c.mesh, swap_red_blue, ppp, cached);
                EXPECT_EQ(recognised, c.recognised);
                // A yes must be right, but a no may be overcautious: the other winding prepares to
                // an equal copy and is still not recognised.
                EXPECT_TRUE(!recognised || equal);
                // Read in parts (some of them empty), it gives the same answer.
                for (const std::size_t parts : {2u, 3u, 5u}) {
                    // The whole matches only if each part does. The &= does not short-circuit, so
                    // later parts are still read after one has answered false.
                    bool every_part = true;
                    for (std::size_t part = 0; part < parts; ++part) {
                        every_part &= prepares_to_in_part(c.mesh, swap_red_blue, ppp, cached, part, parts);
                    }
                    EXPECT_EQ(every_part, recognised) << parts << " parts";
                }
            }
        }
    }
}

// A long mesh is read in blocks: a difference at either end of any block is found, and so is none.
TEST(PreparesTo, FindsADifferenceAnywhereInALongMesh) {
    // The strip has 150 vertices and 148 triangles. Consecutive triangles alternate in winding, so
    // preparing reorders every second one and the copy's indices differ from the source's.
    Mesh strip;
    for (std::uint32_t i = 0; i < 150; ++i) {
        const float x = static_cast<float>(i);
        strip.vertices.push_back({{x, (i % 2) ? 4.0f : 0.0f}, {0.0f, 0.0f}, {200, 100, 50, 255}});
        if (i >= 2) strip.indices.insert(strip.indices.end(), {i - 2, i - 1, i});
    }
    Vec2 box_min = empty_box_min;
    Vec2 box_max = empty_box_max;
    const PreparedMesh cached = prepare_mesh(strip, true, 1.5f, box_min, box_max);
    EXPECT_TRUE(prepares_to(strip, true, 1.5f, cached));
    // These vertices are the ends of the runs 0 to 63, 64 to 127 and the shorter last one, 128 to
    // 149.
    for (const std::size_t changed : {0u, 63u, 64u, 127u, 128u, 149u}) {
        Mesh edited = strip;
        // Alpha is untouched by the red and blue swap, and positions and indices stay equal, so
        // only comparing this byte can reveal the change.
        edited.vertices[changed].color[3] = 254;
        EXPECT_FALSE(prepares_to(edited, true, 1.5f, cached)) << "vertex " << changed;
    }
}

// prepare_mesh fails a check on index 3 of a three-vertex mesh, whereas prepares_to has to return
// false, whether or not the scale matches that of the copy.
TEST(PreparesTo, IndicesPreparingWouldRefuseAnswerFalse) {
    Vec2 box_min = empty_box_min;
    Vec2 box_max = empty_box_max;
    const PreparedMesh cached = prepare_mesh(one_triangle(), false, 1.0f, box_min, box_max);
    Mesh mesh = one_triangle();
    mesh.indices = {0, 1, 3};
    EXPECT_FALSE(prepares_to(mesh, false, 1.0f, cached));
    EXPECT_FALSE(prepares_to(mesh, false, 2.0f, cached));
}

TEST(PrepareMesh, KeepsItsBoxAndWhetherTheWindingChanged) {
    Mesh mesh = one_triangle();
    Vec2 box_min = empty_box_min;
    Vec2 box_max = empty_box_max;
    const PreparedMesh kept = prepare_mesh(mesh, false, 2.0f, box_min, box_max);
    EXPECT_TRUE(kept.winding_kept);
    // An unchanged winding needs no second index list, and prepares_to still has to recognise the
    // source without one.
    EXPECT_TRUE(kept.source_indices.empty());  // the prepared indices are the source's
    EXPECT_TRUE(prepares_to(mesh, false, 2.0f, kept));
    EXPECT_EQ(kept.box_min.x, 0.0f);
    // The copy carries its own box in scaled units: the corner at y = 2 gives 2 * 2 = 4.
    EXPECT_EQ(kept.box_max.y, 4.0f);

    // This order is turned round when prepared, so the flag must come back false.
    mesh.indices = {0, 2, 1};
    box_min = empty_box_min;
    box_max = empty_box_max;
    EXPECT_FALSE(prepare_mesh(mesh, false, 1.0f, box_min, box_max).winding_kept);
}

}  // namespace
}  // namespace veltrane::raster
