/*
 * Compares one-line fitting with a slow, plain search over many widths, then pins down its limits,
 * the painting and the home paths with hand-picked cases. Galleys are turned back into strings, so
 * the tests compare the characters laid out, not the text passed in. The search measures with the
 * same painter and font as the code it checks, so both work from equal widths. Measuring needs a
 * painter, which is why those tests run inside the harness's callback.
 */
#include "ui_kit/dialogs/text_fitting.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"
#include "toolkit/text/utf8.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit;

const FontId kFont{12.5f, proportional_family()};

// The galley's characters back as UTF-8.
std::string text_of(const Galley& galley) {
    // Each code point is encoded by its size: "…" is U+2026, below 0x10000, and gives the three
    // bytes E2 80 A6. Rows are joined with nothing between them, which suits single-line layouts.
    std::string text;
    for (const Row& row : galley.rows) {
        for (const PlacedGlyph& glyph : row.glyphs) {
            const char32_t c = glyph.c;
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else if (c < 0x800) {
                text += static_cast<char>(0xC0 | (c >> 6));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                text += static_cast<char>(0xE0 | (c >> 12));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                text += static_cast<char>(0xF0 | (c >> 18));
                text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    }
    return text;
}

// The expected result by trying every prefix (or suffix), longest first.
std::string brute_force(const Painter& painter, const std::string& text, float max_width, bool keep_end) {
    const auto width = [&](const std::string& candidate) {
        return painter.layout_no_wrap(candidate, kFont, {})->rect.width();
    };
    // The whole text and each candidate get half a point of slack, but "…" alone is held to the
    // bare limit. A text that fits is returned even where "…" would not.
    if (width(text) <= max_width + 0.5f) return text;
    if (width("…") > max_width) return "…";
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size(); at += decode_utf8(text, at).length) starts.push_back(at);
    // Counts down the characters kept, so the first fit is the longest. It starts one below the
    // full count, since the whole text has already failed. For "abc" and k = 2 the prefix ends at
    // starts[2], "ab…", and the suffix begins at starts[3 - 2], "…bc".
    for (size_t k = starts.size(); k-- > 1;) {
        const std::string candidate =
            keep_end ? "…" + text.substr(starts[starts.size() - k]) : text.substr(0, starts[k]) + "…";
        if (width(candidate) <= max_width + 0.5f) return candidate;
    }
    return "…";
}

TEST(FitText, MatchesTheLongestFittingPrefixOrSuffixFoundByBruteForce) {
    toolkit::testing::Harness harness;
    harness.run([](Context& ctx) {
        const Painter painter = ctx.layer_painter({});
        for (const std::string text : {"Master bus — final mix v3.wav", "/home/anna/Музыка/Громкость выхода",
                                       "响度目标值与真峰值", "Ünïcödé ßtraße", "ab", "W"}) {
            const float full = painter.layout_no_wrap(text, kFont, {})->rect.width();
            // Starts below zero, where not even "…" fits. The end lies 2.0 past the full width and
            // the step is 1.3, so at least one step lands where the whole text fits.
            for (float max_width = -1.0f; max_width <= full + 2.0f; max_width += 1.3f) {
                const FittedText fitted = fit_text_end(painter, text, kFont, max_width);
                const std::string expected = brute_force(painter, text, max_width, false);
                EXPECT_EQ(text_of(*fitted.layout), expected) << text << " at " << max_width;
                EXPECT_EQ(fitted.shortened, expected != text) << text << " at " << max_width;
                EXPECT_EQ(text_of(*fit_text_start(painter, text, kFont, max_width)),
                          brute_force(painter, text, max_width, true))
                    << text << " at " << max_width;
            }
        }
    });
}

TEST(FitText, EdgeCases) {
    toolkit::testing::Harness harness;
    harness.run([](Context& ctx) {
        const Painter painter = ctx.layer_painter({});
        const float ellipsis = painter.layout_no_wrap("…", kFont, {})->rect.width();
        // Narrower than "…": "…" alone.
        EXPECT_EQ(text_of(*layout_text_elided(painter, "Loudness", kFont, ellipsis - 0.1f)), "…");
        EXPECT_EQ(text_of(*layout_text_elided(painter, "Loudness", kFont, 0.0f)), "…");
        // Within half a point of the limit the whole text stays.
        const float full = painter.layout_no_wrap("Loudness", kFont, {})->rect.width();
        const FittedText slack = fit_text_end(painter, "Loudness", kFont, full - 0.4f);
        EXPECT_FALSE(slack.shortened);
        EXPECT_EQ(text_of(*slack.layout), "Loudness");
        // Multi-byte characters are kept whole.
        const std::string fitted = text_of(*layout_text_elided(painter, "响度目标值", kFont, full / 2.0f));
        EXPECT_TRUE(fitted.ends_with("…")) << fitted;
        // "…" takes three bytes, hence size() - 3. Searching backwards from position 0 can match
        // only at the start, so a result of 0 means the rest is a prefix of the original.
        EXPECT_EQ(std::string("响度目标值").rfind(fitted.substr(0, fitted.size() - 3), 0), 0u) << fitted;
        // An empty text fits any width.
        EXPECT_FALSE(fit_text_end(painter, "", kFont, 0.0f).shortened);
        EXPECT_EQ(text_of(*fit_text_start(painter, "", kFont, 0.0f)), "");
        // Keeping the end: "…" alone when no last character fits after it.
        const float wide_last = painter.layout_no_wrap("…W", kFont, {})->rect.width();
        // One point less is more than the slack covers: "…W" is still half a point too wide.
        EXPECT_EQ(text_of(*fit_text_start(painter, "Loudness W", kFont, wide_last - 1.0f)), "…");
        EXPECT_EQ(text_of(*fit_text_start(painter, "Loudness W", kFont, wide_last)), "…W");
    });
}

TEST(PaintTextLayout, PaintsEveryGlyphInTheColourAtThePaintersOpacity) {
    toolkit::testing::Harness harness;
    const auto frame = harness.run([](Context& ctx) {
        const Painter painter = ctx.layer_painter({}).with_opacity(0.5f);
        paint_text_layout(painter, 10.0f, 20.0f, layout_text_line(painter, "Peak −1.0 dBTP", kFont),
                          Color32::from_rgb(200, 40, 60));
    });
    // Asserted rather than expected, because the next lines index into both lists.
    ASSERT_EQ(frame.shapes.size(), 1u);
    ASSERT_EQ(frame.shapes[0].shapes.size(), 1u);
    const auto& text = std::get<TextShape>(frame.shapes[0].shapes[0].shape);
    EXPECT_EQ(text.pos, (Vec2{10.0f, 20.0f}));
    EXPECT_EQ(text.override_color, Color32::from_rgb(200, 40, 60));
    EXPECT_FLOAT_EQ(text.opacity, 0.5f);
    EXPECT_EQ(text_of(*text.galley), "Peak −1.0 dBTP");
    EXPECT_EQ(text.galley->rows.size(), 1u);
}

TEST(ShortenHomePath, ShowsTheHomeFolderAsTilde) {
    // "/homeless" stays because the compared prefix ends in a slash. "/home/" has no later slash,
    // so nothing follows the "~".
    const std::pair<const char*, const char*> cases[] = {
        {"/home/anna/Music", "~/Music"}, {"/home/anna", "~"},          {"/home/anna/", "~/"},
        {"/Users/anna/a/b", "~/a/b"},    {"/homeless/x", "/homeless/x"}, {"C:\\Users\\anna", "C:\\Users\\anna"},
        {"/HOME/anna/x", "/HOME/anna/x"}, {"", ""},                     {"/home/", "~"},
    };
    for (const auto& [path, shown] : cases) EXPECT_EQ(shorten_home_path(path), shown) << path;
}

}  // namespace
}  // namespace veltrane::ui_kit
