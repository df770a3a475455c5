/*
 * Installs the kit's fonts into a test context and checks the result from the family lists down to
 * single glyphs. Expected values come from outside the kit where possible: fc-query says which
 * characters a font file holds, and hb-shape says which glyph a CJK face draws. The tests
 * therefore need both tools and the installed font files. The fixture installs with the default
 * language, while the face tests build their own contexts, because the language must be set before
 * the fonts are installed.
 */
#include "ui_kit/fonts/kit_fonts.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"
#include "toolkit/text/font_faces.h"
#include "toolkit/text/text_layout.h"
#include "ui_kit/fonts/tests/font_references.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit;

// Installs the kit's fonts in one frame and keeps a copy of the resulting definitions, so tests
// can inspect them or build FontFaces after the frame has ended. The harness stays alive for the
// tests that read the context's styles.
struct KitFonts : ::testing::Test {
    toolkit::testing::Harness harness;
    FontDefinitions fonts;
    void SetUp() override {
        harness.run({}, [&](Context& ctx) {
            install_kit_fonts(ctx, system_cjk());
            fonts = ctx.fonts().definitions();
        });
    }
};

TEST_F(KitFonts, FamiliesAndTextStyles) {
    // Copies the names into strings so that a whole family compares in one step, order included;
    // the order is the fallback order.
    const auto list = [&](const FontFamily& family) {
        auto names = fonts.family(family);
        return std::vector<std::string>(names.begin(), names.end());
    };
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
        // The toolkit's untouched style for the same theme: heading size and body font must still
        // match it, which shows that only the families were replaced.
        const Style defaults = default_style(theme == Theme::Dark);
        EXPECT_EQ(style->font_of(TextStyle::Button).family, named_family(kButtonFamily));
        EXPECT_EQ(style->font_of(TextStyle::Heading).family, named_family(kEmphasisFamily));
        EXPECT_EQ(style->font_of(TextStyle::Heading).size, defaults.font_of(TextStyle::Heading).size);
        EXPECT_EQ(style->font_of(TextStyle::Body), defaults.font_of(TextStyle::Body));
    }
}

TEST_F(KitFonts, WithoutCjkBytesEverythingElseStays) {
    toolkit::testing::Harness fresh;
    FontDefinitions plain;
    fresh.run({}, [&](Context& ctx) {
        install_kit_fonts(ctx, CjkFontBytes{});
        plain = ctx.fonts().definitions();
    });
    EXPECT_EQ(plain.font("lumbra-cjk"), nullptr);
    // Three is the four-name list of the test above without "lumbra-cjk"; the button family
    // shrinks the same way.
    EXPECT_EQ(plain.family(proportional_family()).size(), 3u);
    EXPECT_EQ(plain.family(named_family(kButtonFamily)).size(), 3u);
}

TEST_F(KitFonts, ButtonLabelTakesLatinFromInter500AndHanFromTheCjkFont) {
    FontFaces faces(fonts);
    const Galley galley = layout_text(
        faces, LayoutJob::simple("OK 确定", harness.context().style()->font_of(TextStyle::Button), Color32{}), 1.0f);
    // The loop reads only the first row, so a wrapped label would leave glyphs unchecked.
    ASSERT_EQ(galley.rows.size(), 1u);
    for (const PlacedGlyph& glyph : galley.rows[0].glyphs) {
        // The letters and the space lie below 0x80 and must come from the button Inter; the two
        // Han characters lie above and must fall through to the CJK font.
        const auto expected = glyph.c < 0x80 ? "lumbra-inter-button" : "lumbra-cjk";
        EXPECT_EQ(glyph.font, faces.font_index(expected)) << static_cast<uint32_t>(glyph.c);
    }
}

TEST_F(KitFonts, FallbackPicksTheFirstFontWhoseFcQueryCharsetHoldsTheCharacter) {
    const auto& files = proportional_font_files();
    std::vector<std::pair<std::string, CodePointRanges>> chain;
    for (const std::string& name : fonts.family(proportional_family())) {
        // The lookup throws for a family member that has no entry in the table, so a font added to
        // the proportional family needs its file added there too.
        chain.emplace_back(name, fc_query_charset(files.at(name).first, files.at(name).second));
        // An empty set means fc-query failed or could not read the file; without this stop, the
        // font would be passed over and the expectation would move to a later one.
        ASSERT_FALSE(chain.back().second.empty()) << name;
    }
    FontFaces faces(fonts);
    const std::u32string samples = U"AzäßЖжЯ中文漢體日本語あアカ한국어…·−⏵";
    for (const char32_t c : samples) {
        std::string expected;
        // The chain is in family order, so the first font holding the character is the one the
        // fallback must choose, even when later fonts hold it too.
        for (const auto& [name, ranges] : chain) {
            if (holds(ranges, c)) {
                expected = name;
                break;
            }
        }
        ASSERT_FALSE(expected.empty()) << static_cast<uint32_t>(c);
        EXPECT_EQ(faces.font_for(proportional_family(), c), faces.font_index(expected)) << static_cast<uint32_t>(c);
    }
}

