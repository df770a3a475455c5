#pragma once
// MeshLayer: a primitive's mesh rendered alone into pixels covering its visible rectangle; MeshCache:
// the layers of earlier frames by key, so an unchanged primitive is not rasterised again.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "raster/base/pixel.h"
#include "raster/renderer/mesh_key.h"
#include "raster/surface/surface_buffer.h"

namespace veltrane::raster {

struct MeshLayer {
    std::vector<Pixel> pixels;           // width × height, row-major, 0 where the mesh draws nothing
    std::vector<std::uint32_t> tile_list;  // tiles with a non-zero pixel (tile_entry)
    std::uint64_t x = 0;                 // origin in frame pixels
    std::uint64_t y = 0;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t draw_index = 0;        // compositing order
    std::uint64_t serial = 0;            // names this drawing among all the renderer made (kept composites)
    bool used = false;                   // reused or created in the current frame
    bool changed = false;                // created in the current frame
};

// width × height zero pixels, an empty tile list with room for 64 entries, used and changed. The pixels
// are written into `recycled` when it has room for them.
MeshLayer new_mesh_layer(std::uint64_t x, std::uint64_t y, std::uint64_t width, std::uint64_t height,
                         std::uint64_t draw_index, std::vector<Pixel> recycled = {});

// A view over the layer's pixels for drawing into it.
SurfaceBuffer layer_surface(MeshLayer& layer);

// Pixels [from_x, to_x) of layer row y, bounds-tested.
std::span<const Pixel> layer_row(const MeshLayer& layer, std::uint64_t y, std::uint64_t from_x, std::uint64_t to_x);

struct MeshKeyHash {
    std::size_t operator()(const MeshKey& key) const noexcept { return key.identity_hash; }
};

struct MeshKeyEqual {
    bool operator()(const MeshKey& a, const MeshKey& b) const { return mesh_keys_equal(a, b); }
};

class MeshCache {
  public:
    using Map = std::unordered_map<MeshKey, MeshLayer, MeshKeyHash, MeshKeyEqual>;

    const MeshLayer* find(const MeshKey& key) const;
    MeshLayer* find(const MeshKey& key);
    // The cache's own key equal to `key`, or null. The identity hash of `key` is not read: an equal key
    // has the same draw index, so only the entries drawn at that index are compared, which spares an
    // unchanged frame from hashing its meshes.
    const MeshKey* find_key(const MeshKey& key) const;
    // The cache's keys drawn at `draw_index` (an iterator range over key pointers; usually one key).
    auto keys_at(std::uint64_t draw_index) const { return keys_by_draw_index_.equal_range(draw_index); }
    std::size_t size() const { return entries_.size(); }

    void clear() {
        entries_.clear();
        keys_by_draw_index_.clear();
        retired_.clear();
    }
    void clear_used_marks();
    // Takes the entry out of the cache, so no primitive reuses it. Its layer stays among the retired ones,
    // unused, until remove_unused: the tiles it covered still learn that it is gone.
    void retire(const MeshKey& key);
    std::span<const MeshLayer> retired() const { return retired_; }
    // Drops every entry not used in this frame, with its tile list, and the retired layers; gives back the
    // pixel buffers of the dropped layers.
    std::vector<std::vector<Pixel>> remove_unused();

    Map::iterator begin() { return entries_.begin(); }
    Map::iterator end() { return entries_.end(); }
    Map::const_iterator begin() const { return entries_.begin(); }
    Map::const_iterator end() const { return entries_.end(); }

  private:
    friend std::optional<MeshLayer> insert_cached_mesh(MeshCache& cache, MeshKey key, MeshLayer layer);

    Map entries_;
    std::unordered_multimap<std::uint64_t, const MeshKey*> keys_by_draw_index_;  // the keys of entries_
    std::vector<MeshLayer> retired_;
};

// Inserts the layer under the key. When an equal key is present, that entry keeps its key and takes the
// new layer, and the layer it held is returned for the caller to drop.
std::optional<MeshLayer> insert_cached_mesh(MeshCache& cache, MeshKey key, MeshLayer layer);

}  // namespace veltrane::raster
