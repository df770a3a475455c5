// The seven stage styles, the theme each turns into, and the scope that makes it current: read back through
// `theme_for_ui` and through the colours a kit button paints inside and outside the scope.
#include "app/views/common/controls/stage_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/state/studio_palette.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/button/button.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

using toolkit::Color32;

// Checks how a page's style becomes a kit theme and a hardware skin, and how that theme is put in
// force for one part of the interface. The table test follows each style through stage_theme and
// stage_hardware_skin, and a second test pins blended colours as plain numbers. The scope test
// then draws one frame with a button outside and a button inside the scope, and reads both the
// theme reported at each point and the colours that reached the recorded shapes.
constexpr Color32 style_rgb(uint8_t r, uint8_t g, uint8_t b) { return Color32::from_rgb(r, g, b); }

// The row's position is its tab number, so rows must stay in page order. The dark flag is written
// out per row, not computed here, so it tests the choice that stage_theme makes from the colours.
TEST(StageStyle, TheSevenPages) {
    const struct {
        const char* face;
        Color32 body, ink, accent, glow;
        uint8_t n1, n2;
        bool dark;
    } rows[] = {
        {"digital", style_rgb(205, 216, 223), style_rgb(18, 29, 40), style_rgb(22, 56, 82), style_rgb(70, 221, 249), 7, 8, false},
        {"serif", style_rgb(38, 15, 64), style_rgb(255, 233, 255), style_rgb(228, 153, 254), style_rgb(255, 181, 105), 9, 3, true},
        {"serif", style_rgb(40, 49, 47), style_rgb(255, 237, 205), style_rgb(217, 147, 98), style_rgb(255, 193, 109), 1, 9, true},
        {"script", style_rgb(255, 204, 57), style_rgb(33, 21, 19), style_rgb(179, 51, 20), style_rgb(255, 106, 29), 10, 2, false},
        {"serif", style_rgb(4, 44, 42), style_rgb(217, 255, 233), style_rgb(226, 203, 125), style_rgb(89, 239, 196), 3, 1, true},
        {"barlow", style_rgb(34, 36, 40), style_rgb(243, 241, 221), style_rgb(218, 250, 72), style_rgb(218, 251, 87), 6, 10, true},
        {"digital", style_rgb(16, 23, 44), style_rgb(215, 232, 255), style_rgb(114, 154, 255), style_rgb(69, 255, 235), 6, 4, true},
    };
    for (uint8_t tab = 0; tab < 7; ++tab) {
        const StageStyle s = stage_style(tab);
        const auto& row = rows[tab];
        SCOPED_TRACE(::testing::Message() << "tab " << int{tab});
        EXPECT_EQ(s.face_name, row.face);
        EXPECT_EQ(s.body, row.body);
        EXPECT_EQ(s.ink, row.ink);
        EXPECT_EQ(s.accent, row.accent);
        EXPECT_EQ(s.glow, row.glow);
        EXPECT_EQ(s.style_number_1, row.n1);
        EXPECT_EQ(s.style_number_2, row.n2);
        // Pale ink on a dark body makes a dark theme; dark ink on a pale or yellow body a light one.
        const ui_kit::KitTheme theme = stage_theme(s);
        EXPECT_EQ(theme.dark, row.dark);
        EXPECT_EQ(theme.surface, row.body);
        EXPECT_EQ(theme.text, row.ink);
        // The strong accent comes from a different style colour by theme: glow on a dark page,
        // accent on a light one. Tab 5 shows how close the two can be, (218, 251, 87) against
        // (218, 250, 72).
        EXPECT_EQ(theme.accent_strong, row.dark ? row.glow : row.accent);
        // The tokens the rule leaves come from the studio palette.
        const ui_kit::KitTheme studio = build_studio_palette(row.dark);
        EXPECT_EQ(theme.background, studio.background);
        EXPECT_EQ(theme.accent, studio.accent);
        EXPECT_EQ(theme.danger, studio.danger);
        const studio_kit::HardwareSkin skin = stage_hardware_skin(s);
        EXPECT_EQ(skin.tick, row.ink);
        // Unlike the theme's strong accent, the skin's accent is the glow on light pages too.
        EXPECT_EQ(skin.accent, row.glow);
        EXPECT_EQ(skin.switch_model, row.n2);
    }
}

// The blends for tab 5 run from the ink (243, 241, 221) toward the body (34, 36, 40). In the red
// channel, 13 % of the way gives 243 − 27.17 ≈ 216 for muted text, 73 % gives 243 − 152.57 ≈ 90
// for the border, and 88 % gives 243 − 183.92 ≈ 59 for the hover fill.
TEST(StageStyle, WorkedThemeValues) {
    const ui_kit::KitTheme limit = stage_theme(stage_style(5));
    EXPECT_EQ(limit.text_muted, style_rgb(216, 214, 197));
    EXPECT_EQ(limit.border, style_rgb(90, 91, 89));
    EXPECT_EQ(limit.hover_fill, style_rgb(59, 61, 62));
    EXPECT_EQ(limit.accent_strong, style_rgb(218, 251, 87));
    EXPECT_EQ(stage_theme(stage_style(0)).accent_strong, style_rgb(22, 56, 82));
}