// The glyphs hb-shape gives the text in one face of the system's CJK collection: the outside reference.
// hb-shape reads its text argument in the locale's encoding, so it runs in a UTF-8 locale whatever the caller's.
std::vector<uint32_t> hb_shape_glyphs(int face, const std::string& text) {
    // The flags strip names, positions and clusters, leaving only glyph numbers. The text goes
    // between single quotes in a shell command, so it must not contain one.
    const std::string command = "LC_ALL=C.UTF-8 hb-shape --face-index=" + std::to_string(face) +
                                " --no-glyph-names --no-positions --no-clusters '" + kSystemCjk + "' '" + text + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    if (pipe) ::pclose(pipe);
    std::vector<uint32_t> glyphs;
    // Picks out each run of digits. In "[12|345]" the first is found at 1 and moves `at` to 3; the
    // next is found at 4 and moves it to 7, where no digits remain.
    for (size_t at = out.find_first_of("0123456789"); at != std::string::npos; at = out.find_first_of("0123456789", at)) {
        size_t end = 0;
        glyphs.push_back(static_cast<uint32_t>(std::stoul(out.substr(at), &end)));
        at += end;
    }
    return glyphs;
}

// The glyph numbers the context's current fonts give for the text's first row. Such numbers mean
// something only within one font, so they match hb_shape_glyphs only for text whose every
// character falls through to the CJK font.
std::vector<uint32_t> cjk_glyphs(Context& ctx, const std::string& text) {
    FontFaces faces(ctx.fonts().definitions());
    const Galley galley = layout_text(faces, LayoutJob::simple(text, FontId{14.0f, proportional_family()}, Color32{}), 1.0f);
    std::vector<uint32_t> glyphs;
    for (const PlacedGlyph& glyph : galley.rows.at(0).glyphs) glyphs.push_back(glyph.glyph_index);
    return glyphs;
}

TEST(KitCjkFaces, EachLanguageDrawsItsOwnGlyphFormsAndFollowsALanguageChange) {
    // 過 differs between the Japanese, Korean, Simplified and Traditional Chinese faces; the Traditional
    // face centres 。; every language without CJK of its own reads Simplified Chinese.
    const std::string sample = "過経。한";
    const std::pair<LanguageCode, int> cases[] = {
        {language::Japanese, 0}, {language::Korean, 1}, {language::SimplifiedChinese, 2},
        {language::TraditionalChinese, 3}, {language::English, 2}, {language::German, 2}, {language::None, 2},
    };
    const CjkFontBytes cjk = system_cjk();
    ASSERT_FALSE(cjk.empty());
    for (const auto& [language, face] : cases) {
        const std::vector<uint32_t> expected = hb_shape_glyphs(face, sample);
        // One glyph for each of the four characters; this also stops the test when hb-shape gave
        // no output, before two empty lists could compare equal.
        ASSERT_EQ(expected.size(), 4u);
        toolkit::testing::Harness harness;
        harness.run({}, [&](Context& ctx) {
            // Has to come before the install, which picks the face from the language active at
            // that moment.
            set_active_language(ctx, language);
            install_kit_fonts(ctx, cjk);
            EXPECT_EQ(ctx.fonts().definitions().font(kCjkFont)->index, static_cast<uint32_t>(face)) << int(language);
            EXPECT_EQ(cjk_glyphs(ctx, sample), expected) << int(language);
        });
    }
    EXPECT_NE(hb_shape_glyphs(0, sample), hb_shape_glyphs(2, sample));  // the table tells the faces apart

    toolkit::testing::Harness switching;
    switching.run({}, [&](Context& ctx) {
        // German starts on face 2, so the move to Japanese (0) and then to Traditional Chinese (3)
        // changes the face each time. Setting the language is followed by the explicit call that
        // moves the font.
        set_active_language(ctx, language::German);
        install_kit_fonts(ctx, cjk);
        set_active_language(ctx, language::Japanese);
        follow_language_in_cjk_font(ctx);
        EXPECT_EQ(cjk_glyphs(ctx, sample), hb_shape_glyphs(0, sample));
        set_active_language(ctx, language::TraditionalChinese);
        follow_language_in_cjk_font(ctx);
        EXPECT_EQ(cjk_glyphs(ctx, sample), hb_shape_glyphs(3, sample));
    });
}

TEST(KitCjkFaces, ASingleFontServesEveryLanguageInItsOnlyFace) {
    const std::vector<uint8_t> otf = {'O', 'T', 'T', 'O', 0, 0, 0, 0, 0, 0, 0, 0};
    // A collection header: the tag, the version, then the number of faces as four big-endian
    // bytes, here 2. That is too few to be taken for the Noto collection, so every language gets
    // face 0.
    std::vector<uint8_t> small_collection = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 2};
    for (const LanguageCode language : SUPPORTED_LANGUAGES) {
        EXPECT_EQ(cjk_face_for_language(otf, language), 0u);
        EXPECT_EQ(cjk_face_for_language(small_collection, language), 0u);
    }
    // The last byte of the count: going from 2 to 10 faces is enough to move Korean from face 0 to
    // face 1.
    small_collection[11] = 10;
    EXPECT_EQ(cjk_face_for_language(small_collection, language::Korean), 1u);
}

}  // namespace
}  // namespace veltrane::ui_kit
