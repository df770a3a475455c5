#pragma once
// MeshKey: what decides whether a cached layer can be reused. The 32-bit identity hash is all the cache's
// map hashes; keys are then compared bit for bit, so a collision of hashes is harmless.

#include <array>
#include <cstdint>

#include "raster/renderer/prepared_mesh.h"
#include "raster/renderer/texture_cache.h"

namespace veltrane::raster {

struct MeshKey {
    PreparedMesh mesh;
    std::array<float, 4> visible_rect{};  // min x, min y, max x, max y in physical pixels
    std::uint64_t draw_index = 0;
    std::uint64_t generation = 0;  // of the mesh's texture when the key was made
    std::uint32_t identity_hash = 0;
    // The shared mesh the key was prepared from (serial 0: none) and the scale it was prepared at. Neither
    // takes part in equality or the hash.
    std::uint64_t source_serial = 0;
    float source_scale = 0.0f;
};

// The lowbias32 integer mix.
constexpr std::uint32_t lowbias32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Word-wise FNV-1a over lowbias32-mixed words.
class IdentityHasher {
  public:
    static constexpr std::uint32_t initial = 0x811c9dc5u;

    void add(std::uint32_t word) { hash_ = (hash_ ^ lowbias32(word)) * 0x01000193u; }
    void add_u64(std::uint64_t word) {
        add(static_cast<std::uint32_t>(word));
        add(static_cast<std::uint32_t>(word >> 32));
    }
    std::uint32_t value() const { return hash_; }

  private:
    std::uint32_t hash_ = initial;
};

// The key without its identity hash: enough to compare with the cache's keys.
MeshKey unhashed_mesh_key(std::uint64_t draw_index, const std::array<float, 4>& visible_rect, PreparedMesh mesh,
                          const TextureGenerations& generations);

// The identity hash of everything else in the key.
std::uint32_t identity_hash_of(const MeshKey& key);

// Looks up the texture's generation and hashes the key; the key takes the prepared mesh.
MeshKey mesh_identity_hash(std::uint64_t draw_index, const std::array<float, 4>& visible_rect, PreparedMesh mesh,
                           const TextureGenerations& generations);

// Whether `mesh` is the shared mesh `key` was prepared from, at the same scale: it then prepares to the
// key's mesh exactly, which is known without reading it.
bool prepared_from(const MeshKey& key, const Mesh& mesh, float pixels_per_point);

// Bitwise equality: 0.0 and -0.0 differ, a NaN equals the same NaN pattern. The hash is not compared.
bool mesh_keys_equal(const MeshKey& a, const MeshKey& b);

}  // namespace veltrane::raster
