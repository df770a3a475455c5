/*
 * Checks which theme a widget sees and when installing one touches the context's style. Each test
 * runs in a single frame through in_frame, installs or scopes a theme, then asks theme_for_ui or
 * theme_for_ctx for the result. A scoped theme wins over the installed entry, the entry is adapted
 * to the region's style, and with no entry the theme is derived from the style alone. Style
 * handles are compared by identity, which is how the tests tell a reapplied style from an
 * untouched one. The last test checks that lookups and a repeated install leave the heap alone.
 */
#include "ui_kit/theme/theme_lookup.h"

#include <gtest/gtest.h>

#include "base/test_support/allocation_counter.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/dialogs/chrome_colours.h"
#include "ui_kit/tests/hex_colour.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_preference.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::ui_kit {
namespace {

using testing::hex;
using toolkit::Context;
using toolkit::Style;
using toolkit::StyleHandle;
using toolkit::Ui;
using toolkit::UiOptions;

const toolkit::Rect kScreen{{0, 0}, {800, 600}};

// Runs the body in a root region of one frame.
template <typename F>
void in_frame(toolkit::testing::Harness& harness, F&& body) {
    harness.run([&](Context& ctx) {
        // The region is built before the body runs, so a theme installed in the body comes later
        // than this region's style. Tests that need the new style build another Ui or call
        // set_style with the context's handle.
        Ui ui(ctx, UiOptions::at(kScreen));
        body(ctx, ui);
    });
}

StyleHandle with_selection_fill(const Style& style, toolkit::Color32 fill) {
    // A handle points to a const Style, so a change means copying the whole style and wrapping the
    // copy in a new handle.
    Style copy = style;
    copy.visuals.selection.bg_fill = fill;
    return std::make_shared<const Style>(std::move(copy));
}

TEST(ThemeLookup, WithNothingInstalledDerivesFromTheStyle) {
    toolkit::testing::Harness harness;
    in_frame(harness, [](Context& ctx, Ui& ui) {
        EXPECT_EQ(theme_for_ui(ui), theme_from_visuals(ui.style()));
        EXPECT_EQ(theme_for_ctx(ctx), theme_from_visuals(*ctx.style()));
        // No kit theme was installed, yet success is the dark palette's green: the derivation
        // supplies it.
        EXPECT_EQ(theme_for_ctx(ctx).success, hex("#34D399"));
    });
}

// The installed entry is rebased onto the very style it was written into, so it comes back unchanged
// (tint #1D213B), while a derivation from that style composites its tint (#1D213C).
TEST(ThemeLookup, TheInstalledEntryKeepsItsMixedTintWhileDerivationComposites) {
    toolkit::testing::Harness harness;
    in_frame(harness, [](Context& ctx, Ui&) {
        install_theme(dark_theme(), ctx, false);
        // Built after the install so that it starts from the style the theme was written into.
        Ui region(ctx, UiOptions::at(kScreen));
        EXPECT_EQ(theme_for_ui(region), dark_theme());
        EXPECT_EQ(theme_for_ui(region).accent_tint, hex("#1D213B"));
        EXPECT_EQ(theme_for_ctx(ctx), dark_theme());
        EXPECT_EQ(theme_from_visuals(*ctx.style()).accent_tint, hex("#1D213C"));
    });
}

TEST(ThemeLookup, RegionsWithAChangedStyleFollowIt) {
    toolkit::testing::Harness harness;
    in_frame(harness, [](Context& ctx, Ui&) {
        install_theme(dark_theme(), ctx, false);
        Ui root(ctx, UiOptions::at(kScreen));
        // Each changed style lives in its own child region, so the second case starts again from
        // the root's style.
        root.scope([&](Ui& region) {
            region.set_style(with_selection_fill(region.style(), hex("#22AA66")));
            KitTheme expected = dark_theme();
            expected.accent = hex("#22AA66");
            // The tint must follow the new accent by the mixing rule: #22AA66 over #15171E at 0.14
            // gives #172C28.
            expected.accent_tint = mix_rgb(expected.surface, expected.accent, 0.14f);
            EXPECT_EQ(theme_for_ui(region), expected);
        });
        root.scope([&](Ui& region) {
            // A light style under an installed dark theme is not adapted token by token; the whole
            // theme is derived from it. Even the density comes from the style, although the
            // installed theme is comfortable.
            region.set_style(std::make_shared<const Style>(toolkit::default_style(false)));
            const KitTheme derived = theme_for_ui(region);
            EXPECT_EQ(derived, theme_from_visuals(toolkit::default_style(false)));
            EXPECT_FALSE(derived.dark);
            EXPECT_FALSE(derived.comfortable);
        });
    });
}

TEST(ThemeLookup, ScopedThemesWinInnermostFirstAndEndWithTheirRegion) {
    toolkit::testing::Harness harness;
    in_frame(harness, [](Context& ctx, Ui& root) {
        install_theme(dark_theme(), ctx, false);
        // The root predates the install. Without the new style, the final lookup on root would
        // follow the older one and need not equal dark_theme().
        root.set_style(ctx.style());
        KitTheme outer = dark_theme();
        outer.accent = hex("#FF0000");
        KitTheme inner = dark_theme();
        inner.accent = hex("#00FF00");
        // The scope hands back the body's return value, and the nested call shows that a body
        // returning nothing works too. The style argument is null here and the region's own handle
        // below; both must yield the scoped theme exactly.
        const int answer = with_scoped_theme(root, outer, nullptr, [&](Ui& a) {
            EXPECT_EQ(theme_for_ui(a), outer);
            with_scoped_theme(a, inner, a.style_handle(), [&](Ui& b) {
                EXPECT_EQ(theme_for_ui(b), inner);
                // A plain child region inherits the innermost scoped theme.
                b.scope([&](Ui& deeper) { EXPECT_EQ(theme_for_ui(deeper), inner); });
            });
            // The inner theme ended with its region, so the outer one is in force again.
            EXPECT_EQ(theme_for_ui(a), outer);
            return 42;
        });
        EXPECT_EQ(answer, 42);
        EXPECT_EQ(theme_for_ui(root), dark_theme());
        EXPECT_EQ(theme_for_ctx(ctx), dark_theme());  // contexts see no scoped theme
    });
}

TEST(InstallTheme, TheSameThemeTwiceChangesNothingAndADensityChangeReapplies) {
    toolkit::testing::Harness harness;
    in_frame(harness, [](Context& ctx, Ui&) {
        install_theme(dark_theme(), ctx, false);
        // Holding the handle keeps the old style alive, so a new style cannot reuse its address
        // and pass for the same object.
        const StyleHandle first = ctx.style();
        install_theme(dark_theme(), ctx, false);
        EXPECT_EQ(ctx.style(), first);
        EXPECT_EQ(first->spacing.item_spacing, (toolkit::Vec2{8.0f, 8.0f}));
        EXPECT_EQ(first->spacing.interact_size.y, 28.0f);

        KitTheme compact = dark_theme();
        // Only the density flag differs from the installed theme, and that alone must lead to a
        // new style.
        compact.comfortable = false;
        install_theme(compact, ctx, false);
        EXPECT_NE(ctx.style(), first);
        EXPECT_EQ(ctx.style()->spacing.item_spacing, (toolkit::Vec2{6.0f, 4.0f}));
        EXPECT_EQ(ctx.style()->spacing.interact_size.y, 24.0f);
        EXPECT_EQ(theme_for_ctx(ctx), compact);

        const StyleHandle compact_style = ctx.style();
        // The theme is equal this time. The corner flag belongs to what the install compares, or
        // this call would change nothing.
        install_theme(compact, ctx, true);  // square corners differ
        EXPECT_NE(ctx.style(), compact_style);
        EXPECT_TRUE(has_square_corners(*ctx.style()));
    });
}

TEST(InstallTheme, AStyleReplacedBySomeoneElseIsReappliedExactlyOnce) {
    toolkit::testing::Harness harness;
    in_frame(harness, [](Context& ctx, Ui&) {
        install_theme(dark_theme(), ctx, false);
        Style other = *ctx.style();  // equal content, but another object
        ctx.set_style(std::make_shared<const Style>(std::move(other)));
        const StyleHandle replaced = ctx.style();
        // Theme and corner flag match the last install, so only the identity of the context's
        // style reveals the replacement. The next install finds its own style in place and must
        // leave it.
        install_theme(dark_theme(), ctx, false);
        const StyleHandle reapplied = ctx.style();
        EXPECT_NE(reapplied, replaced);
        install_theme(dark_theme(), ctx, false);
        EXPECT_EQ(ctx.style(), reapplied);
    });
}

TEST(InstallTheme, SwitchesTheToolkitThemeAndMotion) {
    toolkit::testing::Harness harness;
    in_frame(harness, [](Context& ctx, Ui&) {
        install_theme(light_theme(), ctx, false);
        EXPECT_EQ(ctx.theme(), toolkit::Theme::Light);
        EXPECT_FALSE(ctx.style()->visuals.dark_mode);
        EXPECT_EQ(theme_for_ctx(ctx), light_theme());
        // Goes from light back to dark in the same context, so the toolkit's theme must switch in
        // both directions.
        KitTheme still = dark_theme();
        still.reduce_motion = true;
        install_theme(still, ctx, false);
        EXPECT_EQ(ctx.theme(), toolkit::Theme::Dark);
        EXPECT_EQ(ctx.style()->animation_time, 0.0f);
        EXPECT_EQ(ctx.style()->scroll_animation.max_duration, 0.0f);
        EXPECT_TRUE(theme_for_ctx(ctx).reduce_motion);
    });
}

TEST(RefreshTheme, InstallsAndHandsTheRegionTheContextStyle) {
    toolkit::testing::Harness harness;
    in_frame(harness, [](Context& ctx, Ui& root) {
        // Unlike install_theme, this also gives the existing region the context's style, so root
        // can be used at once without a set_style call.
        refresh_theme(light_theme(), root);
        EXPECT_EQ(root.style_handle(), ctx.style());
        EXPECT_EQ(root.style().visuals.window_corner_radius, toolkit::CornerRadius::same(10));
        EXPECT_EQ(theme_for_ui(root), light_theme());
    });
}

TEST(SetThemePreference, CopiesTextRenderingOnlyWhereItDiffers) {
    toolkit::testing::Harness harness;
    in_frame(harness, [](Context& ctx, Ui&) {
        // Selects dark first, so that the style read and replaced below is the dark one and the
        // light one keeps its own text options.
        ctx.set_theme_preference(toolkit::ThemePreference::Dark);
        Style dark = *ctx.style();
        dark.visuals.text_rendering.round_glyphs_to_pixels = false;
        ctx.set_style(std::make_shared<const Style>(std::move(dark)));
        // Both handles are kept, so a style that was copied can be told from one left alone.
        const StyleHandle dark_before = ctx.style_of(toolkit::Theme::Dark);
        const StyleHandle light_before = ctx.style_of(toolkit::Theme::Light);
        set_theme_preference(ctx, true);
        EXPECT_EQ(ctx.theme(), toolkit::Theme::Light);
        EXPECT_EQ(ctx.style_of(toolkit::Theme::Dark), dark_before);  // already had the options
        EXPECT_NE(ctx.style_of(toolkit::Theme::Light), light_before);
        EXPECT_FALSE(ctx.style()->visuals.text_rendering.round_glyphs_to_pixels);
        const StyleHandle light_after = ctx.style();
        // Both styles now share the text options, so switching back must copy nothing and the
        // light handle stays the same.
        set_theme_preference(ctx, false);
        EXPECT_EQ(ctx.style_of(toolkit::Theme::Light), light_after);
        EXPECT_EQ(ctx.theme(), toolkit::Theme::Dark);
    });
}

TEST(ChromeColours, ReadTheInstalledPaletteBack) {
    toolkit::testing::Harness harness;
    in_frame(harness, [](Context& ctx, Ui&) {
        // Both palettes go through one context, so the second pass fails if colours of the first
        // linger.
        for (const KitTheme& t : {dark_theme(), light_theme()}) {
            install_theme(t, ctx, false);
            EXPECT_EQ(chrome_colours(ctx), (ChromeColours{t.background, t.text, t.text_muted, t.accent, t.border}));
        }
    });
}

// Widgets ask for the theme many times per frame: the lookups walk scoped values, read the installed
// entry and rebase without touching the heap.
TEST(ThemeLookup, AllocatesNothing) {
    toolkit::testing::Harness harness;
    in_frame(harness, [](Context& ctx, Ui& root) {
        install_theme(dark_theme(), ctx, false);
        root.set_style(ctx.style());
        KitTheme scoped = dark_theme();
        scoped.accent = hex("#FF0000");
        with_scoped_theme(root, scoped, nullptr, [&](Ui& a) {
            with_scoped_theme(a, dark_theme(), nullptr, [&](Ui& b) {
                b.scope([&](Ui& region) {
                    // Building this style allocates, so it must happen before the counter starts.
                    region.set_style(with_selection_fill(region.style(), hex("#22AA66")));
                    KitTheme seen;
                    const test_support::AllocationCounter counter;
                    // The three lookups take different paths: a region with a changed style inside
                    // two scopes, the root, and the context. Only the last result is compared,
                    // since the point is the allocation count.
                    seen = theme_for_ui(region);
                    seen = theme_for_ui(root);
                    seen = theme_for_ctx(ctx);
                    EXPECT_EQ(counter.allocations(), 0u);
                    EXPECT_EQ(seen, dark_theme());
                });
            });
        });
        const test_support::AllocationCounter counter;
        // Repeating an install with nothing changed must be cheap enough to run each frame.
        install_theme(dark_theme(), ctx, false);
        EXPECT_EQ(counter.allocations(), 0u);
    });
}

}  // namespace
}  // namespace veltrane::ui_kit
