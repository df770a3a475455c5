#pragma once
// CPU copies of the toolkit's live textures, in the renderer's byte order, and the generation of each
// texture's last change. During the parallel phases of a frame both maps are only read.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "raster/base/pixel.h"
#include "raster/input/frame_input.h"

namespace veltrane::raster {

struct CachedTexture {
    std::vector<Pixel> pixels;  // row-major, width × height texels
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    float width_f = 0.0f;
    float height_f = 0.0f;
    TextureOptions options;
    Pixel first_texel = 0;  // kept equal to texel 0 after every update
    std::int32_t max_x = 0;  // width - 1
    std::int32_t max_y = 0;  // height - 1
};

class TextureCache {
  public:
    const CachedTexture* find(const TextureId& id) const;
    CachedTexture* find(const TextureId& id);
    // Replaces (and frees) any texture under the same id.
    void insert(const TextureId& id, CachedTexture texture);
    void remove(const TextureId& id);
    std::size_t size() const { return textures_.size(); }

  private:
    std::unordered_map<TextureId, CachedTexture, TextureIdHash> textures_;
};

class TextureGenerations {
  public:
    // 0 for a texture that has none.
    std::uint64_t generation_of(const TextureId& id) const;
    void set(const TextureId& id, std::uint64_t generation);
    void remove(const TextureId& id);
    std::size_t size() const { return generations_.size(); }

  private:
    std::unordered_map<TextureId, std::uint64_t, TextureIdHash> generations_;
};

}  // namespace veltrane::raster
