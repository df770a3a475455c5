/*
 * Installs the kit's fonts in a test harness and checks the result at three levels: the family
 * lists and styles, the font chosen for each glyph of a laid-out label, and the fallback choice
 * compared with character sets read by fontconfig. The fixture installs with the system's CJK font
 * before each test and keeps a copy of the definitions, from which tests build their own
 * FontFaces.
 */
#include "ui_kit/primitives/kit_fonts.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"
#include "toolkit/text/font_faces.h"
#include "toolkit/text/text_layout.h"
#include "ui_kit/primitives/tests/font_references.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit;

struct KitFonts : ::testing::Test {
    toolkit::testing::Harness harness;
    FontDefinitions fonts;
    void SetUp() override {
        // The install needs a live context, so it runs inside a frame. The definitions are read
        // back in that same frame, so they must already include the change, and are copied out for
        // use after it.
        harness.run({}, [&](Context& ctx) {
            install_kit_fonts(ctx, system_cjk());
            fonts = ctx.fonts().definitions();
        });
    }
};

TEST_F(KitFonts, FamiliesAndTextStyles) {
    const auto list = [&](const FontFamily& family) {
        auto names = fonts.family(family);
        return std::vector<std::string>(names.begin(), names.end());
    };
    // The order matters as much as the names, because the first font that has a character supplies
    // it.
    EXPECT_EQ(list(proportional_family()),
              (std::vector<std::string>{"lumbra-inter-regular", "DejaVuSans", "NotoSansSymbols2", "lumbra-cjk"}));
    EXPECT_EQ(list(monospace_family()), (std::vector<std::string>{"DejaVuSansMono", "lumbra-cjk"}));
    EXPECT_EQ(list(named_family(kButtonFamily)),
              (std::vector<std::string>{"lumbra-inter-button", "lumbra-ui-fallback-DejaVuSans",
                                        "lumbra-ui-fallback-NotoSansSymbols2", "lumbra-cjk"}));
    EXPECT_EQ(list(named_family(kEmphasisFamily)).front(), "lumbra-inter-emphasis");
    EXPECT_FALSE(fonts.font("lumbra-cjk")->subpixel_positioning);
    for (const auto theme : {Theme::Dark, Theme::Light}) {
        const auto style = harness.context().style_of(theme);
        const Style defaults = default_style(theme == Theme::Dark);
        EXPECT_EQ(style->font_of(TextStyle::Button).family, named_family(kButtonFamily));
        EXPECT_EQ(style->font_of(TextStyle::Heading).family, named_family(kEmphasisFamily));
        // The heading changes family but keeps its default size, and the body style must stay
        // equal to the default in full.
        EXPECT_EQ(style->font_of(TextStyle::Heading).size, defaults.font_of(TextStyle::Heading).size);
        EXPECT_EQ(style->font_of(TextStyle::Body), defaults.font_of(TextStyle::Body));
    }
}

TEST_F(KitFonts, WithoutCjkBytesEverythingElseStays) {
    // The fixture's own context already has the CJK font, so this case needs a harness of its own.
    toolkit::testing::Harness fresh;
    FontDefinitions plain;
    fresh.run({}, [&](Context& ctx) {
        install_kit_fonts(ctx, CjkFontBytes{});
        plain = ctx.fonts().definitions();
    });
    EXPECT_EQ(plain.font("lumbra-cjk"), nullptr);
    // Inter and the two default fonts; the fourth entry, CJK, is absent.
    EXPECT_EQ(plain.family(proportional_family()).size(), 3u);
    EXPECT_EQ(plain.family(named_family(kButtonFamily)).size(), 3u);
}

TEST_F(KitFonts, ButtonLabelTakesLatinFromInter500AndHanFromTheCjkFont) {
    FontFaces faces(fonts);
    const Galley galley = layout_text(
        faces, LayoutJob::simple("OK 确定", harness.context().style()->font_of(TextStyle::Button), Color32{}), 1.0f);
    ASSERT_EQ(galley.rows.size(), 1u);
    for (const PlacedGlyph& glyph : galley.rows[0].glyphs) {
        // The letters and the space lie below 0x80 and must come from the button weight of Inter;
        // the two Han characters are in none of the earlier fonts and fall through to CJK.
        const auto expected = glyph.c < 0x80 ? "lumbra-inter-button" : "lumbra-cjk";
        EXPECT_EQ(glyph.font, faces.font_index(expected)) << static_cast<uint32_t>(glyph.c);
    }
}

TEST_F(KitFonts, FallbackPicksTheFirstFontWhoseFcQueryCharsetHoldsTheCharacter) {
    const auto& files = proportional_font_files();
    // Maps each font name to its file and face index; at() throws if the family names a font that
    // has no entry here.
    std::vector<std::pair<std::string, CodePointRanges>> chain;
    for (const std::string& name : fonts.family(proportional_family())) {
        chain.emplace_back(name, fc_query_charset(files.at(name).first, files.at(name).second));
        // An empty set would make the reference skip this font silently and expect a later one.
        ASSERT_FALSE(chain.back().second.empty()) << name;
    }
    FontFaces faces(fonts);
    const std::u32string samples = U"AzäßЖжЯ中文漢體日本語あアカ한국어…·−⏵";
    for (const char32_t c : samples) {
        std::string expected;
        // The reference rule itself: walk the family in order and stop at the first font that
        // holds the character.
        for (const auto& [name, ranges] : chain) {
            if (holds(ranges, c)) {
                expected = name;
                break;
            }
        }
        // Each sample must be covered by some font in the chain, otherwise there would be no name
        // to compare with.
        ASSERT_FALSE(expected.empty()) << static_cast<uint32_t>(c);
        EXPECT_EQ(faces.font_for(proportional_family(), c), faces.font_index(expected)) << static_cast<uint32_t>(c);
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
