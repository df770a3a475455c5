#pragma once
// The font texture (managed texture 0) as a growing sheet of rectangles. Rectangles are packed with
// stb_rect_pack in bands: the sheet starts small, and when a band is full the sheet doubles in height and a
// fresh band takes the new rows. Changes go out as partial updates; a new, grown or cleared sheet goes out
// whole. Texel (0, 0) is always opaque white.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "toolkit/textures/texture_manager.h"

namespace veltrane::toolkit {

struct AtlasRect {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    friend bool operator==(const AtlasRect&, const AtlasRect&) = default;
};

class FontAtlas {
public:
    FontAtlas(uint32_t width = 1024, uint32_t initial_height = 64, uint32_t max_height = 8192);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    uint32_t width() const { return static_cast<uint32_t>(image_.width); }
    uint32_t height() const { return static_cast<uint32_t>(image_.height); }
    // Bumped whenever texel positions in texture coordinates change (growth or clear).
    uint64_t generation() const { return generation_; }

    // A free area of the size, one texel apart from its neighbours; none when the sheet is at its largest
    // and full (the caller clears it and packs again what it still needs).
    std::optional<AtlasRect> allocate(uint32_t width, uint32_t height);
    // Writes premultiplied texels, row-major, into an allocated rectangle.
    void write(const AtlasRect& rect, std::span<const Color32> texels);
    // Forgets every rectangle; keeps the size.
    void clear();

    // Sends what changed since the last call to the context's textures.
    void send_changes(TextureManager& textures);

    const ColorImage& image() const { return image_; }

private:
    void start_band(uint32_t top);
    bool grow();
    void mark_dirty(const AtlasRect& rect);

    struct Packer;
    ColorImage image_;
    uint32_t max_height_;
    uint32_t band_top_ = 0;
    std::unique_ptr<Packer> packer_;
    bool whole_pending_ = true;
    std::optional<AtlasRect> dirty_;
    uint64_t generation_ = 0;
};

}  // namespace veltrane::toolkit
