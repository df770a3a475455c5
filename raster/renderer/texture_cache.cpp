/*
 * Keeps textures and their generations in two separate hash maps keyed by texture id, so storing
 * or removing an entry in one leaves the other alone and callers must update both.
 */
#include "raster/renderer/texture_cache.h"

#include <utility>

namespace veltrane::raster {

// The pointer stays good while other ids come and go, until this id is removed.
const CachedTexture* TextureCache::find(const TextureId& id) const {
    const auto found = textures_.find(id);
    return found == textures_.end() ? nullptr : &found->second;
}

CachedTexture* TextureCache::find(const TextureId& id) {
    const auto found = textures_.find(id);
    return found == textures_.end() ? nullptr : &found->second;
}

void TextureCache::insert(const TextureId& id, CachedTexture texture) {
    textures_.insert_or_assign(id, std::move(texture));
}

void TextureCache::remove(const TextureId& id) { textures_.erase(id); }

std::uint64_t TextureGenerations::generation_of(const TextureId& id) const {
    // Looking up with find adds no entry for an unknown id.
    const auto found = generations_.find(id);
    return found == generations_.end() ? 0 : found->second;
}

void TextureGenerations::set(const TextureId& id, std::uint64_t generation) { generations_[id] = generation; }

void TextureGenerations::remove(const TextureId& id) { generations_.erase(id); }

}  // namespace veltrane::raster
