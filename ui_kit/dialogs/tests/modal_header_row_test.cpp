/*
 * Checks the header row of a modal at three levels: the tile colours for a tone, the width left
 * for the title column, and the painted row itself. The first two are plain function calls
 * compared with the same formulas written out here. For the third, HeaderRig keeps one harness,
 * spec and close flag over several frames, so a test can change a field, show the row and then
 * read the shapes, the space used and the flag.
 */
#include "ui_kit/dialogs/modal_header_row.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Color32;
using testing::only;

TEST(ModalHeaderRow, TileColoursByToneInBothThemes) {
    for (const bool dark : {true, false}) {
        const KitTheme t = dark ? dark_theme() : light_theme();
        // Only the dark theme mixes the raised colour into the neutral tile's fill; the light
        // theme uses the surface colour as it is.
        const HeaderTileColours neutral{t.text_muted, dark ? mix_colours(t.surface, t.raised, 0.55f) : t.surface, t.border};
        EXPECT_EQ(header_tile_colours(HeaderTone::Neutral, t), neutral);
        // A value outside the enum falls back to the neutral colours.
        EXPECT_EQ(header_tile_colours(static_cast<HeaderTone>(9), t), neutral);
        const std::pair<HeaderTone, Color32> tones[] = {{HeaderTone::Accent, t.accent_strong}, {HeaderTone::Success, t.success},
                                                        {HeaderTone::Warning, t.warning}, {HeaderTone::Danger, t.danger}};
        for (const auto& [tone, e] : tones) {
            // The tone's colour is used at full strength for the first member only. Fill and
            // border take a small share of it, larger in the dark theme than in the light one.
            EXPECT_EQ(header_tile_colours(tone, t),
                      (HeaderTileColours{e, mix_colours(t.surface, e, dark ? 0.15f : 0.09f),
                                         mix_colours(t.border, e, dark ? 0.34f : 0.24f)}));
        }
    }
}

TEST(ModalHeaderRow, TitleColumnWidth) {
    // s = 8: the close button takes 30 + s, the tile 2s + 44.
    EXPECT_FLOAT_EQ(modal_title_column_width(420, 8, true, true), 420 - 36 - 38 - 60);
    // With s = 8 the button costs 30 + 8 = 38 and the tile 16 + 44 = 60; the 36 comes off in every
    // case.
    EXPECT_FLOAT_EQ(modal_title_column_width(420, 8, false, true), 420 - 36 - 38);
    EXPECT_FLOAT_EQ(modal_title_column_width(420, 8, true, false), 420 - 36 - 60);
    EXPECT_FLOAT_EQ(modal_title_column_width(420, 8, false, false), 420 - 36);
    // The sum would be 100 - 36 - 38 - 60 = -34, so the lower limit decides.
    EXPECT_FLOAT_EQ(modal_title_column_width(100, 8, true, true), 32);  // a narrow modal keeps 32
}

// One header row for a 420-point (or narrower) modal, frame after frame.
struct HeaderRig {
    toolkit::testing::Harness harness;
    KitTheme theme = dark_theme();
    bool square = false;
    float width = 420.0f;
    ModalHeaderSpec spec{"Software update", "Close", "Veltrane 2.4 is available.", IconId::Download, HeaderTone::Accent, true};
    toolkit::testing::FrameResult frame;
    toolkit::Rect used;
    // The row sets this flag and show() never clears it, so it stays true in later frames.
    bool close = false;

    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, square);
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {600, 300}}));
            modal_header_row(ui, spec, theme, width, theme.text, theme.text_muted, close);
            used = ui.min_rect();
        });
    }
    std::vector<toolkit::ClippedShape> shapes() const { return testing::frame_shapes(frame); }
    std::vector<toolkit::TextShape> texts() const { return only<toolkit::TextShape>(shapes()); }
};

TEST(ModalHeaderRow, TileTitleAndCloseButton) {
    HeaderRig rig;
    rig.show();
    const auto tiles = only<toolkit::RectShape>(rig.shapes());
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(tiles[0].rect.size(), (toolkit::Vec2{34, 34}));
    EXPECT_EQ(tiles[0].radius, toolkit::CornerRadius::same(8));
    const HeaderTileColours c = header_tile_colours(HeaderTone::Accent, rig.theme);
    EXPECT_EQ(tiles[0].fill, c.fill);
    EXPECT_EQ(tiles[0].stroke, (toolkit::Stroke{1.0f, c.border}));
    const auto texts = rig.texts();
    ASSERT_EQ(texts.size(), 2u);
    // The spacing is read from the installed style, so the expected position follows the theme.
    const float s = rig.harness.context().style()->spacing.item_spacing.x;
    EXPECT_FLOAT_EQ(texts[0].pos.x, 34.0f + s + 8.0f);  // after the tile, the spacing and 8 points of space
    EXPECT_GT(texts[1].pos.y, texts[0].pos.y);
    EXPECT_FLOAT_EQ(rig.used.width(), 420.0f - 36.0f);

    // The close button at the right end sets the flag.
    toolkit::Rect close_rect;
    // The button is found by its accessible label, which must match the spec's close text. With no
    // match the rectangle keeps its default and the check of its right edge fails.
    for (const auto& node : rig.frame.access.nodes) {
        if (node.label == "Close") close_rect = rig.frame.response(node.id)->rect;
    }
    EXPECT_FLOAT_EQ(close_rect.max.x, 420.0f - 36.0f);
    // One frame with the pointer resting on the button comes before the frame with the click.
    rig.show({toolkit::testing::move_to(toolkit::rect_center(close_rect))});
    rig.show(toolkit::testing::click(toolkit::rect_center(close_rect)));
    EXPECT_TRUE(rig.close);
}

TEST(ModalHeaderRow, ToneFiveFlatStylesAndNarrowModals) {
    HeaderRig none;
    none.spec.tone = HeaderTone::NoTile;
    none.spec.show_close = false;
    none.spec.subtitle.reset();
    none.show();
    EXPECT_TRUE(only<toolkit::RectShape>(none.shapes()).empty());
    ASSERT_EQ(none.texts().size(), 1u);  // no subtitle line
    EXPECT_FLOAT_EQ(none.texts()[0].pos.x, 0.0f);  // no tile and no space after it

    HeaderRig flat;
    flat.square = true;
    flat.show();
    // The flat style paints no 34 by 34 rectangle; other rectangles in the row are allowed.
    for (const auto& r : only<toolkit::RectShape>(flat.shapes())) EXPECT_NE(r.rect.size(), (toolkit::Vec2{34, 34}));
    // The icon is still drawn: more than the two texts and the close button's glyph.
    HeaderRig glyphless;
    // This rig differs from the flat one only in its tone, so extra shapes there come from the
    // icon.
    glyphless.square = true;
    glyphless.spec.tone = HeaderTone::NoTile;
    glyphless.show();
    EXPECT_GT(flat.shapes().size(), glyphless.shapes().size());

    HeaderRig narrow;
    // At s = 8 the title column would get 60 - 36 - 60 = -36 points, so it falls back to 32.
    narrow.width = 60.0f;
    narrow.spec.show_close = false;
    narrow.show();
    EXPECT_FLOAT_EQ(narrow.used.min.x, 0.0f);
    // The row holds the tile, its space and a 32-point title column, beyond the 40 points it was given.
    const auto texts = narrow.texts();
    ASSERT_FALSE(texts.empty());
    // The half point leaves room for rounding in the text layout.
    EXPECT_LE(texts[0].galley->rect.width(), 32.5f);
}

}  // namespace
}  // namespace veltrane::ui_kit
