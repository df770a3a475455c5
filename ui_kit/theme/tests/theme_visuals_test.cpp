/*
 * Checks the translation between KitTheme and the toolkit's Style in both directions.
 * apply_theme_visuals writes a theme into a style, theme_from_visuals reads one back, and
 * rebase_theme adjusts a known theme where the current style differs from the one it was written
 * into. The menu and menu bar functions return callables that restyle a Style for those places.
 * Most tests start from a toolkit default style, often through themed, and compare fields exactly.
 * Expected colours come from the palette tokens or mix_rgb, so a failure points at the rule and
 * not at a copied number.
 */
#include "ui_kit/theme/theme_visuals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui_kit/tests/hex_colour.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using testing::hex;
using toolkit::Color32;
using toolkit::CornerRadius;
using toolkit::Stroke;
using toolkit::Style;

// With zero channels the premultiplied and unmultiplied forms are the same, so the alpha can be
// given directly.
constexpr Color32 black(uint8_t alpha) { return Color32::from_premultiplied(0, 0, 0, alpha); }

// Starts from the toolkit style of the theme's own brightness and passes the corner choice
// explicitly, so the default style's radii do not decide it.
Style themed(const KitTheme& theme, bool square = false) {
    Style style = toolkit::default_style(theme.dark);
    apply_theme_visuals(theme, style, square);
    return style;
}

TEST(Palettes, AreTheTablesWithComputedAccentTints) {
    const KitTheme dark = dark_theme(), light = light_theme();
    EXPECT_EQ(dark.accent_tint, hex("#1D213B"));
    // Light tint at 0.08: red 67 × 0.08 + 240 × 0.92 = 226.16 gives 0xE2, and blue 247.64 rounds
    // up to 0xF8.
    EXPECT_EQ(light.accent_tint, hex("#E2E5F8"));
    EXPECT_EQ(dark.background, hex("#0E0F14"));
    EXPECT_EQ(light.warning, hex("#A44800"));
    EXPECT_FALSE(dark.reduce_motion);
    EXPECT_TRUE(dark.dark);
    EXPECT_TRUE(dark.comfortable);
    EXPECT_FALSE(light.reduce_motion);
    EXPECT_FALSE(light.dark);
    EXPECT_TRUE(light.comfortable);
}

