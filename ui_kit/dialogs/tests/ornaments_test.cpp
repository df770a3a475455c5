// The tag pill and divider on recorded shapes, the tone colours they share with the icon tile, and the
// file-kind icon by name.
#include "ui_kit/dialogs/ornaments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "toolkit/testing/harness.h"
#include "ui_kit/dialogs/recent_file_icon.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using testing::only;

// Shapes painted by `body` in a scope `width` wide at (10, 10), with the width of an 11-point monospace
// text for the expectations.
struct Scope {
    // A case swaps the theme before calling paint, because paint installs whatever is here and the
    // expectations then read the same value.
    KitTheme theme = dark_theme();
    float width = 300.0f;
    std::vector<toolkit::ClippedShape> shapes;
    // Set by paint from the real font, so the expected pill widths follow the font's metrics. It
    // is 0 until paint has run.
    float text_width = 0.0f;

    // Runs one frame in a new harness, so no state passes between calls, and replaces the shapes
    // of an earlier call. The body does not tell paint what it writes: pass the same string as
    // `text`, or text_width measures something else and the width expectations fail.
    template <typename F>
    void paint(F&& body, const std::string& text = "") {
        toolkit::testing::Harness harness;
        const auto frame = harness.run([&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{10, 10}, {10 + width, 200}}));
            // Measured inside the frame because the layout comes from the painter of a live
            // region. The colour passed here has no bearing on the width.
            text_width = ui.painter()
                             .layout_no_wrap(text, {11.0f, toolkit::monospace_family()}, Color32::from_rgb(0, 0, 0))
                             ->rect.width();
            body(ui);
        });
        shapes = testing::frame_shapes(frame);
    }
};

// The expected colour at a given strength: the plain channels of `colour` are recovered first and
// then combined with the new alpha, so an alpha already in the colour is not applied twice.
// `alpha` is on the 0 to 255 scale and may be fractional, such as 0.45 · 84 = 37.8.
Color32 unmultiplied_at(Color32 colour, float alpha) {
    const Color32 plain = unmultiplied_channels(colour);
    return colour_from_mixed(plain.r, plain.g, plain.b, mixed_channel(alpha));
}

TEST(IconToneColour, ToneColoursAndNeutralBeyondTheRange) {
    for (const KitTheme& theme : {dark_theme(), light_theme()}) {
        // Indexed in step with `tones` below. The last two entries belong to the tones 5 and 255,
        // which have no colour of their own and fall back to the muted text colour.
        const Color32 expected[] = {theme.text_muted, theme.accent_strong, theme.success, theme.warning, theme.danger,
                                    theme.text_muted, theme.text_muted};
        const IconTone tones[] = {0, 1, 2, 3, 4, 5, 255};
        for (size_t i = 0; i < std::size(tones); ++i) EXPECT_EQ(icon_tone_colour(theme, tones[i]), expected[i]) << i;
    }
}

TEST(TagPill, SizeColoursAndPartsInEveryToneAndTheme) {
    struct Case {
        const char* text;
        IconId icon;
        bool dot;
        IconTone tone;
        float phase;
    };
    // The cases cover text alone, with an icon, with a dot and with both, as well as an empty text
    // and a tone (9) outside the range.
    const Case cases[] = {
        {"MIT", kNoIconId, false, kToneNeutral, 0.0f}, {"v2.4.0", IconId::Tag, false, kToneAccent, 0.0f},
        {"Beta", kNoIconId, true, kToneSuccess, 0.5f},  {"GPL-3.0", IconId::Warning, true, kToneWarning, 0.25f},
        {"", kNoIconId, false, kToneDanger, 0.0f},      {"Apache-2.0", kNoIconId, false, 9, 0.0f},
    };
    for (const bool dark : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.text << (dark ? " dark" : " light") << " tone " << int(c.tone));
            Scope scope;
            scope.theme = dark ? dark_theme() : light_theme();
            scope.paint([&](toolkit::Ui& ui) { show_tag_pill(ui, scope.theme, c.text, {c.icon, c.tone, c.dot, c.phase}); },
                        c.text);
            const KitTheme& theme = scope.theme;
            const Color32 e = icon_tone_colour(theme, c.tone);
            const auto rects = only<toolkit::RectShape>(scope.shapes);
            ASSERT_EQ(rects.size(), 2u);
            const toolkit::Rect pill = rects[0].rect;
            // Text plus 16 for an icon, plus 16 of padding, or 29 when a dot adds its 13.
            // "GPL-3.0" with both is its text + 45; the empty text comes to 16 and is raised to
            // the minimum of 28.
            const float width =
                std::max(scope.text_width + (c.icon != kNoIconId ? 16.0f : 0.0f) + (c.dot ? 29.0f : 16.0f), 28.0f);
            EXPECT_FLOAT_EQ(pill.width(), width);
            EXPECT_FLOAT_EQ(pill.height(), 22.0f);
            EXPECT_EQ(pill.min, (toolkit::Vec2{10, 10}));
            EXPECT_EQ(rects[0].radius, toolkit::CornerRadius::same(5));
            EXPECT_EQ(rects[0].fill, mix_colours(theme.surface, e, dark ? 0.15f : 0.09f));
            EXPECT_EQ(rects[1].rect, pill);
            EXPECT_EQ(rects[1].stroke_kind, toolkit::StrokeKind::Inside);
            EXPECT_EQ(rects[1].stroke.width, 1.0f);
            EXPECT_EQ(rects[1].stroke.color, unmultiplied_at(e, dark ? 62.0f : 46.0f));

            const auto circles = only<toolkit::CircleShape>(scope.shapes);
            // `x` walks through the pill in painting order: 8 of padding, 13 past a dot, 16 past
            // an icon. With both, the text starts 37 from the left edge, and the 45 added to the
            // width leaves 8 on the right.
            float x = pill.min.x + 8.0f;
            const float y = pill.min.y + 11.0f;
            if (c.dot) {
                // A lower bound, since only the first two circles belong to the dot and an icon
                // may follow. That is also why the absence of circles is checked only when there
                // is neither dot nor icon.
                ASSERT_GE(circles.size(), 2u) << "the halo and the disc come first";
                // A half cosine that is 0 at phase 0 and 1 at phase 0.5. At 0.25 it is 0.5, so the
                // halo has radius 3.7 and alpha 0.725 · 84 = 60.9; at 0.5 it peaks at radius 4.4
                // and alpha 84.
                const float s = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * c.phase);
                EXPECT_EQ(circles[0].center, (toolkit::Vec2{x + 3.5f, y}));
                EXPECT_FLOAT_EQ(circles[0].radius, 1.4f * s + 3.0f);
                EXPECT_EQ(circles[0].fill, unmultiplied_at(e, (0.55f * s + 0.45f) * 84.0f));
                EXPECT_FLOAT_EQ(circles[1].radius, 2.3f);
                EXPECT_EQ(circles[1].fill, e);
                x += 13.0f;
            } else if (c.icon == kNoIconId) {
                EXPECT_TRUE(circles.empty());
            }
            if (c.icon != kNoIconId) x += 16.0f;
            const auto texts = only<toolkit::TextShape>(scope.shapes);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_FLOAT_EQ(texts[0].pos.x, x);
            // The vertical centre is compared rather than the top, so the check holds whatever
            // height the font gives the line.
            EXPECT_NEAR(texts[0].pos.y + texts[0].galley->rect.height() / 2.0f, y, 1e-4f);
            EXPECT_EQ(texts[0].override_color, theme.text);
            EXPECT_EQ(texts[0].galley->job.text, c.text);
        }
    }
}

