#include "raster/renderer/texture_updates.h"

#include <limits>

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

}  // namespace

void update_raster_textures(RasterRenderer& renderer, std::span<const TextureUpdate> updates) {
    for (const TextureUpdate& update : updates) {
        VELTRANE_RASTER_ASSERT(image_is_complete(update.image));
        if (update.position) {
            CachedTexture* texture = renderer.textures.find(update.id);
            if (texture == nullptr) continue;  // partial updates before the first whole update are dropped
            write_partial(*texture, update.image, (*update.position)[0], (*update.position)[1],
                          renderer.swap_red_blue);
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
