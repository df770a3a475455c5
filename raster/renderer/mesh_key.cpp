/*
 * Builds the keys that name a drawing, hashes them and compares them. Hash and equality both work
 * on the bit patterns of floats, so keys that compare equal also hash equal, as the cache's map
 * requires. A cheaper test, prepared_from, recognises an unchanged source by its serial and scale
 * without touching any vertex.
 */
#include "raster/renderer/mesh_key.h"

#include <bit>
#include <cstring>
#include <utility>

#include "raster/base/raster_assert.h"

namespace veltrane::raster {

MeshKey unhashed_mesh_key(std::uint64_t draw_index, const std::array<float, 4>& visible_rect, PreparedMesh mesh,
                          const TextureGenerations& generations) {
    // The hash stays 0 until identity_hash_of fills it, which must happen before the key enters
    // the map: MeshKeyHash returns the stored value as it is. The source serial stays 0 too, so
    // prepared_from refuses the key until the caller sets it.
    MeshKey key{std::move(mesh), visible_rect, draw_index, 0, 0, 0, 0.0f};
    // Reads the texture id from the key, as the parameter has been moved from.
    key.generation = generations.generation_of(key.mesh.texture_id);
    return key;
}

MeshKey mesh_identity_hash(std::uint64_t draw_index, const std::array<float, 4>& visible_rect, PreparedMesh mesh,
                           const TextureGenerations& generations) {
    MeshKey key = unhashed_mesh_key(draw_index, visible_rect, std::move(mesh), generations);
    key.identity_hash = identity_hash_of(key);
    return key;
}

std::uint32_t identity_hash_of(const MeshKey& key) {
    IdentityHasher hasher;
    for (float edge : key.visible_rect) hasher.add(std::bit_cast<std::uint32_t>(edge));
    hasher.add_u64(key.draw_index);
    hasher.add(static_cast<std::uint32_t>(key.mesh.texture_id.kind));
    hasher.add_u64(key.mesh.texture_id.value);
    hasher.add_u64(key.generation);
    const std::vector<Vertex>& vertices = key.mesh.vertices;
    // Hashes the corners in drawing order rather than the index values. Two meshes that number the
    // same corners differently therefore collide, and mesh_keys_equal tells them apart by their
    // indices.
    for (std::uint32_t index : key.mesh.indices) {
        VELTRANE_RASTER_INDEX_CHECK(index < vertices.size());
        const Vertex& vertex = vertices[index];
        hasher.add(std::bit_cast<std::uint32_t>(vertex.pos.x));
        hasher.add(std::bit_cast<std::uint32_t>(vertex.pos.y));
        hasher.add(std::bit_cast<std::uint32_t>(vertex.uv.x));
        hasher.add(std::bit_cast<std::uint32_t>(vertex.uv.y));
        hasher.add(pixel_from_rgba(vertex.color));
    }
    hasher.add(static_cast<std::uint32_t>(key.mesh.indices.size()));
    return hasher.value();
}

// A serial of 0 identifies no source, so two zeros don't count as a match. The scale takes part
// because the same mesh prepares differently at another pixels_per_point.
bool prepared_from(const MeshKey& key, const Mesh& mesh, float pixels_per_point) {
    return mesh.serial != 0 && mesh.serial == key.source_serial &&
           std::bit_cast<std::uint32_t>(pixels_per_point) == std::bit_cast<std::uint32_t>(key.source_scale);
}

// Bytewise comparison makes a NaN equal to the same NaN and keeps 0.0 apart from -0.0, in line
// with the hash. The cheap fields come first so that most differing keys never reach the vertices,
// and empty vertex lists skip memcmp because their data pointers may be null.
bool mesh_keys_equal(const MeshKey& a, const MeshKey& b) {
    if (&a == &b) return true;  // a reused outcome names the cache's own key
    // Vertices are 20 bytes without padding, so comparing their bytes compares every word's bit pattern.
    return a.draw_index == b.draw_index && a.generation == b.generation &&
           std::memcmp(a.visible_rect.data(), b.visible_rect.data(), sizeof a.visible_rect) == 0 &&
           a.mesh.texture_id == b.mesh.texture_id && a.mesh.indices == b.mesh.indices &&
           a.mesh.vertices.size() == b.mesh.vertices.size() &&
           (a.mesh.vertices.empty() ||
            std::memcmp(a.mesh.vertices.data(), b.mesh.vertices.data(), a.mesh.vertices.size() * sizeof(Vertex)) ==
                0);
}

}  // namespace veltrane::raster