// Both pills have the same text, dot and phase, so the tone is the only difference that could
// change a fill or a stroke.
TEST(TagPill, ToneBeyondTheRangeDrawsLikeNeutral) {
    Scope neutral, beyond;
    neutral.paint([&](toolkit::Ui& ui) { show_tag_pill(ui, neutral.theme, "MIT", {kNoIconId, kToneNeutral, true, 0.3f}); });
    beyond.paint([&](toolkit::Ui& ui) { show_tag_pill(ui, beyond.theme, "MIT", {kNoIconId, 7, true, 0.3f}); });
    ASSERT_EQ(neutral.shapes.size(), beyond.shapes.size());
    const auto a = only<toolkit::RectShape>(neutral.shapes), b = only<toolkit::RectShape>(beyond.shapes);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].fill, b[i].fill);
        EXPECT_EQ(a[i].stroke.color, b[i].stroke.color);
    }
}

// Padding alone would give 16, so this is the minimum width at work.
TEST(TagPill, EmptyTextWithoutIconOrDotIs28Wide) { EXPECT_EQ(tag_pill_width(0.0f, false, false), 28.0f); }

TEST(Divider, FillsTheAvailableWidthAtLeastOnePointWideInTheBorderColour) {
    // The width of 0 exercises the lower bound: the rectangle must still run from x = 10 to 11.
    for (const float width : {300.0f, 0.0f}) {
        Scope scope;
        scope.width = width;
        toolkit::Rect next;
        scope.paint([&](toolkit::Ui& ui) {
            show_divider(ui, scope.theme);
            // A second item placed after the divider shows how much height the divider took from
            // the region, which its painted rectangle alone would not prove.
            next = ui.allocate_exact_size({10, 10}, toolkit::Sense::hover()).rect;
        });
        const auto rects = only<toolkit::RectShape>(scope.shapes);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].rect, (toolkit::Rect{{10, 10}, {10 + std::max(width, 1.0f), 11}}));
        EXPECT_EQ(rects[0].fill, scope.theme.border);
        EXPECT_TRUE(rects[0].stroke.is_empty());
        EXPECT_EQ(rects[0].radius, toolkit::CornerRadius{});
        EXPECT_GE(next.min.y, 11.0f) << "the divider takes exactly one point";
    }
}

TEST(RecentFileIcon, ByTheNamesEndingWithAsciiLettersLowerCased) {
    // Only the last suffix counts, so "a.wav.bak" is not audio, and a bare "wav" has no suffix at
    // all. ".aif" is not recognised although ".aiff" is. Letters outside ASCII do no harm before
    // the dot, but in the suffix they match nothing. Whatever is not recognised gets the clock.
    const std::pair<const char*, IconId> cases[] = {
        {"mix.wav", IconId::FileAudio}, {"Mix.WAV", IconId::FileAudio}, {"a.mp3", IconId::FileAudio},
        {"a.flac", IconId::FileAudio}, {"a.m4a", IconId::FileAudio}, {"a.ogg", IconId::FileAudio},
        {"/x/Master.AIFF", IconId::FileAudio}, {"a.aif", IconId::Clock}, {"song.mid", IconId::Music},
        {"song.MIDI", IconId::Music}, {"score.mxl", IconId::Music}, {"score.musicxml", IconId::Music},
        {"preset.json", IconId::FileCode}, {"manual.pdf", IconId::FileText}, {"README.md", IconId::FileText},
        {"notes.txt", IconId::FileText}, {"", IconId::Clock}, {"album.vtproject", IconId::Clock},
        {"wav", IconId::Clock}, {"a.wav.bak", IconId::Clock}, {"Ä.WAV", IconId::FileAudio},
        {"a.tx\xC3\xA4", IconId::Clock},
    };
    for (const auto& [path, icon] : cases) EXPECT_EQ(recent_file_icon(path), icon) << path;
}

}  // namespace
}  // namespace veltrane::ui_kit