// Every row of the visual table for the dark palette, comfortable, rounded.
TEST(ApplyThemeVisuals, WritesEveryTableValueIntoTheStyle) {
    const KitTheme t = dark_theme();
    const Style s = themed(t);
    const auto& v = s.visuals;
    EXPECT_TRUE(v.dark_mode);
    EXPECT_EQ(v.panel_fill, t.background);
    EXPECT_EQ(v.window_fill, t.raised);
    EXPECT_EQ(v.extreme_bg_color, t.raised);
    EXPECT_EQ(v.text_edit_bg_color, t.raised);
    EXPECT_EQ(v.faint_bg_color, t.surface);
    EXPECT_EQ(v.override_text_color, t.text);
    EXPECT_EQ(v.weak_text_color, t.text_muted);
    EXPECT_EQ(v.selection.bg_fill, t.accent);
    EXPECT_EQ(v.selection.stroke, (Stroke{1.0f, t.on_accent}));
    EXPECT_EQ(v.hyperlink_color, t.accent_strong);
    EXPECT_EQ(v.error_fg_color, t.danger);
    EXPECT_EQ(v.warn_fg_color, t.warning);
    EXPECT_EQ(v.window_stroke, (Stroke{1.0f, t.border}));
    EXPECT_EQ(v.window_corner_radius, CornerRadius::same(10));
    EXPECT_EQ(v.menu_corner_radius, CornerRadius::same(10));
    EXPECT_EQ(v.window_shadow, (toolkit::Shadow{0, 10, 36, 0, black(150)}));
    EXPECT_EQ(v.popup_shadow, (toolkit::Shadow{0, 14, 36, 0, black(150)}));
    EXPECT_FALSE(v.interact_cursor.has_value());

    const auto& w = v.widgets;
    EXPECT_EQ(w.noninteractive.bg_stroke, (Stroke{1.0f, t.border}));
    EXPECT_EQ(w.noninteractive.fg_stroke, (Stroke{1.0f, t.text}));
    // Radius and fill of the noninteractive state are not the theme's to set while corners are
    // round; the toolkit's dark values must remain.
    EXPECT_EQ(w.noninteractive.corner_radius, toolkit::default_dark_visuals().widgets.noninteractive.corner_radius);
    EXPECT_EQ(w.noninteractive.bg_fill, toolkit::default_dark_visuals().widgets.noninteractive.bg_fill);
    EXPECT_EQ(w.inactive.bg_fill, t.surface);
    // The resting fill lies 0.35 of the way from surface to hover fill: red 38 × 0.35 + 21 × 0.65
    // = 26.95, so 27, and the whole colour is #1B1E26.
    EXPECT_EQ(w.inactive.weak_bg_fill, mix_rgb(t.surface, t.hover_fill, 0.35f));
    EXPECT_EQ(w.inactive.bg_stroke, (Stroke{1.0f, mix_rgb(t.surface, t.border, 0.55f)}));
    EXPECT_EQ(w.inactive.fg_stroke, (Stroke{1.25f, t.text}));
    EXPECT_EQ(w.inactive.corner_radius, CornerRadius::same(6));
    // In the dark palette this equals the accent tint; the light palette uses a different share,
    // as the next test shows.
    EXPECT_EQ(w.hovered.bg_fill, hex("#1D213B"));
    // Mixed from raised and not from surface, so the two hover fills differ: this one comes to
    // #242946.
    EXPECT_EQ(w.hovered.weak_bg_fill, mix_rgb(t.raised, t.accent, 0.14f));
    EXPECT_EQ(w.hovered.bg_stroke, (Stroke{1.0f, mix_rgb(t.border, t.accent, 0.55f)}));
    EXPECT_EQ(w.hovered.fg_stroke, (Stroke{1.5f, t.accent_strong}));
    EXPECT_EQ(w.hovered.corner_radius, CornerRadius::same(6));
    // Hovered widgets must not grow, nor pressed and open ones below, so their painted rectangle
    // keeps its size.
    EXPECT_EQ(w.hovered.expansion, 0.0f);
    // Pressed and open widgets share one set of rows, so a change to one has to be made to both.
    for (const auto* pressed : {&w.active, &w.open}) {
        EXPECT_EQ(pressed->bg_fill, t.accent_tint);
        EXPECT_EQ(pressed->weak_bg_fill, t.accent_tint);
        EXPECT_EQ(pressed->bg_stroke, (Stroke{1.0f, t.accent}));
        EXPECT_EQ(pressed->fg_stroke, (Stroke{1.5f, t.accent_strong}));
        EXPECT_EQ(pressed->corner_radius, CornerRadius::same(6));
        EXPECT_EQ(pressed->expansion, 0.0f);
    }
    EXPECT_EQ(v.text_cursor.stroke, (Stroke{1.5f, t.accent_strong}));
    EXPECT_EQ(v.focus_stroke, (Stroke{1.5f, t.accent_strong}));
    EXPECT_EQ(v.weak_focus_stroke, (Stroke{1.0f, t.text_muted}));
    EXPECT_EQ(v.slider_rail_height, 3.0f);
    EXPECT_TRUE(v.slider_trailing_fill);
    EXPECT_EQ(v.handle_shape, toolkit::HandleShape::Circle);

    const auto& sp = s.spacing;
    EXPECT_EQ(sp.item_spacing, (toolkit::Vec2{8.0f, 8.0f}));
    EXPECT_EQ(sp.button_padding, (toolkit::Vec2{10.0f, 5.0f}));
    EXPECT_EQ(sp.interact_size.y, 28.0f);
    EXPECT_EQ(sp.icon_width, 16.0f);
    EXPECT_EQ(sp.icon_width_inner, 10.0f);
    EXPECT_EQ(sp.icon_spacing, 8.0f);
    EXPECT_EQ(sp.menu_margin, toolkit::Margin::same(5.0f));
    // ScrollStyle is filled by position, so the order of these values must match its declaration.
    const toolkit::ScrollStyle bars{true, 10.0f, 12.0f, 4.0f, 0.0f, 2.0f, 6.0f, false, 1.0f, 1.0f, 0.6f, 1.0f, 1.0f, 0.6f};
    EXPECT_EQ(sp.scroll, bars);
    EXPECT_EQ(s.interaction.tooltip_delay, 0.45f);
    EXPECT_EQ(s.animation_time, 0.14f);
    EXPECT_EQ(s.scroll_animation, (toolkit::ScrollAnimation{1000.0f, 0.1f, 0.3f}));
}

