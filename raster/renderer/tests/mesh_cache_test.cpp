/*
 * Exercises a cache that maps mesh keys to pixel layers: inserting, replacing, finding, and
 * dropping layers whose used mark is off. Keys come from preparing a small triangle and hashing it
 * with a draw index and a clip rectangle, so a test picks its key by varying one of these.
 * Eviction runs in a fixed order: clear_used_marks, then marking layers through find, then
 * remove_unused.
 */
#include "raster/renderer/mesh_cache.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace veltrane::raster {
namespace {

constexpr std::array<float, 4> rect{0.0f, 0.0f, 4.0f, 4.0f};

// Equal draw indices give equal keys, because the triangle, the clip and the texture generations
// stay the same. The box is there for prepare_mesh to widen and is then discarded.
MeshKey key_for_draw_index(std::uint64_t draw_index) {
    constexpr Rgba8 white{255, 255, 255, 255};
    Mesh mesh{{0, 1, 2}, {{{0, 0}, {0, 0}, white}, {{4, 0}, {0, 0}, white}, {{0, 4}, {0, 0}, white}}, {}};
    Vec2 box_min = empty_box_min;
    Vec2 box_max = empty_box_max;
    return mesh_identity_hash(draw_index, rect, prepare_mesh(mesh, false, 1.0f, box_min, box_max), {});
}

TEST(MeshCache, InsertLookupAndReplace) {
    MeshCache cache;
    // An empty optional means that the insert displaced no layer.
    EXPECT_FALSE(insert_cached_mesh(cache, key_for_draw_index(3), new_mesh_layer(0, 0, 4, 4, 3)));
    ASSERT_NE(cache.find(key_for_draw_index(3)), nullptr);
    EXPECT_EQ(cache.find(key_for_draw_index(3))->width, 4u);
    EXPECT_EQ(cache.find(key_for_draw_index(4)), nullptr);

    // An equal key hands back the layer it held and keeps the new one.
    const std::optional<MeshLayer> displaced = insert_cached_mesh(cache, key_for_draw_index(3), new_mesh_layer(0, 0, 2, 2, 3));
    ASSERT_TRUE(displaced);
    EXPECT_EQ(displaced->width, 4u);
    EXPECT_EQ(cache.find(key_for_draw_index(3))->width, 2u);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(MeshCache, UnusedEntriesAreRemoved) {
    MeshCache cache;
    for (std::uint64_t i = 0; i < 4; ++i) insert_cached_mesh(cache, key_for_draw_index(i), new_mesh_layer(0, 0, 1, 1, i));
    // New layers start marked as used, so without this step remove_unused would keep all four.
    cache.clear_used_marks();
    cache.find(key_for_draw_index(1))->used = true;
    cache.find(key_for_draw_index(3))->used = true;
    cache.remove_unused();
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_NE(cache.find(key_for_draw_index(1)), nullptr);
    EXPECT_EQ(cache.find(key_for_draw_index(2)), nullptr);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

// Two meshes drawn at one index (a primitive changed while its old layer waits for removal): the key index
// finds each by content, loses exactly the removed one, and empties with the cache.
TEST(MeshCache, KeysAtOneDrawIndexAreFoundByContent) {
    // Only the right edge of the clip varies, so keys made with 4, 3 and 2 share draw index 7 and
    // the triangle but are not equal.
    const auto key_with_clip = [](float right) {
        constexpr Rgba8 white{255, 255, 255, 255};
        Mesh mesh{{0, 1, 2}, {{{0, 0}, {0, 0}, white}, {{4, 0}, {0, 0}, white}, {{0, 4}, {0, 0}, white}}, {}};
        Vec2 box_min = empty_box_min;
        Vec2 box_max = empty_box_max;
        return mesh_identity_hash(7, {0.0f, 0.0f, right, 4.0f}, prepare_mesh(mesh, false, 1.0f, box_min, box_max), {});
    };
    MeshCache cache;
    insert_cached_mesh(cache, key_with_clip(4.0f), new_mesh_layer(0, 0, 4, 4, 7));
    insert_cached_mesh(cache, key_with_clip(3.0f), new_mesh_layer(0, 0, 3, 4, 7));
    const MeshKey* wide = cache.find_key(key_with_clip(4.0f));
    const MeshKey* narrow = cache.find_key(key_with_clip(3.0f));
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(narrow, nullptr);
    EXPECT_NE(wide, narrow);
    EXPECT_EQ(cache.find_key(key_with_clip(2.0f)), nullptr);
    EXPECT_EQ(cache.find_key(key_for_draw_index(8)), nullptr);

    cache.clear_used_marks();
    cache.find(key_with_clip(3.0f))->used = true;
    cache.remove_unused();
    EXPECT_EQ(cache.find_key(key_with_clip(4.0f)), nullptr);
    ASSERT_NE(cache.find_key(key_with_clip(3.0f)), nullptr);
    // The stored key must still lead to its own layer, the one 3 pixels wide, after the other key
    // at index 7 is gone.
    EXPECT_EQ(cache.find(*cache.find_key(key_with_clip(3.0f)))->width, 3u);

    cache.clear();
    EXPECT_EQ(cache.find_key(key_with_clip(3.0f)), nullptr);
}

// Changing one hashed word alone never collides (each absorbing step is a bijection of the state), so the
// search changes both halves of the draw index.
TEST(MeshCache, HashCollisionKeepsBothEntries) {
    std::unordered_map<std::uint32_t, std::uint64_t> draw_index_by_hash;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    // If 32-bit hashes spread evenly, the first repeat is expected after about 82,000 keys, so two
    // million leaves a wide margin. Starting at 1 keeps 0 free to mean that no pair was found.
    for (std::uint64_t i = 1; i < 2'000'000; ++i) {
        // The product puts i in both 32-bit halves: 5 becomes 0x5'0000'0005.
        const std::uint64_t draw_index = i * 0x1'0000'0001ull;
        // On a repeated hash, emplace leaves the earlier entry in place, so entry->second is the
        // draw index that produced the hash first.
        const auto [entry, inserted] = draw_index_by_hash.emplace(key_for_draw_index(draw_index).identity_hash, draw_index);
        if (!inserted) {
            first = entry->second;
            second = draw_index;
            break;
        }
    }
    ASSERT_NE(second, 0u) << "no two keys shared an identity hash";

    MeshCache cache;
    insert_cached_mesh(cache, key_for_draw_index(first), new_mesh_layer(0, 0, 1, 1, first));
    // An equal hash alone must not count as an equal key, or this insert would displace the first
    // layer.
    EXPECT_FALSE(insert_cached_mesh(cache, key_for_draw_index(second), new_mesh_layer(0, 0, 1, 1, second)));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find(key_for_draw_index(first))->draw_index, first);
    EXPECT_EQ(cache.find(key_for_draw_index(second))->draw_index, second);
}

// The pixel count is width times height, here 3 * 2 = 6. Starting out used is what lets a layer
// survive a remove_unused that follows its insertion without a clearing of marks in between.
TEST(NewMeshLayer, StartsEmptyUsedAndChanged) {
    const MeshLayer layer = new_mesh_layer(5, 6, 3, 2, 9);
    EXPECT_EQ(layer.pixels, std::vector<Pixel>(6, 0));
    EXPECT_TRUE(layer.tile_list.empty());
    EXPECT_GE(layer.tile_list.capacity(), 64u);
    EXPECT_EQ(layer.x, 5u);
    EXPECT_EQ(layer.y, 6u);
    EXPECT_EQ(layer.draw_index, 9u);
    EXPECT_TRUE(layer.used);
    EXPECT_TRUE(layer.changed);
}

}  // namespace
}  // namespace veltrane::raster
