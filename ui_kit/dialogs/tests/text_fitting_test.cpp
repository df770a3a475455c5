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

// The expected result by trying every prefix, longest first.
std::string brute_force(const Painter& painter, const std::string& text, float max_width) {
    const auto width = [&](const std::string& candidate) {
        return painter.layout_no_wrap(candidate, kFont, {})->rect.width();
    };
    if (width(text) <= max_width + 0.5f) return text;
    if (width("…") > max_width) return "…";
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size(); at += decode_utf8(text, at).length) starts.push_back(at);
    for (size_t k = starts.size(); k-- > 1;) {
        const std::string candidate = text.substr(0, starts[k]) + "…";
        if (width(candidate) <= max_width + 0.5f) return candidate;
    }
    return "…";
}

TEST(FitTextEnd, MatchesTheLongestFittingPrefixFoundByBruteForce) {
    testing::Harness harness;
    harness.run([](Context& ctx) {
        const Painter painter = ctx.layer_painter({});
        for (const std::string text : {"Master bus — final mix v3.wav", "Громкость выхода", "Ünïcödé ßtraße",
                                       "ab", "W"}) {
            const float full = painter.layout_no_wrap(text, kFont, {})->rect.width();
            for (float max_width = -1.0f; max_width <= full + 2.0f; max_width += 1.3f) {
                const FittedText fitted = fit_text_end(painter, text, kFont, max_width);
                const std::string expected = brute_force(painter, text, max_width);
                EXPECT_EQ(text_of(*fitted.layout), expected) << text << " at " << max_width;
                EXPECT_EQ(fitted.shortened, expected != text) << text << " at " << max_width;
            }
        }
    });
}

TEST(FitTextEnd, EdgeCases) {
    testing::Harness harness;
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
        EXPECT_EQ(std::string("响度目标值").rfind(fitted.substr(0, fitted.size() - 3), 0), 0u) << fitted;
        // An empty text fits any width.
        EXPECT_FALSE(fit_text_end(painter, "", kFont, 0.0f).shortened);
    });
}

}  // namespace
}  // namespace veltrane::ui_kit