TEST(ApplyThemeVisuals, LightCompactSquareAndReducedMotionChangeTheirRows) {
    // Flips each of the theme's flags compared with the previous test, so every row that depends
    // on a flag shows its other value.
    KitTheme t = light_theme();
    t.comfortable = false;
    t.reduce_motion = true;
    Style s = toolkit::default_style(true);  // a dark style receiving a light theme turns light
    // Both this and the edit width are set to unusual values first. Switching a dark style to
    // light must not reset them to the toolkit's defaults.
    s.visuals.text_rendering = {{toolkit::TextAlphaFromCoverage::Curve::Gamma, 1.4f}, false};
    s.spacing.text_edit_width = 123.0f;  // a setting the theme does not name
    apply_theme_visuals(t, s, true);
    const auto& v = s.visuals;
    EXPECT_FALSE(v.dark_mode);
    EXPECT_EQ(v.text_rendering, (toolkit::TextRenderingOptions{{toolkit::TextAlphaFromCoverage::Curve::Gamma, 1.4f}, false}));
    EXPECT_EQ(s.spacing.text_edit_width, 123.0f);
    EXPECT_EQ(v.window_shadow, (toolkit::Shadow{0, 10, 30, 0, black(38)}));
    EXPECT_EQ(v.popup_shadow, (toolkit::Shadow{0, 10, 30, 0, black(38)}));
    // Lighter than the accent tint #E2E5F8. The bytes fit 0.06 of the accent over surface: red 67
    // × 0.06 + 240 × 0.94 = 229.62, rounded to 230 (0xE6).
    EXPECT_EQ(v.widgets.hovered.bg_fill, hex("#E6E8F7"));
    EXPECT_EQ(v.widgets.hovered.weak_bg_fill, mix_rgb(t.raised, t.accent, 0.07f));
    // Includes the noninteractive state, whose radius the theme leaves alone when corners are
    // round.
    for (const auto* state : {&v.widgets.noninteractive, &v.widgets.inactive, &v.widgets.hovered, &v.widgets.active,
                              &v.widgets.open}) {
        EXPECT_TRUE(state->corner_radius.all_zero());
    }
    EXPECT_TRUE(v.window_corner_radius.all_zero());
    EXPECT_TRUE(v.menu_corner_radius.all_zero());
    EXPECT_EQ(s.spacing.item_spacing, (toolkit::Vec2{6.0f, 4.0f}));
    EXPECT_EQ(s.spacing.button_padding, (toolkit::Vec2{8.0f, 3.0f}));
    EXPECT_EQ(s.spacing.interact_size.y, 24.0f);
    EXPECT_EQ(s.spacing.icon_width, 14.0f);
    EXPECT_EQ(s.spacing.icon_width_inner, 8.0f);
    EXPECT_EQ(s.spacing.icon_spacing, 6.0f);
    EXPECT_EQ(s.animation_time, 0.0f);
    // Infinite speed and zero durations together leave a scroll animation no time to run, so it
    // ends at once.
    EXPECT_TRUE(std::isinf(s.scroll_animation.points_per_second));
    EXPECT_EQ(s.scroll_animation.min_duration, 0.0f);
    EXPECT_EQ(s.scroll_animation.max_duration, 0.0f);
}

TEST(ApplyThemeVisuals, TheTwoArgumentFormTakesSquareCornersFromTheStyle) {
    Style square = toolkit::default_style(true);
    // An all-zero window radius is the mark for square corners. Applying a square theme writes
    // zero there again, so the choice survives repeated calls of this form.
    square.visuals.window_corner_radius = {};
    apply_theme_visuals(dark_theme(), square);
    EXPECT_TRUE(square.visuals.widgets.hovered.corner_radius.all_zero());
    Style round = toolkit::default_style(true);
    // One corner of 1 is enough to count as round, and the widgets then get the full radius of 6.
    round.visuals.window_corner_radius = {0, 0, 0, 1};
    apply_theme_visuals(dark_theme(), round);
    EXPECT_EQ(round.visuals.widgets.hovered.corner_radius, CornerRadius::same(6));
}

