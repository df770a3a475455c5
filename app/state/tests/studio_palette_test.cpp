// The studio palette: both variants against the table of colours, the mixed tokens at their bracketed values,
// and what stays from the kit's own theme.

#include "app/state/studio_palette.h"

#include <gtest/gtest.h>

#include "ui_kit/tests/hex_colour.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using ui_kit::KitTheme;
using ui_kit::testing::hex;

// A row names its theme field through a pointer to member, so the same row checks that field in
// both the light and the dark palette. Another replaced token needs only another row with its two
// colours.
TEST(StudioPalette, EveryReplacedTokenHasTheTablesColour) {
    struct Case {
        const char* token;
        Color32 KitTheme::*field;
        const char* light;
        const char* dark;
    };
    const Case cases[] = {
        {"background", &KitTheme::background, "#FAF9F7", "#090B12"},
        {"surface", &KitTheme::surface, "#F1F0ED", "#121520"},
        {"raised surface", &KitTheme::raised, "#E2E1DF", "#1F2332"},
        {"text", &KitTheme::text, "#1B1C22", "#F3F2EE"},
        {"muted text", &KitTheme::text_muted, "#4A4B56", "#B2B3C1"},
        {"border", &KitTheme::border, "#C8C7C7", "#33384B"},
        {"accent", &KitTheme::accent, "#BA3F18", "#FF7445"},
        {"accent strong", &KitTheme::accent_strong, "#97371A", "#FF7445"},
        {"on-accent", &KitTheme::on_accent, "#FAF9F7", "#090B12"},
        {"accent tint", &KitTheme::accent_tint, "#DFD4CF", "#352B34"},
        {"subtle fill", &KitTheme::hover_fill, "#D1D0CF", "#313542"},
        {"success", &KitTheme::success, "#00776B", "#39F0D6"},
    };
    const StudioPalette light = build_studio_palette(false);
    const StudioPalette dark = build_studio_palette(true);
    for (const Case& c : cases) {
        EXPECT_EQ(light.*c.field, hex(c.light)) << c.token << " (light)";
        EXPECT_EQ(dark.*c.field, hex(c.dark)) << c.token << " (dark)";
    }
    // Both dark accents are #FF7445, while the light palette keeps them apart, #BA3F18 against
    // #97371A. This check holds the dark pair together even if the table's values change.
    EXPECT_EQ(dark.accent_strong, dark.accent);
}

// Builds the kit theme and the studio palette for the same variant and compares them field by
// field, so a studio override of danger or warning fails here.
TEST(StudioPalette, DangerWarningAndFlagsStayAsTheKitThemeHasThem) {
    for (const bool dark : {false, true}) {
        const KitTheme kit = dark ? ui_kit::dark_theme() : ui_kit::light_theme();
        const StudioPalette palette = build_studio_palette(dark);
        EXPECT_EQ(palette.danger, kit.danger) << dark;
        EXPECT_EQ(palette.warning, kit.warning) << dark;
        // Compared with the loop's value and not with the kit theme, so a palette built for the
        // wrong variant is caught.
        EXPECT_EQ(palette.dark, dark);
        EXPECT_EQ(palette.reduce_motion, kit.reduce_motion);
        EXPECT_EQ(palette.comfortable, kit.comfortable);
    }
}

}  // namespace
}  // namespace veltrane