// A kit button's outline and label colour as painted.
struct ButtonColours {
    // Stays empty when no text was found in the rectangle, so a button that painted no label fails
    // the comparison instead of matching a default colour.
    std::optional<Color32> label;
    std::vector<Color32> outlines;
    bool has_outline(Color32 colour) const {
        return std::find(outlines.begin(), outlines.end(), colour) != outlines.end();
    }
};

// Widens the rectangle by a point on each side, so an outline whose corners lie just outside the
// button's own rectangle is still counted.
toolkit::Rect grown(toolkit::Rect r) { return {r.min - toolkit::Vec2{1, 1}, r.max + toolkit::Vec2{1, 1}}; }

// Shapes are matched to a button by position alone: a rectangle needs both corners inside, a text
// only its origin. Rectangles drawn as fills are collected too, and if several texts match, the
// last one painted gives the label colour. Two buttons closer together than the grown margin would
// mix their shapes.
ButtonColours button_colours(const std::vector<toolkit::ClippedShape>& shapes, toolkit::Rect rect) {
    ButtonColours colours;
    for (const toolkit::ClippedShape& clipped : shapes) {
        if (const auto* r = std::get_if<toolkit::RectShape>(&clipped.shape)) {
            if (rect.contains(r->rect.min) && rect.contains(r->rect.max)) colours.outlines.push_back(r->stroke.color);
        } else if (const auto* t = std::get_if<toolkit::TextShape>(&clipped.shape)) {
            if (rect.contains(t->pos)) colours.label = t->override_color;
        }
    }
    return colours;
}

TEST(ScopedStageTheme, EverythingInsideDrawsWithTheStageTheme) {
    const ui_kit::KitTheme tone = stage_theme(stage_style(0));
    const ui_kit::KitTheme overview = stage_theme(stage_style(6));
    ui_kit::testing::WarmHarness harness;
    // Filled while the frame runs and compared after it. They are optional so that a theme can be
    // recorded at each point without a default to start from.
    std::optional<ui_kit::KitTheme> before, inside, nested, after_nested, after;
    toolkit::Rect outside_rect, inside_rect;
    const auto frame = harness.run([&](toolkit::Context& ctx) {
        // The dark palette is installed first because the Tone theme is light, so the inside and
        // the outside of the scope cannot look alike.
        ui_kit::install_theme(build_studio_palette(true), ctx, false);
        toolkit::Ui root(ctx, toolkit::UiOptions::at({{0, 0}, {600, 400}}));
        before = ui_kit::theme_for_ui(root);
        ui_kit::ButtonSpec spec;
        spec.label = "Outside";
        outside_rect = ui_kit::show_button(root, spec).rect;
        with_scoped_stage_theme(root, tone, [&](toolkit::Ui& page) {
            inside = ui_kit::theme_for_ui(page);
            spec.label = "Inside";
            inside_rect = ui_kit::show_button(page, spec).rect;
            // A dial under the Overview style inside the Tone page takes the inner theme.
            with_scoped_stage_theme(page, overview, [&](toolkit::Ui& dial) { nested = ui_kit::theme_for_ui(dial); });
            // Read after the inner scope has closed: it must give back the theme of the scope
            // around it, not the installed one.
            after_nested = ui_kit::theme_for_ui(page);
        });
        after = ui_kit::theme_for_ui(root);
    });
    EXPECT_EQ(*inside, tone);
    EXPECT_EQ(*nested, overview);
    EXPECT_EQ(*after_nested, tone);
    EXPECT_EQ(*after, *before);
    // Guards the checks above: if the installed theme equalled the stage theme, entering and
    // leaving the scope would change nothing to observe.
    EXPECT_NE(*before, tone);

    const auto shapes = ui_kit::testing::frame_shapes(frame);
    const ButtonColours in = button_colours(shapes, grown(inside_rect));
    const ButtonColours out = button_colours(shapes, grown(outside_rect));
    EXPECT_EQ(in.label, tone.text);
    // The light Tone theme outlines secondary buttons in its border, the ink 73 % toward the body.
    EXPECT_TRUE(in.has_outline(tone.border));
    EXPECT_EQ(out.label, before->text);
    // The negative check shows that the stage border stays out of the button drawn before the
    // scope, while the label colour shows which theme that button did use.
    EXPECT_FALSE(out.has_outline(tone.border));
}

}  // namespace
}  // namespace veltrane