TEST(ThemeFromVisuals, TheToolkitsDefaultDarkStyleGivesItsOwnColours) {
    const Style s = toolkit::default_style(true);
    const auto& v = s.visuals;
    const KitTheme t = theme_from_visuals(s);
    EXPECT_TRUE(t.dark);
    EXPECT_EQ(t.background, v.panel_fill);
    // The faint background may be translucent, so it is composited over the panel to get a solid
    // surface.
    EXPECT_EQ(t.surface, toolkit::blend_over(v.panel_fill, v.faint_bg_color));
    EXPECT_EQ(t.raised, v.window_fill);
    EXPECT_EQ(t.text, v.widgets.noninteractive.fg_stroke.color);
    // The default style names no weak text colour here, so muted text is the body text scaled by
    // the weak alpha.
    EXPECT_EQ(t.text_muted, toolkit::scale_colour(t.text, v.weak_text_alpha));
    EXPECT_EQ(t.border, v.widgets.noninteractive.bg_stroke.color);
    EXPECT_EQ(t.accent, v.selection.bg_fill);
    EXPECT_EQ(t.accent_strong, v.hyperlink_color);
    EXPECT_EQ(t.on_accent, v.selection.stroke.color);
    // The neutral hover fill is read from the weak fill, not from bg_fill; the apply step writes
    // both, with different colours.
    EXPECT_EQ(t.hover_fill, v.widgets.hovered.weak_bg_fill);
    EXPECT_EQ(t.danger, v.error_fg_color);
    EXPECT_EQ(t.warning, v.warn_fg_color);
    EXPECT_EQ(t.success, hex("#34D399"));
    EXPECT_FALSE(t.reduce_motion);
    EXPECT_FALSE(t.comfortable);  // the toolkit's 18-point interaction height is compact
}

// Reading back what a palette wrote gives the palette, except two tokens: the tint, derived by
// compositing the scaled accent (#1D213C, a unit above the mixed #1D213B; both rules stand), and the
// hover fill, read from the hovered widgets' weak fill, which the theme writes accent-tinted.
TEST(ThemeFromVisuals, ReadsBackAWrittenPaletteWithTheCompositedTint) {
    for (const KitTheme& palette : {dark_theme(), light_theme()}) {
        KitTheme expected = palette;
        const KitTheme derived = theme_from_visuals(themed(palette));
        // Taking the tint from the result removes it from this comparison; the checks after the
        // loop cover it separately.
        expected.accent_tint = derived.accent_tint;
        // The share is 0.14 for dark and 0.07 for light, the same values the apply step uses for
        // this fill.
        expected.hover_fill = mix_rgb(palette.raised, palette.accent, palette.dark ? 0.14f : 0.07f);
        EXPECT_EQ(derived, expected) << palette.dark;
    }
    // The compositing rule written out: the accent is scaled to 0.08 first, then blended over the
    // surface. Its rounding steps differ from mix_rgb, which rounds once.
    EXPECT_EQ(theme_from_visuals(themed(light_theme())).accent_tint,
              toolkit::blend_over(hex("#F0F2F7"), toolkit::scale_colour(hex("#4353FF"), 0.08f)));
    EXPECT_EQ(theme_from_visuals(themed(dark_theme())).accent_tint, hex("#1D213C"));
}

TEST(ThemeFromVisuals, AnimationTimeDecidesReducedMotionAndANaNLeavesItClear) {
    Style s = themed(dark_theme());
    // The rule is time at or below zero. Comparisons with NaN are false, so NaN leaves motion on.
    for (const auto& [time, reduced] : {std::pair{0.0f, true}, std::pair{-1.0f, true}, std::pair{0.01f, false},
                                        std::pair{std::numeric_limits<float>::quiet_NaN(), false}}) {
        s.animation_time = time;
        EXPECT_EQ(theme_from_visuals(s).reduce_motion, reduced) << time;
    }
}

TEST(RebaseTheme, ADifferentSelectionFillChangesOnlyTheAccentAndItsTint) {
    const KitTheme theme = dark_theme();
    const Style source = themed(theme);
    Style current = source;
    current.visuals.selection.bg_fill = hex("#22AA66");
    KitTheme expected = theme;
    expected.accent = hex("#22AA66");
    // The tint is mixed again with the rebase's own rule, not composited: #15171E and #22AA66 at
    // 0.14 give #172C28.
    expected.accent_tint = mix_rgb(theme.surface, hex("#22AA66"), 0.14f);
    EXPECT_EQ(rebase_theme(theme, source, current), expected);
    EXPECT_EQ(rebase_theme(theme, source, source), theme);
    // Differences are judged by field values. A copied style must give the theme back unchanged,
    // whereas install_theme reacts to a different object.
    EXPECT_EQ(rebase_theme(theme, source, Style(source)), theme);  // equal content, another object
}

