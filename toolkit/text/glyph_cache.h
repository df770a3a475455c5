#pragma once
// Glyphs rasterised by FreeType on first use and kept in the font atlas. When the atlas is full at its
// largest, it is cleared and the glyphs of this frame and the last are packed again; the rest are dropped.

#include <cstdint>
#include <unordered_map>

#include "toolkit/style/style.h"
#include "toolkit/text/font_atlas.h"
#include "toolkit/text/font_faces.h"

namespace veltrane::toolkit {

// Horizontal subpixel positions a glyph is rasterised at, per physical pixel.
inline constexpr uint32_t kSubpixelBins = 4;

struct AtlasGlyph {
    AtlasRect rect;    // texels; empty for a glyph with no ink
    int32_t left = 0;  // from the pen position to the bitmap's left edge, physical pixels
    int32_t top = 0;   // from the baseline up to the bitmap's top edge, physical pixels
};

// Premultiplied white of the alpha that coverage gives under the curve.
Color32 coverage_to_color(const TextAlphaFromCoverage& curve, uint8_t coverage);

class GlyphCache {
public:
    GlyphCache(FontFaces& faces, FontAtlas& atlas);

    // Clears the cache when the curve changes.
    void set_alpha_from_coverage(const TextAlphaFromCoverage& curve);
    // Starts a frame: glyphs used from here on and in the previous frame survive a rebuild.
    void begin_frame() { ++frame_; }

    // The glyph at `pixels` per em, its pen shifted right by bin / kSubpixelBins of a pixel.
    const AtlasGlyph& glyph(size_t font, uint32_t glyph_index, float pixels, uint32_t bin);

private:
    struct Key {
        uint32_t font;
        uint32_t glyph;
        uint32_t pixel_bits;
        uint32_t bin;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        AtlasGlyph glyph;
        uint64_t used_frame = 0;
    };
    bool rasterise(const Key& key, AtlasGlyph& out);
    void rebuild();

    FontFaces& faces_;
    FontAtlas& atlas_;
    TextAlphaFromCoverage curve_;
    std::unordered_map<Key, Entry, KeyHash> glyphs_;
    uint64_t frame_ = 1;
    std::vector<Color32> scratch_;
};

}  // namespace veltrane::toolkit
