#include "raster/renderer/texture_updates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/check.h"
#include "raster/base/raster_assert.h"

namespace veltrane::raster {
namespace {

Pixel stored_texel(const Rgba8& texel, bool swap_red_blue) {
    const Pixel pixel = pixel_from_rgba(texel);
    return swap_red_blue ? swap_red_blue_bytes(pixel) : pixel;
}

bool image_is_complete(const TextureImage& image) {
    const std::uint64_t width = image.width;
    const std::uint64_t height = image.height;
    if (height != 0 && width > std::numeric_limits<std::uint64_t>::max() / height) return false;
    return image.pixels.size() == width * height;
}

// Writes the image into the stored texture at (x, y). The whole rectangle must lie inside the texture:
// a rectangle that ran past the right edge would otherwise wrap into the next rows.
void write_partial(CachedTexture& texture, const TextureImage& image, std::uint64_t x, std::uint64_t y,
                   bool swap_red_blue) {
    VELTRANE_RASTER_INDEX_CHECK(x <= texture.width && image.width <= texture.width - x);
    VELTRANE_RASTER_INDEX_CHECK(y <= texture.height && image.height <= texture.height - y);
    for (std::uint64_t r = 0; r < image.height; ++r) {
        for (std::uint64_t c = 0; c < image.width; ++c) {
            texture.pixels[(y + r) * texture.width + (x + c)] =
                stored_texel(image.pixels[r * image.width + c], swap_red_blue);
        }
    }
    if (!texture.pixels.empty()) texture.first_texel = texture.pixels[0];
}

CachedTexture whole_texture(const TextureImage& image, const TextureOptions& options, bool swap_red_blue) {
    VELTRANE_RASTER_INDEX_CHECK(!image.pixels.empty());
    VELTRANE_RASTER_ASSERT(image.width <= std::uint64_t{std::numeric_limits<std::int32_t>::max()} &&
                           image.height <= std::uint64_t{std::numeric_limits<std::int32_t>::max()});
    CachedTexture texture;
    texture.pixels.reserve(image.pixels.size());
    for (const Rgba8& texel : image.pixels) texture.pixels.push_back(stored_texel(texel, swap_red_blue));
    texture.width = image.width;
    texture.height = image.height;
    texture.width_f = static_cast<float>(image.width);
    texture.height_f = static_cast<float>(image.height);
    texture.options = options;
    texture.first_texel = texture.pixels[0];
    texture.max_x = static_cast<std::int32_t>(image.width - 1);
    texture.max_y = static_cast<std::int32_t>(image.height - 1);
    return texture;
}

void advance_generation(RasterRenderer& renderer, const TextureId& id) {
    if (renderer.texture_generation == std::numeric_limits<std::uint64_t>::max()) {
        ::veltrane::check_failed("texture generations exhausted", __FILE__, __LINE__);
    }
    ++renderer.texture_generation;
    renderer.generations.set(id, renderer.texture_generation);
}

// Whether drawing the mesh may read a texel of `written` (texel columns x0 to x1, rows y0 to y1): whether
// the box of some triangle's texture coordinates, widened by two texels, meets it. One texel is for the
// linear filter's neighbour, one for coordinates carried a little past a triangle's corners to the pixel
// centres at its edge. Coordinates that wrap, or are not numbers, may read anywhere.
bool may_read_texels(const PreparedMesh& mesh, const CachedTexture& texture, const PixelArea& written) {
    constexpr float margin = 2.0f;
    const bool wraps = texture.options.wrap_mode != 0;  // repeat or mirrored repeat
    const float x0 = static_cast<float>(written.x0) - margin;
    const float x1 = static_cast<float>(written.x1) + margin;
    const float y0 = static_cast<float>(written.y0) - margin;
    const float y1 = static_cast<float>(written.y1) + margin;
    for (std::size_t i = 0; i + 3 <= mesh.indices.size(); i += 3) {
        float u0 = std::numeric_limits<float>::infinity(), v0 = u0;
        float u1 = -u0, v1 = -u0;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t index = mesh.indices[i + k];
            VELTRANE_RASTER_INDEX_CHECK(index < mesh.vertices.size());
            const Vec2 uv = mesh.vertices[index].uv;
            if (std::isnan(uv.x) || std::isnan(uv.y)) return true;
            u0 = std::min(u0, uv.x);
            u1 = std::max(u1, uv.x);
            v0 = std::min(v0, uv.y);
            v1 = std::max(v1, uv.y);
        }
        if (wraps && (u0 < 0.0f || u1 > 1.0f || v0 < 0.0f || v1 > 1.0f)) return true;
        if (u0 * texture.width_f < x1 && u1 * texture.width_f > x0 && v0 * texture.height_f < y1 &&
            v1 * texture.height_f > y0) {
            return true;
        }
    }
    return false;
}

// Retires the cached layers drawn from the texture that may have read the written texels; the others
// stay valid, as the rest of the texture did not change.
void retire_layers_reading(RasterRenderer& renderer, const TextureId& id, const CachedTexture& texture,
                           const PixelArea& written) {
    std::vector<const MeshKey*> stale;
    for (const auto& [key, layer] : renderer.meshes) {
        if (key.mesh.texture_id == id && may_read_texels(key.mesh, texture, written)) stale.push_back(&key);
    }
    for (const MeshKey* key : stale) renderer.meshes.retire(*key);
}

}  // namespace

void update_raster_textures(RasterRenderer& renderer, std::span<const TextureUpdate> updates) {
    for (const TextureUpdate& update : updates) {
        VELTRANE_RASTER_ASSERT(image_is_complete(update.image));
        if (update.position) {
            CachedTexture* texture = renderer.textures.find(update.id);
            if (texture == nullptr) continue;  // partial updates before the first whole update are dropped
            const std::uint64_t x = (*update.position)[0];
            const std::uint64_t y = (*update.position)[1];
            write_partial(*texture, update.image, x, y, renderer.swap_red_blue);
            if (texture->options == update.options) {
                retire_layers_reading(renderer, update.id, *texture,
                                      {x, y, x + update.image.width, y + update.image.height});
                continue;
            }
            texture->options = update.options;
        } else {
            renderer.textures.insert(update.id, whole_texture(update.image, update.options, renderer.swap_red_blue));
        }
        advance_generation(renderer, update.id);
    }
}

void free_raster_textures(RasterRenderer& renderer, std::span<const TextureId> ids) {
    for (const TextureId& id : ids) {
        renderer.textures.remove(id);
        renderer.generations.remove(id);
    }
}

}  // namespace veltrane::raster