TEST(RebaseTheme, ALightRegionUnderADarkThemeIsDerivedWhole) {
    const Style source = themed(dark_theme());
    const Style light = toolkit::default_style(false);
    // Adjusting token by token would leave dark colours in a light region wherever the fields
    // happened to match, so a change of brightness discards the installed theme.
    EXPECT_EQ(rebase_theme(dark_theme(), source, light), theme_from_visuals(light));
    EXPECT_FALSE(rebase_theme(dark_theme(), source, light).dark);
}

TEST(RebaseTheme, FollowsEachSourceThatDiffers) {
    const KitTheme theme = dark_theme();
    const Style source = themed(theme);
    // Changes one source field per token, each to a distinct colour, so a token read from the
    // wrong field cannot pass. The selection fill is left alone, so accent and tint must stay as
    // they were.
    Style c = source;
    c.visuals.panel_fill = hex("#101010");          // faint background opaque and unchanged: surface stays
    c.visuals.window_fill = hex("#202020");
    c.visuals.override_text_color = hex("#EEEEEE");
    c.visuals.weak_text_color = hex("#999999");
    c.visuals.widgets.noninteractive.bg_stroke.color = hex("#333333");
    c.visuals.hyperlink_color = hex("#88AAFF");
    c.visuals.selection.stroke.color = hex("#000000");
    c.visuals.widgets.hovered.weak_bg_fill = hex("#2A2A2A");
    c.visuals.error_fg_color = hex("#FF0000");
    c.visuals.warn_fg_color = hex("#FFAA00");
    c.animation_time = 0.0f;
    // Read on its own, a height of 10 would mean compact. A rebase must ignore it and keep the
    // theme's comfortable flag.
    c.spacing.interact_size.y = 10.0f;  // density is kept
    KitTheme expected = theme;
    expected.background = hex("#101010");
    expected.raised = hex("#202020");
    expected.text = hex("#EEEEEE");
    expected.text_muted = hex("#999999");
    expected.border = hex("#333333");
    expected.accent_strong = hex("#88AAFF");
    expected.on_accent = hex("#000000");
    expected.hover_fill = hex("#2A2A2A");
    expected.danger = hex("#FF0000");
    expected.warning = hex("#FFAA00");
    expected.reduce_motion = true;
    // Tokens not assigned above, such as surface and success, must come through from the original
    // theme.
    EXPECT_EQ(rebase_theme(theme, source, c), expected);

    // A translucent faint background over a changed panel recomposes the surface and reworks the accent.
    Style translucent = source;
    // The panel differs between the two styles while the faint background is the same in both, so
    // any change of surface comes from compositing over the new panel.
    translucent.visuals.panel_fill = hex("#101010");
    Style translucent_source = source;
    translucent_source.visuals.faint_bg_color = Color32{5, 5, 5, 0};
    // Alpha 0 with nonzero premultiplied channels covers nothing and simply adds: 16 + 5 = 21,
    // which is the 0x15 expected below.
    translucent.visuals.faint_bg_color = Color32{5, 5, 5, 0};
    const KitTheme rebased = rebase_theme(theme, translucent_source, translucent);
    EXPECT_EQ(rebased.surface, hex("#151515"));
    // The tint depends on the surface, so it must be mixed again although the accent is unchanged:
    // #151515 with the accent gives #1D1F34.
    EXPECT_EQ(rebased.accent_tint, mix_rgb(hex("#151515"), theme.accent, 0.14f));
}

