// Shaped text against HarfBuzz's own command-line shaper (hb-shape, from libharfbuzz-bin) run on the font
// files the program embeds.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "base/test_support/scratch_folder.h"
#include "toolkit/text/tests/test_fonts.h"
#include "toolkit/text/text_layout.h"
#include "toolkit/text/text_mesh.h"
#include "toolkit/text/utf8.h"

namespace veltrane::toolkit {
namespace {

constexpr Color32 kShapingWhite = Color32::from_premultiplied(255, 255, 255, 255);
// Most layouts here use a scale of 1, so this size in points is also the size in pixels that
// hb-shape's units are converted to.
constexpr float kPixels = 20.0f;

// One entry of hb-shape's output. Advances stay in whole font units, so sums over a run are exact
// until they are scaled to pixels.
struct HbGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;
    int advance = 0;  // font units
};

// hb-shape's glyphs for the text in a face of a font file, in font units. The text goes in a file: given as
// an argument, hb-shape would read it in the caller's locale and refuse UTF-8 under the C locale.
std::vector<HbGlyph> hb_shape(const char* file, int face, const std::string& text, const std::string& options = "") {
    const test::ScratchFolder folder("hb-shape");
    const std::filesystem::path text_file = folder / "text.txt";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // hb-shape starts.
    std::ofstream(text_file, std::ios::binary) << text;
    // Without glyph names the output gives numeric glyph indices, which is what the pattern below
    // matches and what the layout stores. The face index picks a face inside a collection file.
    const std::string command = "hb-shape --output-format=json --no-glyph-names --face-index=" +
                                std::to_string(face) + " " + options + " '" + file + "' --text-file='" +
                                text_file.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string json;
    char buffer[4096];
    // Reads until the pipe is at its end. If the pipe can't be opened, the result is an empty
    // list, which fails the callers' checks on the glyph count.
    for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) json.append(buffer, n);
    if (pipe) ::pclose(pipe);
    // The groups are the glyph index, the cluster and the advance; the offsets are matched but not
    // kept. The pattern is static so that it is compiled only once.
    static const std::regex glyph(R"re("g":(\d+),"cl":(\d+),"dx":-?\d+,"dy":-?\d+,"ax":(-?\d+))re");
    std::vector<HbGlyph> glyphs;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), glyph); it != std::sregex_iterator(); ++it) {
        glyphs.push_back({static_cast<uint32_t>(std::stoul((*it)[1])), static_cast<uint32_t>(std::stoul((*it)[2])),
                          std::stoi((*it)[3])});
    }
    return glyphs;
}

int advance_sum(const std::vector<HbGlyph>& glyphs) {
    int sum = 0;
    for (const HbGlyph& g : glyphs) sum += g.advance;
    return sum;
}

// Pixels per font unit at the test size. In a face of 2048 units per em, an advance of 1024 units
// becomes 1024 * 20 / 2048 = 10 pixels.
float units_to_pixels(FontFaces& faces, size_t font) {
    return kPixels / static_cast<float>(faces.sized_face(font, kPixels)->units_per_EM);
}

// Joins the rows in order with nothing between them, so wrapped text can be compared with its
// unwrapped source.
std::u32string chars_of(const Galley& galley) {
    std::u32string chars;
    for (const Row& row : galley.rows) {
        for (const PlacedGlyph& glyph : row.glyphs) chars.push_back(glyph.c);
    }
    return chars;
}

