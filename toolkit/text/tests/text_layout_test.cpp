/*
 * Checks line layout and the mesh made from it. Text is laid out into galleys whose rows, widths
 * and elision are compared with measured advances or with a table of expected rows. The table's
 * widths are multiples of glyph widths measured first in the same fonts, so the expected breaks
 * don't rest on exact font metrics. The last test turns a galley into vertices and checks how they
 * fall on the pixel grid.
 */
#include "toolkit/text/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/text/tests/test_fonts.h"
#include "toolkit/text/text_mesh.h"

namespace veltrane::toolkit {
namespace {

constexpr Color32 kLayoutWhite = Color32::from_premultiplied(255, 255, 255, 255);

// The optical size is held at one value, so two sets of fonts made here differ only in weight.
FontDefinitions inter_at(float weight) {
    return testing::inter_first({font_variation("wght", weight), font_variation("opsz", 32.0f)});
}

// The text of each row, for wrapping tables.
std::vector<std::u32string> row_texts(const Galley& galley) {
    std::vector<std::u32string> rows;
    for (const Row& row : galley.rows) {
        std::u32string text;
        for (const PlacedGlyph& glyph : row.glyphs) text.push_back(glyph.c);
        rows.push_back(text);
    }
    return rows;
}

TEST(TextLayout, TheWeightCoordinateReallyApplies) {
    FontFaces regular(inter_at(400.0f));
    FontFaces semibold(inter_at(600.0f));
    const FontId font{14.0f, proportional_family()};
    const float w400 = layout_text(regular, LayoutJob::simple("Loudness", font, kLayoutWhite), 1.0f).size().x;
    const float w600 = layout_text(semibold, LayoutJob::simple("Loudness", font, kLayoutWhite), 1.0f).size().x;
    // The margin of half a point rules out a difference that is only rounding.
    EXPECT_GT(w600, w400 + 0.5f);
}

TEST(TextLayout, WidthIsTheSumOfAdvancesAndRowsStackForNewlines) {
    FontFaces faces(default_font_definitions());
    const FontId font{10.0f, monospace_family()};
    const Galley one = layout_text(faces, LayoutJob::simple("abcd", font, kLayoutWhite), 2.0f);
    ASSERT_EQ(one.rows.size(), 1u);
    // The second glyph's position is the first one's advance, and in a monospace font every
    // character advances by the same amount.
    const float advance = one.rows[0].glyphs[1].x;
    EXPECT_NEAR(one.size().x, 4 * advance, 1e-4f);
    const Galley two = layout_text(faces, LayoutJob::simple("ab\ncd\n", font, kLayoutWhite), 2.0f);
    // The newline at the end opens a further empty row: "ab", "cd" and an empty one.
    ASSERT_EQ(two.rows.size(), 3u);
    EXPECT_TRUE(two.rows[0].ends_with_newline);
    // The empty last row is as high as the others.
    EXPECT_FLOAT_EQ(two.size().y, 3 * one.size().y);
    // Even empty text has a row's height, so it still takes up a line.
    EXPECT_TRUE(layout_text(faces, LayoutJob::simple("", font, kLayoutWhite), 1.0f).size().y > 0.0f);
}

TEST(TextLayout, WrappingTable) {
    FontDefinitions fonts = default_font_definitions();
    const FontData cjk = testing::noto_cjk();
    ASSERT_FALSE(cjk.bytes.empty());
    fonts.set_font("cjk", cjk);
    fonts.insert_into_family(monospace_family(), "cjk", FontPriority::Lowest);
    FontFaces faces(std::move(fonts));
    const FontId font{10.0f, monospace_family()};
    // Both measures are taken with the fonts and size of the cases, Latin from the monospace font
    // and the ideograph from the CJK font.
    const float mono = layout_text(faces, LayoutJob::simple("a", font, kLayoutWhite), 1.0f).size().x;
    const float han = layout_text(faces, LayoutJob::simple("中", font, kLayoutWhite), 1.0f).size().x;

    struct Case {
        const char* name;
        std::string text;
        float width;
        bool anywhere;
        size_t max_rows;
        std::vector<std::u32string> rows;
        // On by default, so only the case that keeps CJK words together has to name it.
        bool break_between_cjk = true;
    };
    const size_t unlimited = std::numeric_limits<size_t>::max();
    // The half widths leave room for rounding without room for one more character. At 8.5
    // characters "aaa bbb " fits as 8 but the next "c" would be the ninth, so "ccc" moves down. In
    // the bracket case a break after four characters would put "）" at the start of a row, and one
    // before "大" would leave "（" at the end, so the row ends after "音量". The row limits count the
    // ellipsis: "aaa bbb…" is 8 characters wide.
    const Case cases[] = {
        {"white space", "aaa bbb ccc", 8.5f * mono, false, unlimited, {U"aaa bbb ", U"ccc"}},
        {"word wider than the row", "aaaaaaaaaa bb", 4.5f * mono, false, unlimited, {U"aaaa", U"aaaa", U"aa ", U"bb"}},
        {"anywhere", "aaa bbb", 5.5f * mono, true, unlimited, {U"aaa b", U"bb"}},
        {"between ideographs", "中文字体测试", 2.5f * han, false, unlimited, {U"中文", U"字体", U"测试"}},
        {"hangul", "한국어글꼴", 3.5f * han, false, unlimited, {U"한국어", U"글꼴"}},
        {"latin word before CJK", "ab中文", 2.5f * mono + han, false, unlimited, {U"ab中", U"文"}},
        {"CJK breaks", "中文 字体测试", 4.0f * han + 1.5f * mono, false, unlimited, {U"中文 字体", U"测试"}},
        {"CJK kept together", "中文 字体测试", 4.0f * han + 1.5f * mono, false, unlimited, {U"中文 ", U"字体测试"}, false},
        {"a full stop never starts a row", "這是測試。", 4.5f * han, false, unlimited, {U"這是測", U"試。"}},
        {"closing brackets and commas stay behind", "音量（大），次", 4.5f * han, false, unlimited,
         {U"音量", U"（大），", U"次"}},
        {"an opening bracket never ends a row", "大声「引用」", 3.5f * han, false, unlimited, {U"大声", U"「引", U"用」"}},
        {"the prolonged sound mark and small kana stay behind", "ミキサーのチェック", 3.5f * han, false, unlimited,
         {U"ミキ", U"サーの", U"チェッ", U"ク"}},
        {"Latin punctuation after CJK stays too", "音量高!", 3.5f * han, false, unlimited, {U"音量", U"高!"}},
        {"a no-break space holds", "a 18,4\u00A0MB", 7.5f * mono, false, unlimited, {U"a ", U"18,4\u00A0MB"}},
        {"row limit", "aaa bbb ccc ddd", 8.5f * mono, false, 1, {U"aaa bbb…"}},
        {"row limit cuts into the row", "aaaaaaaa bbb", 8.2f * mono, false, 1, {U"aaaaaaa…"}},
    };
    for (const Case& c : cases) {
        LayoutJob job = LayoutJob::simple(c.text, font, kLayoutWhite, c.width);
        job.wrap.break_anywhere = c.anywhere;
        job.wrap.break_between_cjk = c.break_between_cjk;
        job.wrap.max_rows = c.max_rows;
        const Galley galley = layout_text(faces, std::move(job), 1.0f);
        EXPECT_EQ(row_texts(galley), c.rows) << c.name;
        for (const Row& row : galley.rows) {
            // A single character wider than the row has nowhere to break, so only rows of two or
            // more are held to the width.
            if (row.glyphs.size() > 1) {
                EXPECT_LE(row.rect.width(), c.width + 1e-3f) << c.name;
            }
        }
        // Each case with a row limit has more text than fits in it, so having a limit and being
        // elided go together in this table.
        EXPECT_EQ(galley.elided, c.max_rows != unlimited) << c.name;
    }
}

TEST(TextMesh, BaselinesSitOnWholePixelsAndGlyphsCanStayOnWholePixels) {
    for (const bool subpixel : {true, false}) {
        FontDefinitions fonts = default_font_definitions();
        FontData sans = *fonts.font("DejaVuSans");
        // Changes a copy of the font's data and sets it under the same name, so that the faces are
        // built with the setting under test.
        sans.subpixel_positioning = subpixel;
        fonts.set_font("DejaVuSans", sans);
        FontFaces faces(std::move(fonts));
        FontAtlas atlas;
        GlyphCache glyphs(faces, atlas);
        const float ppp = 1.5f;
        const Galley galley = layout_text(faces, LayoutJob::simple("Wavy iii", {13.3f, proportional_family()}, kLayoutWhite), ppp);
        Mesh mesh;
        // The origin is off the pixel grid on purpose: at a scale of 1.5 it lies at 15.45 and
        // 11.55 pixels, so whole positions can only come from rounding in the tessellation.
        tessellate_text(galley, {10.3f, 7.7f}, faces, glyphs, atlas, mesh);
        ASSERT_EQ(mesh.vertices.size(), 4u * 7u);  // the space has no ink
        bool fractional_x = false;
        for (const Vertex& v : mesh.vertices) {
            EXPECT_NEAR(v.pos.y * ppp, std::round(v.pos.y * ppp), 1e-3f);
            if (std::fabs(v.pos.x * ppp - std::round(v.pos.x * ppp)) > 1e-3f) fractional_x = true;
            EXPECT_EQ(v.color, kLayoutWhite);
        }
        // Bitmaps start on whole pixels either way; without subpixel bins every "i" is the same glyph.
        EXPECT_FALSE(fractional_x);
        if (!subpixel) {
            // Quads follow the inked characters: W, a, v and y are 0 to 3 and the three "i" are 4
            // to 6. Equal texture coordinates at their first vertices show that they share one
            // atlas entry.
            for (const size_t quad : {5u, 6u}) EXPECT_EQ(mesh.vertices[quad * 4].uv, mesh.vertices[4 * 4].uv);
        }
    }
}

}  // namespace
}  // namespace veltrane::toolkit
