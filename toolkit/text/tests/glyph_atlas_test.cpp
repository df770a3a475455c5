/*
 * Checks glyph rasterising, atlas packing and texture uploads end to end. Glyphs go from the glyph
 * cache into an atlas, the atlas sends its changes to a texture manager, and the resulting deltas
 * are applied to a plain image that stands for the renderer's texture. The texels under each
 * glyph's rectangle are then compared with a rendering taken straight from FreeType. The image is
 * right only if the deltas are applied in order, so the tests call frame() after adding glyphs and
 * before comparing.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include "toolkit/text/embedded_fonts.h"
#include "toolkit/text/glyph_cache.h"

namespace veltrane::toolkit {
namespace {

// With the linear curve a coverage of 128 gives an alpha of 128, so FreeType's bytes can be
// compared with the texels unchanged.
constexpr TextAlphaFromCoverage kLinear{TextAlphaFromCoverage::Curve::Linear, 1.0f};

// FreeType's own rendering of a character, read without any of the toolkit's text code.
struct ReferenceGlyph {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

ReferenceGlyph freetype_rendering(char32_t c, float pixels) {
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    const auto bytes = embedded_font(EmbeddedFont::DejaVuSans);
    FT_Face face = nullptr;
    FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
    // The size is in 1/64 points, and at 72 dpi a point is one pixel: 21.5 pixels become 1376. A
    // width of 0 means the same as the height.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixels * 64), 72, 72);
    FT_Load_Char(face, c, FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER);
    ReferenceGlyph out{face->glyph->bitmap.width, face->glyph->bitmap.rows, {}};
    for (uint32_t y = 0; y < out.height; ++y) {
        for (uint32_t x = 0; x < out.width; ++x) {
            // Rows are stepped by pitch, not width, because a bitmap row may be padded; the copy
            // drops the padding.
            out.coverage.push_back(face->glyph->bitmap.buffer[y * face->glyph->bitmap.pitch + x]);
        }
    }
    // The glyph's bitmap belongs to the face, so its coverage is copied out before the face is
    // released.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return out;
}

// The texels of `rect` in the texture that the deltas built up.
std::vector<Color32> texels(const ColorImage& image, const AtlasRect& rect) {
    std::vector<Color32> out;
    for (uint32_t y = rect.y; y < rect.y + rect.height; ++y) {
        for (uint32_t x = rect.x; x < rect.x + rect.width; ++x) out.push_back(image.pixels[y * image.width + x]);
    }
    return out;
}

// Applies a delta's font-texture updates as a renderer would.
void apply(ColorImage& texture, const TexturesDelta& delta) {
    for (const auto& update : delta.set) {
        if (!(update.id == kFontTexture)) continue;
        // An update without a position replaces the whole texture, size included; one with a
        // position overwrites only its own rectangle in the texture as it stands.
        if (!update.position) {
            texture = update.image;
            continue;
        }
        const auto [x0, y0] = *update.position;
        for (uint64_t y = 0; y < update.image.height; ++y) {
            for (uint64_t x = 0; x < update.image.width; ++x) {
                texture.pixels[(y0 + y) * texture.width + x0 + x] = update.image.pixels[y * update.image.width + x];
            }
        }
    }
}

// The members are initialised in the order written, so faces has to stay above dejavu, which looks
// its index up in it. The texture lives as long as the fixture and gathers the deltas of
// successive frames.
struct AtlasFixture : ::testing::Test {
    FontFaces faces{default_font_definitions()};
    size_t dejavu = *faces.font_index("DejaVuSans");
    TextureManager textures;
    ColorImage texture;

    TexturesDelta frame(FontAtlas& atlas) {
        atlas.send_changes(textures);
        TexturesDelta delta = textures.take_delta();
        apply(texture, delta);
        return delta;
    }
    void expect_matches_freetype(const AtlasGlyph& glyph, char32_t c, float pixels) {
        const ReferenceGlyph reference = freetype_rendering(c, pixels);
        // The sizes are checked first, since the same texels in a rectangle of another shape would
        // still make an equal flat list.
        ASSERT_EQ(glyph.rect.width, reference.width);
        ASSERT_EQ(glyph.rect.height, reference.height);
        std::vector<Color32> expected;
        // White at coverage v, premultiplied, has v in all four channels.
        for (uint8_t v : reference.coverage) expected.push_back(Color32::from_premultiplied(v, v, v, v));
        EXPECT_EQ(texels(texture, glyph.rect), expected);
    }
};

TEST_F(AtlasFixture, GlyphTexelsAreFreeTypesRenderingPremultipliedAndLaterGlyphsGoOutAsPartialUpdates) {
    FontAtlas atlas;
    GlyphCache cache(faces, atlas);
    cache.set_alpha_from_coverage(kLinear);
    const AtlasGlyph g = cache.glyph(dejavu, faces.glyph_index(dejavu, U'g'), 21.5f, 0);
    const TexturesDelta first = frame(atlas);
    ASSERT_EQ(first.set.size(), 1u);
    EXPECT_FALSE(first.set[0].position.has_value());
    EXPECT_EQ(texture.pixels[0], Color32::from_premultiplied(255, 255, 255, 255));
    expect_matches_freetype(g, U'g', 21.5f);

    cache.begin_frame();
    const AtlasGlyph w = cache.glyph(dejavu, faces.glyph_index(dejavu, U'W'), 13.0f, 0);
    // Asking for the same glyph, size and bin in a later frame must give the rectangle it already
    // has.
    const AtlasGlyph again = cache.glyph(dejavu, faces.glyph_index(dejavu, U'g'), 21.5f, 0);
    EXPECT_EQ(again.rect, g.rect);
    const TexturesDelta second = frame(atlas);
    ASSERT_FALSE(second.set.empty());
    for (const auto& update : second.set) EXPECT_TRUE(update.position.has_value());
    expect_matches_freetype(w, U'W', 13.0f);
    expect_matches_freetype(g, U'g', 21.5f);
    // Nothing was added since the last call, so there must be nothing to upload.
    EXPECT_TRUE(frame(atlas).empty());
}

TEST_F(AtlasFixture, GrowthSendsOneWholeUpdateAtTheNewSize) {
    FontAtlas atlas(64, 16, 1024);
    GlyphCache cache(faces, atlas);
    cache.set_alpha_from_coverage(kLinear);
    // Sends the atlas's first, whole update now, so that a whole update in the next delta can only
    // come from the growth.
    frame(atlas);
    std::vector<std::pair<char32_t, AtlasGlyph>> glyphs;
    for (char32_t c = U'A'; c <= U'Z'; ++c) glyphs.emplace_back(c, cache.glyph(dejavu, faces.glyph_index(dejavu, c), 20.0f, 0));
    EXPECT_GT(atlas.height(), 16u);
    const TexturesDelta delta = frame(atlas);
    ASSERT_EQ(delta.set.size(), 1u);
    EXPECT_FALSE(delta.set[0].position.has_value());
    EXPECT_EQ(delta.set[0].image.height, atlas.height());
    // Glyphs placed before the growth are checked too: their rectangles must still hold the right
    // texels at the new size.
    for (const auto& [c, glyph] : glyphs) expect_matches_freetype(glyph, c, 20.0f);
}

TEST_F(AtlasFixture, GlyphsStillInUseSurviveARebuild) {
    FontAtlas atlas(128, 16, 64);
    GlyphCache cache(faces, atlas);
    cache.set_alpha_from_coverage(kLinear);
    for (char32_t c = U'a'; c <= U'z'; ++c) cache.glyph(dejavu, faces.glyph_index(dejavu, c), 18.0f, 0);
    frame(atlas);
    cache.begin_frame();
    cache.begin_frame();  // the lower-case letters are two frames old now
    const uint64_t generation = atlas.generation();
    AtlasGlyph kept{};
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        cache.glyph(dejavu, faces.glyph_index(dejavu, c), 18.0f, 0);
        // Q is looked up after every new letter, which keeps it in use, and the latest answer is
        // stored because a rebuild may move it.
        kept = cache.glyph(dejavu, faces.glyph_index(dejavu, U'Q'), 18.0f, 0);
    }
    EXPECT_GT(atlas.generation(), generation);
    frame(atlas);
    expect_matches_freetype(kept, U'Q', 18.0f);
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        // No frame() follows these lookups, so the comparison holds only if every capital's texels
        // were already in the atlas when it was last sent.
        expect_matches_freetype(cache.glyph(dejavu, faces.glyph_index(dejavu, c), 18.0f, 0), c, 18.0f);
    }
}

TEST(CoverageToColor, CurvesGivePremultipliedWhite) {
    using Curve = TextAlphaFromCoverage::Curve;
    struct Case { TextAlphaFromCoverage curve; uint8_t coverage; uint8_t alpha; };
    // For a coverage of 128, c is about 0.502: 2c - c² is about 0.752, which gives 192, and c² is
    // about 0.252, which gives 64. A full coverage of 255 stays 255.
    const Case cases[] = {
        {{Curve::Linear, 1.0f}, 0, 0},
        {{Curve::Linear, 1.0f}, 128, 128},
        {{Curve::TwoCoverageMinusCoverageSquared, 1.0f}, 128, 192},
        {{Curve::TwoCoverageMinusCoverageSquared, 1.0f}, 255, 255},
        {{Curve::Gamma, 2.0f}, 128, 64},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(coverage_to_color(c.curve, c.coverage), Color32::from_premultiplied(c.alpha, c.alpha, c.alpha, c.alpha))
            << int(c.coverage);
    }
}

}  // namespace
}  // namespace veltrane::toolkit