// Shapes each pair with hb-shape twice, with and without kerning, and takes the difference as the
// expected kerning. The layout must match both ends: its glyph advances summed alone equal the
// unkerned width, and the galley's width equals the kerned one. The last case repeats this at
// other axis values, given alike to the font and to hb-shape.
TEST(Shaping, InterKernsPairsByTheAmountsHbShapeReports) {
    struct Case {
        const char* text;
        std::vector<FontVariation> variations;
        std::string hb_variations;
    };
    const Case cases[] = {
        {"AV", {}, ""},
        {"To", {}, ""},
        {"Wa", {}, ""},
        {"AV", {font_variation("wght", 600.0f), font_variation("opsz", 32.0f)}, "--variations=wght=600,opsz=32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.hb_variations);
        FontFaces faces(testing::inter_first(c.variations));
        const size_t inter = *faces.font_index("Inter");
        const Galley galley = layout_text(faces, LayoutJob::simple(c.text, {kPixels, proportional_family()}, kShapingWhite), 1.0f);
        const auto kerned = hb_shape(testing::kInterFile, 0, c.text, c.hb_variations);
        const auto unkerned = hb_shape(testing::kInterFile, 0, c.text, c.hb_variations + " --features=-kern");
        ASSERT_EQ(kerned.size(), 2u);
        ASSERT_EQ(galley.rows.size(), 1u);
        ASSERT_EQ(galley.rows[0].glyphs.size(), 2u);

        const float scale = units_to_pixels(faces, inter);
        float advances = 0.0f;  // FreeType's, unshaped
        for (size_t i = 0; i < 2; ++i) {
            const PlacedGlyph& glyph = galley.rows[0].glyphs[i];
            EXPECT_EQ(glyph.font, inter);
            EXPECT_EQ(glyph.glyph_index, kerned[i].glyph);
            // Taken from the face glyph by glyph, so no pair adjustment enters this sum.
            advances += faces.advance(inter, glyph.glyph_index, kPixels);
        }
        EXPECT_NEAR(advances, advance_sum(unkerned) * scale, 1e-2f);
        EXPECT_NEAR(galley.size().x, advance_sum(kerned) * scale, 1e-3f);
        // Positive when the pair is drawn closer together, since the kerned sum is then the
        // smaller.
        const float kerning = (advance_sum(unkerned) - advance_sum(kerned)) * scale;
        // Makes sure the pair really kerns by a visible amount; at zero the next check would also
        // pass for a layout that ignores kerning.
        EXPECT_GT(kerning, 1.0f);
        EXPECT_NEAR(advances - galley.size().x, kerning, 1e-2f);
    }
}

// Splits each line by hand into runs of one font and shapes every run alone with hb-shape on that
// font's file. The galley must then hold the runs' glyphs one after another, with a pen position
// that carries on from run to run.
TEST(Shaping, CjkAndMixedLinesKeepTheirGlyphsAndOrder) {
    FontDefinitions fonts = testing::inter_first({});
    const FontData cjk = testing::noto_cjk();
    ASSERT_FALSE(cjk.bytes.empty());
    fonts.set_font("cjk", cjk);
    // At the lowest priority this font serves only characters that the fonts before it lack, so
    // Latin text stays in Inter.
    fonts.insert_into_family(proportional_family(), "cjk", FontPriority::Lowest);
    FontFaces faces(std::move(fonts));
    const size_t inter = *faces.font_index("Inter");
    const size_t han = *faces.font_index("cjk");

    struct Run {
        std::string text;
        size_t font;
    };
    struct Case {
        std::string text;
        std::vector<Run> runs;  // as the line splits into fonts and scripts
    };
    const Case cases[] = {
        {"中文字体测试", {{"中文字体测试", han}}},
        {"出力レベル", {{"出力レベル", han}}},
        {"Loudness 响度 OK", {{"Loudness ", inter}, {"响度", han}, {" OK", inter}}},
        {"Wave 波形 AV", {{"Wave ", inter}, {"波形", han}, {" AV", inter}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Galley galley = layout_text(faces, LayoutJob::simple(c.text, {kPixels, proportional_family()}, kShapingWhite), 1.0f);
        ASSERT_EQ(galley.rows.size(), 1u);
        EXPECT_EQ(chars_of(galley), to_utf32(c.text));
        const auto& glyphs = galley.rows[0].glyphs;
        // The index and pen position run over the whole line and are not reset between runs.
        size_t at = 0;
        float x = 0.0f;
        for (const Run& run : c.runs) {
            const bool is_han = run.font == han;
            const auto expected = hb_shape(is_han ? testing::kNotoCjkFile : testing::kInterFile,
                                           is_han ? testing::kNotoCjkSimplifiedChinese : 0, run.text);
            const float scale = units_to_pixels(faces, run.font);
            for (const HbGlyph& hb : expected) {
                // Stops before indexing past the end when the layout has fewer glyphs than
                // hb-shape; the check after the loops catches extra ones.
                ASSERT_LT(at, glyphs.size());
                EXPECT_EQ(glyphs[at].font, run.font) << at;
                EXPECT_EQ(glyphs[at].glyph_index, hb.glyph) << at;
                EXPECT_NEAR(glyphs[at].x, x, 1e-3f) << at;
                x += hb.advance * scale;
                ++at;
            }
        }
        EXPECT_EQ(at, glyphs.size());
        EXPECT_NEAR(galley.size().x, x, 1e-3f);
    }
}

// A galley keeps one placed glyph per character even where several share a ligature. The first
// character of the ligature carries the ink, the others only a share of the advance, so the row
// still has six entries for "office" while the mesh has quads for four glyphs.
TEST(Shaping, ALigatureIsDrawnOnceAndItsAdvanceSharedByItsCharacters) {
    FontFaces faces(default_font_definitions());  // DejaVu Sans first: it ligates "ffi"
    const size_t dejavu = *faces.font_index("DejaVuSans");
    const Galley galley = layout_text(faces, LayoutJob::simple("office", {kPixels, proportional_family()}, kShapingWhite), 1.0f);
    const auto expected = hb_shape(testing::kDejaVuSansFile, 0, "office");
    ASSERT_EQ(expected.size(), 4u);  // o, ffi, c, e
    ASSERT_EQ(galley.rows.size(), 1u);
    const auto& glyphs = galley.rows[0].glyphs;
    ASSERT_EQ(chars_of(galley), U"office");
    // The second and third characters of "ffi" add no ink of their own; drawing them would paint
    // the ligature again.
    const std::vector<bool> ink = {true, true, false, false, true, true};
    for (size_t i = 0; i < glyphs.size(); ++i) EXPECT_EQ(glyphs[i].ink, ink[i]) << i;
    EXPECT_EQ(glyphs[1].glyph_index, expected[1].glyph);
    const float scale = units_to_pixels(faces, dejavu);
    // The ligature's advance is split evenly by three, so a ligature 18 pixels wide would give
    // each character 6.
    EXPECT_NEAR(glyphs[1].advance, expected[1].advance * scale / 3.0f, 1e-3f);
    EXPECT_NEAR(glyphs[2].advance, glyphs[1].advance, 1e-6f);
    EXPECT_NEAR(galley.size().x, advance_sum(expected) * scale, 1e-3f);

    FontAtlas atlas;
    GlyphCache cache(faces, atlas);
    Mesh mesh;
    tessellate_text(galley, {0.0f, 0.0f}, faces, cache, atlas, mesh);
    // Four inked glyphs at four vertices each make 16.
    EXPECT_EQ(mesh.vertices.size(), 4u * expected.size());
}

// Over a sweep of widths, kerned and ligated text wraps and elides in whole clusters, and every row fits.
TEST(Shaping, WrappingAndElisionKeepClustersWholeAndFit) {
    const std::string text = "office AVAWAY official To Wa affine";
    const std::u32string chars = to_utf32(text);
    struct Fonts {
        const char* name;
        FontDefinitions definitions;
    };
    Fonts sets[] = {{"DejaVu Sans", default_font_definitions()}, {"Inter", testing::inter_first({})}};
    for (Fonts& set : sets) {
        FontFaces faces(std::move(set.definitions));
        const FontId font{13.0f, proportional_family()};
        const Galley whole = layout_text(faces, LayoutJob::simple(text, font, kShapingWhite), 1.5f);
        // The unwrapped line serves as the reference for where clusters begin: a character without
        // ink lies inside a ligature. The wrapped text keeps every character, so an index counted
        // over its rows is also an index into this line.
        const auto& line = whole.rows[0].glyphs;
        // The sweep starts narrower than most words and ends a little past the full width, so it
        // covers both forced breaks and text that fits on one row.
        for (float width = 8.0f; width < whole.size().x + 10.0f; width += 3.7f) {
            for (const bool anywhere : {false, true}) {
                SCOPED_TRACE(std::string(set.name) + " width " + std::to_string(width) + (anywhere ? " anywhere" : ""));
                LayoutJob job = LayoutJob::simple(text, font, kShapingWhite, width);
                job.wrap.break_anywhere = anywhere;
                const Galley wrapped = layout_text(faces, job, 1.5f);
                EXPECT_EQ(chars_of(wrapped), chars);
                size_t at = 0;
                for (const Row& row : wrapped.rows) {
                    ASSERT_FALSE(row.glyphs.empty());
                    EXPECT_TRUE(line[at].ink) << "a row starts inside a ligature";
                    const auto clusters = std::count_if(row.glyphs.begin(), row.glyphs.end(),
                                                        [](const PlacedGlyph& g) { return g.ink && g.c != U' '; });
                    // White space may hang past the end; one cluster wider than the row stays whole.
                    float inked = 0.0f;
                    // Finds the right edge of the last character that is not a space, so trailing
                    // white space doesn't count towards the width.
                    for (const PlacedGlyph& g : row.glyphs) {
                        if (g.c != U' ') inked = g.x + g.advance;
                    }
                    if (clusters > 1) {
                        EXPECT_LE(inked, width + 1e-3f);
                    }
                    at += row.glyphs.size();
                }

                // The same job is laid out again at the same width, now cut to one row.
                job.wrap.max_rows = 1;
                const Galley elided = layout_text(faces, job, 1.5f);
                ASSERT_EQ(elided.rows.size(), 1u);
                const auto& kept = elided.rows[0].glyphs;
                // At the wider widths the text fits on one row and there is no cut to check.
                if (!elided.elided) continue;
                ASSERT_FALSE(kept.empty());
                EXPECT_EQ(kept.back().c, U'…');
                // The kept characters without the ellipsis at the end. This is also the index of
                // the first character cut off, which must begin a cluster for the cut to be clean.
                const size_t prefix = kept.size() - 1;
                EXPECT_EQ(chars_of(elided).substr(0, prefix), chars.substr(0, prefix));
                EXPECT_TRUE(prefix == 0 || line[prefix].ink) << "the cut splits a ligature";
                // A row holding the ellipsis alone may be wider than a very narrow limit.
                if (kept.size() > 1) {
                    EXPECT_LE(elided.rows[0].rect.width(), width + 1e-3f);
                }
            }
        }
    }
}

// The shaped-run cache starts again empty when full; a run shaped as it does so, and every run after,
// comes out as a fresh cache shapes it.
TEST(Shaping, TheShapedRunCacheStartsAgainWhenFullAndShapesAlike) {
    FontFaces faces(default_font_definitions());
    FontFaces fresh(default_font_definitions());
    const size_t font = *faces.font_for(proportional_family(), U'A');
    const uint32_t script = character_script(U'A');
    const auto expect_alike = [&](std::u32string_view run) {
        const auto got = faces.shape_run(font, kPixels, script, run);
        const auto want = fresh.shape_run(font, kPixels, script, run);
        // One result per character is required, since the loop below indexes both results by the
        // run's length.
        ASSERT_EQ(got.size(), run.size());
        ASSERT_EQ(want.size(), run.size());
        for (size_t i = 0; i < run.size(); ++i) {
            EXPECT_EQ(got[i].glyph, want[i].glyph) << i;
            EXPECT_EQ(got[i].advance, want[i].advance) << i;
        }
        // Clearing here means that the next comparison is shaped anew and not answered from this
        // cache.
        fresh.clear_shaped_runs();
    };
    // Distinct runs of 5,000 characters, well past the cache's 2^18 characters in all.
    std::u32string filler(5000, U'a');
    // 60 runs of 5,000 are 300,000 characters against a limit of 262,144, so the total passes the
    // limit at the 53rd run and some runs follow the restart.
    for (int i = 0; i < 60; ++i) {
        // The first two characters number the run in base 26, which keeps all 60 distinct: run 0
        // starts with "AA", run 27 with "BB" and run 59 with "HC".
        filler[0] = static_cast<char32_t>(U'A' + i % 26);
        filler[1] = static_cast<char32_t>(U'A' + i / 26);
        EXPECT_EQ(faces.shape_run(font, kPixels, script, filler).size(), filler.size());
        // The short run is compared after every tenth filler, five times before the limit is
        // passed and once after it.
        if (i % 10 == 9) expect_alike(U"AVATAR To Wa");
    }
    // Repeats the last filler, which was shaped after the restart.
    expect_alike(filler);
}

}  // namespace
}  // namespace veltrane::toolkit