TEST(MenuStyle, OverSquareCornersKeepsWidgetsSquareButHoverAndMenuRadii) {
    Style s = toolkit::default_style(true);
    s.visuals.window_corner_radius = {};
    const KitTheme t = dark_theme();
    // The returned callable applies the theme first, taking square corners from the style, and
    // then puts the menu's own rows on top. That order matters: the theme would otherwise
    // overwrite the radii, paddings and shadow checked below.
    menu_style_from_theme(t)(s);
    const auto& w = s.visuals.widgets;
    EXPECT_TRUE(w.noninteractive.corner_radius.all_zero());
    EXPECT_TRUE(w.inactive.corner_radius.all_zero());
    EXPECT_TRUE(w.active.corner_radius.all_zero());
    EXPECT_TRUE(w.open.corner_radius.all_zero());
    EXPECT_TRUE(s.visuals.window_corner_radius.all_zero());
    // Hover and menu radii are set after the theme, so they stay rounded even in a square style.
    EXPECT_EQ(w.hovered.corner_radius, CornerRadius::same(3));
    EXPECT_EQ(s.visuals.menu_corner_radius, CornerRadius::same(6));
    // The theme gives these states a 1-point outline; menu rows must drop it.
    for (const auto* state : {&w.inactive, &w.hovered, &w.active, &w.open}) EXPECT_TRUE(state->bg_stroke.is_empty());
    EXPECT_EQ(w.inactive.weak_bg_fill, Color32::transparent());
    EXPECT_EQ(w.hovered.weak_bg_fill, t.accent_tint);
    EXPECT_EQ(w.open.weak_bg_fill, t.accent_tint);
    EXPECT_EQ(s.spacing.interact_size.y, 28.0f);
    EXPECT_EQ(s.spacing.button_padding, (toolkit::Vec2{8.0f, 4.0f}));
    EXPECT_EQ(s.spacing.item_spacing, (toolkit::Vec2{8.0f, 2.0f}));
    EXPECT_EQ(s.spacing.menu_margin, toolkit::Margin::same(6.0f));
    EXPECT_EQ(s.spacing.menu_width, 232.0f);
    EXPECT_EQ(s.visuals.window_fill, t.raised);
    EXPECT_EQ(s.visuals.window_stroke, (Stroke{1.0f, t.border}));
    // Replaces the popup shadow the theme writes, which has offset 14 and alpha 150.
    EXPECT_EQ(s.visuals.popup_shadow, (toolkit::Shadow{0, 18, 44, 0, black(168)}));

    Style light = toolkit::default_style(false);
    menu_style_from_theme(light_theme())(light);
    EXPECT_EQ(light.visuals.popup_shadow, (toolkit::Shadow{0, 14, 36, 0, black(36)}));
    // In a round style the inactive radius of 6 comes from the theme; the menu overrides only the
    // hovered one.
    EXPECT_EQ(light.visuals.widgets.inactive.corner_radius, CornerRadius::same(6));
}

TEST(MenuBarStyle, ChangesOnlyItsRowsWithoutApplyingTheTheme) {
    const KitTheme t = dark_theme();
    Style s = toolkit::default_style(true);
    // An untouched copy of the style, needed to show which fields the callable leaves as they
    // were.
    const Style before = s;
    menu_bar_style_from_theme(t)(s);
    const auto& w = s.visuals.widgets;
    for (const auto* state : {&w.inactive, &w.hovered, &w.active, &w.open}) {
        EXPECT_TRUE(state->bg_stroke.is_empty());
        EXPECT_EQ(state->corner_radius, CornerRadius::same(4));
    }
    EXPECT_EQ(w.inactive.weak_bg_fill, Color32::transparent());
    // The bar takes the neutral hover fill, unlike the menus above, whose hovered rows use the
    // accent tint.
    EXPECT_EQ(w.hovered.weak_bg_fill, t.hover_fill);
    EXPECT_EQ(w.open.weak_bg_fill, t.accent_tint);
    // #9CA2B2 × 0.44 + #F4F5FA × 0.56, truncated after + 0.5.
    EXPECT_EQ(w.inactive.fg_stroke.color, hex("#CDD0DA"));
    // Only the colour of the stroke changes; writing a whole new stroke here would lose the
    // toolkit's width.
    EXPECT_EQ(w.inactive.fg_stroke.width, before.visuals.widgets.inactive.fg_stroke.width);
    EXPECT_EQ(w.hovered.fg_stroke.color, t.text);
    EXPECT_EQ(w.open.fg_stroke.color, t.accent_strong);
    EXPECT_EQ(s.spacing.button_padding, (toolkit::Vec2{7.0f, 3.0f}));
    // Only the horizontal gap is set; the vertical one keeps the style's value.
    EXPECT_EQ(s.spacing.item_spacing, (toolkit::Vec2{1.0f, before.spacing.item_spacing.y}));
    EXPECT_EQ(s.spacing.interact_size.y, 26.0f);
    EXPECT_EQ(s.visuals.panel_fill, before.visuals.panel_fill);  // the theme itself is not applied
}

}  // namespace
}  // namespace veltrane::ui_kit
