/*
 * Stores rendered layers in a hash map, with a second index from draw index to the addresses of
 * the map's own keys. Every insertion and removal has to keep the two in step, because an index
 * entry left behind would point at a destroyed key. Layers leave in two ways: remove_unused drops
 * those whose used mark is false, while retire parks one in a separate list until the next
 * remove_unused.
 */
#include "raster/renderer/mesh_cache.h"

#include <limits>
#include <utility>

#include "raster/base/raster_assert.h"

namespace veltrane::raster {

MeshLayer new_mesh_layer(std::uint64_t x, std::uint64_t y, std::uint64_t width, std::uint64_t height,
                         std::uint64_t draw_index, std::vector<Pixel> recycled) {
    VELTRANE_RASTER_ASSERT(width > 0);
    VELTRANE_RASTER_ASSERT(height > 0);
    // Tested by division, since width * height itself could wrap around and pass as a small size.
    VELTRANE_RASTER_ASSERT(width <= std::numeric_limits<std::size_t>::max() / height);
    MeshLayer layer;
    layer.pixels = std::move(recycled);
    // assign overwrites whatever the recycled buffer held and allocates only when its capacity is
    // too small.
    layer.pixels.assign(width * height, Pixel{0});
    layer.tile_list.reserve(64);
    layer.x = x;
    layer.y = y;
    layer.width = width;
    layer.height = height;
    layer.draw_index = draw_index;
    layer.used = true;
    layer.changed = true;
    return layer;
}

SurfaceBuffer layer_surface(MeshLayer& layer) {
    return new_surface_buffer(layer.pixels, layer.width, layer.height);
}

std::span<const Pixel> layer_row(const MeshLayer& layer, std::uint64_t y, std::uint64_t from_x, std::uint64_t to_x) {
    return checked_row(std::span<const Pixel>(layer.pixels), layer.width, y, from_x, to_x);
}

const MeshLayer* MeshCache::find(const MeshKey& key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

MeshLayer* MeshCache::find(const MeshKey& key) {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

const MeshKey* MeshCache::find_key(const MeshKey& key) const {
    const auto [first, last] = keys_by_draw_index_.equal_range(key.draw_index);
    for (auto candidate = first; candidate != last; ++candidate) {
        if (mesh_keys_equal(*candidate->second, key)) return candidate->second;
    }
    return nullptr;
}

// After this, a reused entry has to be marked used again before remove_unused, or it is dropped;
// new layers are already marked by new_mesh_layer.
void MeshCache::clear_used_marks() {
    for (auto& [key, layer] : entries_) layer.used = false;
}

void MeshCache::retire(const MeshKey& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return;
    const auto [first, last] = keys_by_draw_index_.equal_range(found->first.draw_index);
    for (auto indexed = first; indexed != last; ++indexed) {
        // Several keys can share a draw index, so the one to remove is found by its address.
        if (indexed->second == &found->first) {
            keys_by_draw_index_.erase(indexed);
            break;
        }
    }
    // The layer is moved out before the erase destroys its entry. The argument may be the cache's
    // own key, so it must not be read after that erase.
    retired_.push_back(std::move(found->second));
    retired_.back().used = false;
    entries_.erase(found);
}

std::vector<std::vector<Pixel>> MeshCache::remove_unused() {
    std::vector<std::vector<Pixel>> dropped;
    for (MeshLayer& layer : retired_) dropped.push_back(std::move(layer.pixels));
    retired_.clear();
    // The index goes first: its predicate follows key pointers into entries_, which would dangle
    // if the entries were erased before it.
    std::erase_if(keys_by_draw_index_, [this](const auto& indexed) {
        return !entries_.find(*indexed.second)->second.used;
    });
    for (auto& [key, layer] : entries_) {
        if (!layer.used) dropped.push_back(std::move(layer.pixels));
    }
    std::erase_if(entries_, [](const auto& entry) { return !entry.second.used; });
    return dropped;
}

std::optional<MeshLayer> insert_cached_mesh(MeshCache& cache, MeshKey key, MeshLayer layer) {
    // try_emplace leaves both arguments untouched when an equal key is present.
    auto [entry, inserted] = cache.entries_.try_emplace(std::move(key), std::move(layer));
    if (inserted) {
        // Stored addresses stay valid when the map grows, since unordered_map rehashing does not
        // move its elements.
        cache.keys_by_draw_index_.emplace(entry->first.draw_index, &entry->first);
        return std::nullopt;
    }
    // The index needs no change here, because the entry keeps its key at the same address.
    std::swap(entry->second, layer);
    return layer;
}

}  // namespace veltrane::raster
