/*
 * Keeps rendered glyphs in a map keyed by font, index, size and subpixel bin; a miss is rendered,
 * coloured through the current alpha curve and written to the atlas. A miss that finds no room
 * drops stale entries, clears the atlas, packs the survivors again and then gets a second try. The
 * rects in the map point into the atlas, so clearing the atlas calls for emptying or repacking the
 * map as well.
 */
#include "toolkit/text/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <bit>
#include <cmath>

#include "toolkit/text/glyph_raster.h"

namespace veltrane::toolkit {

Color32 coverage_to_color(const TextAlphaFromCoverage& curve, uint8_t coverage) {
    const float c = coverage / 255.0f;
    float alpha = c;
    switch (curve.curve) {
        case TextAlphaFromCoverage::Curve::Linear: break;
        case TextAlphaFromCoverage::Curve::Gamma: alpha = std::pow(c, curve.gamma); break;
        // Lifts the middle and leaves both ends in place: coverage 128 gives about 0.752, which
        // becomes byte 192.
        case TextAlphaFromCoverage::Curve::TwoCoverageMinusCoverageSquared: alpha = 2.0f * c - c * c; break;
    }
    const auto byte = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    return Color32::from_premultiplied(byte, byte, byte, byte);
}

size_t GlyphCache::KeyHash::operator()(const Key& key) const {
    uint64_t h = key.font;
    h = h * 0x9E3779B97F4A7C15ull ^ key.glyph;
    h = h * 0x9E3779B97F4A7C15ull ^ key.pixel_bits;
    h = h * 0x9E3779B97F4A7C15ull ^ key.bin;
    return static_cast<size_t>(h ^ (h >> 29));
}

GlyphCache::GlyphCache(FontFaces& faces, FontAtlas& atlas) : faces_(faces), atlas_(atlas) {}

void GlyphCache::set_alpha_from_coverage(const TextAlphaFromCoverage& curve) {
    if (curve == curve_) return;
    curve_ = curve;
    glyphs_.clear();
    atlas_.clear();
}

const AtlasGlyph& GlyphCache::glyph(size_t font, uint32_t glyph_index, float pixels, uint32_t bin) {
    const Key key{static_cast<uint32_t>(font), glyph_index, std::bit_cast<uint32_t>(pixels), bin % kSubpixelBins};
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
        Entry entry;
        if (!rasterise(key, entry.glyph)) {
            rebuild();
            rasterise(key, entry.glyph);  // a glyph larger than the whole atlas stays empty
        }
        it = glyphs_.emplace(key, entry).first;
    }
    it->second.used_frame = frame_;
    // The reference survives later insertions into the map, but a rebuild rewrites the rect behind
    // it.
    return it->second.glyph;
}

bool GlyphCache::rasterise(const Key& key, AtlasGlyph& out) {
    const GlyphBitmap bitmap = render_glyph(faces_.sized_face(key.font, std::bit_cast<float>(key.pixel_bits)),
                                            key.glyph, static_cast<float>(key.bin) / kSubpixelBins);
    // The rect starts empty, so a glyph that finds no room keeps no stale place from before the
    // atlas was cleared.
    out = AtlasGlyph{{}, bitmap.left, bitmap.top};
    if (bitmap.width == 0 || bitmap.height == 0) return true;
    const auto rect = atlas_.allocate(bitmap.width, bitmap.height);
    if (!rect) return false;
    scratch_.resize(bitmap.coverage.size());
    for (size_t i = 0; i < scratch_.size(); ++i) scratch_[i] = coverage_to_color(curve_, bitmap.coverage[i]);
    atlas_.write(*rect, scratch_);
    out.rect = *rect;
    return true;
}

void GlyphCache::rebuild() {
    // In frame 10 a glyph used in frame 9 stays and one last used in frame 8 goes.
    std::erase_if(glyphs_, [&](const auto& entry) { return entry.second.used_frame + 1 < frame_; });
    atlas_.clear();
    for (auto& [key, entry] : glyphs_) rasterise(key, entry.glyph);
}

}  // namespace veltrane::toolkit
