/*
 * Checks the painted frame of a sheet piece by piece: the shadow and outline of the card, the
 * scrim behind it and the slot in its corner. The shadow is a returned value and can be compared
 * directly, while outline and scrim are read back from recorded shapes. Shadow, outline and scrim
 * take an entrance progress from 0 to 1 and vanish below a small threshold, which is lower for the
 * scrim, so it appears first. Most tests share one card rectangle, and their expected coordinates
 * are offsets from its edges.
 */
#include "ui_kit/dialogs/sheet_chrome.h"

#include <gtest/gtest.h>

#include "ui_kit/tests/hex_colour.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using testing::only;
using testing::painted;
using toolkit::Color32;
using toolkit::Rect;

// 400 × 300 and well inside the 800 × 600 screen, so a scrim that covered only the card would be
// noticed.
const Rect kCard{{100, 80}, {500, 380}};

struct ShadowCase {
    bool dark;
    float t;
    std::optional<int> offset;  // none: no shadow
    float blur;
    uint8_t alpha;
};

TEST(SheetShadow, GrowsWithTheEntrance) {
    // The alpha scales with t, 96 · t in the dark theme and 24 · t in the light one, and the
    // offset grows by 2 from t = 0.5 to 1, while the blur stays constant. A t of 4 counts as 1;
    // values near 0, below 0 or NaN give no shadow at all.
    const ShadowCase cases[] = {
        {true, 1.0f, 10, 28.0f, 96},  {false, 1.0f, 8, 24.0f, 24}, {false, 0.5f, 6, 24.0f, 12},
        {true, 0.5f, 8, 28.0f, 48},   {true, 4.0f, 10, 28.0f, 96}, {true, 0.01f, std::nullopt, 0, 0},
        {true, -1.0f, std::nullopt, 0, 0}, {true, std::numeric_limits<float>::quiet_NaN(), std::nullopt, 0, 0},
    };
    for (const ShadowCase& c : cases) {
        const auto shadow = sheet_shadow(kCard, kSheetCornerRadius, c.dark, c.t);
        if (!c.offset) {
            EXPECT_FALSE(shadow.has_value()) << c.t;
            continue;
        }
        ASSERT_TRUE(shadow.has_value()) << c.t;
        // The shadow is the card moved straight down: both edges shift by the offset and the size
        // stays the same.
        EXPECT_EQ(shadow->rect, (Rect{{100, 80.0f + *c.offset}, {500, 380.0f + *c.offset}})) << c.t;
        EXPECT_EQ(shadow->radius, toolkit::CornerRadius::same(12));
        EXPECT_EQ(shadow->blur, c.blur);
        EXPECT_EQ(shadow->color, (Color32{0, 0, 0, c.alpha})) << c.t;
    }
}

TEST(SheetOutline, StrokeAndDarkTopLight) {
    const KitTheme dark = dark_theme();
    const auto shapes = painted([&](const toolkit::Painter& p) { paint_sheet_outline(p, kCard, 12, dark, 1.0f); });
    const auto rects = only<toolkit::RectShape>(shapes);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(rects[0].fill.is_transparent());
    EXPECT_EQ(rects[0].radius, toolkit::CornerRadius::same(12));
    EXPECT_EQ(rects[0].stroke, (toolkit::Stroke{1.0f, mix_colours(dark.border, Color32::from_rgb(255, 255, 255), 0.07f)}));
    const auto lines = only<toolkit::SegmentShape>(shapes);
    ASSERT_EQ(lines.size(), 1u);
    // The light is inset by the corner radius, 100 + 12 and 500 − 12, so it ends where the
    // rounding begins, and it lies 1 below the top edge.
    EXPECT_EQ(lines[0].a, (toolkit::Vec2{112, 81}));
    EXPECT_EQ(lines[0].b, (toolkit::Vec2{488, 81}));
    EXPECT_EQ(lines[0].stroke.color, Color32::from_unmultiplied(255, 255, 255, 16));

    const auto light = only<toolkit::RectShape>(
        painted([](const toolkit::Painter& p) { paint_sheet_outline(p, kCard, 12, light_theme(), 0.5f); }));
    EXPECT_EQ(light.at(0).stroke.color, (Color32{1, 1, 4, 12}));  // 15, 23, 42 at alpha 12, Python's sRGB curve
    // Even with the entrance complete, the light theme has no top light.
    EXPECT_TRUE(only<toolkit::SegmentShape>(
                    painted([](const toolkit::Painter& p) { paint_sheet_outline(p, kCard, 12, light_theme(), 1.0f); }))
                    .empty());
}

TEST(SheetOutline, TheTopLightNeedsACardWiderThanTwiceItsInsetPlus8) {
    struct Case {
        float width;
        uint8_t radius;
        std::optional<float> length;
    };
    // The inset is the radius but at least 10, and the line spans the width less two insets: 40 −
    // 24 = 16, or 40 − 20 = 20 for a radius of 4. The limit is strict: a width of 32 equals 24 + 8
    // and already gets no line.
    for (const Case& c : {Case{40, 12, 16.0f}, Case{32, 12, std::nullopt}, Case{30, 12, std::nullopt},
                          Case{40, 4, 20.0f}}) {  // the inset is at least 10
        const auto lines = only<toolkit::SegmentShape>(painted([&](const toolkit::Painter& p) {
            paint_sheet_outline(p, Rect::from_min_size({0, 0}, {c.width, 60}), c.radius, dark_theme(), 1.0f);
        }));
        if (!c.length) {
            EXPECT_TRUE(lines.empty()) << c.width;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.width;
        EXPECT_FLOAT_EQ(lines[0].b.x - lines[0].a.x, *c.length);
    }
}

// t = 0.01: no shadow and no outline, but the scrim (threshold 0.002) is already there.
TEST(SheetChrome, AtTheStartOfTheEntranceOnlyTheScrimShows) {
    toolkit::testing::Harness harness;
    const auto frame = harness.run([](toolkit::Context& ctx) {
        // The region is deliberately smaller than the screen, so that a scrim clipped to it would
        // fail the rectangle check below.
        toolkit::Ui sheet(ctx, toolkit::UiOptions::at({{300, 200}, {500, 400}}));
        paint_sheet_backdrop(sheet, dark_theme(), 0.01f);
        paint_sheet_outline(sheet.painter(), kCard, 12, dark_theme(), 0.01f);
        EXPECT_FALSE(sheet_shadow(kCard, 12, true, 0.01f).has_value());
    });
    const auto rects = only<toolkit::RectShape>(frame.shapes.at(0).shapes);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, (Rect{{0, 0}, {800, 600}}));  // the whole screen, not the sheet's region
    EXPECT_EQ(rects[0].fill.a, 1);                          // round(128 × 0.01)
}

TEST(SheetBackdrop, ScrimAlphaPerTheme) {
    for (const auto& [theme, alpha] : {std::pair{dark_theme(), 128}, std::pair{light_theme(), 52}}) {
        toolkit::testing::Harness harness;
        const auto frame = harness.run([&, theme = theme](toolkit::Context& ctx) {
            toolkit::Ui sheet(ctx, toolkit::UiOptions::at({{0, 0}, {800, 600}}));
            paint_sheet_backdrop(sheet, theme, 1.0f);
        });
        const auto rects = only<toolkit::RectShape>(frame.shapes.at(0).shapes);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].fill.a, alpha);
    }
    toolkit::testing::Harness harness;
    const auto frame = harness.run([](toolkit::Context& ctx) {
        toolkit::Ui sheet(ctx, toolkit::UiOptions::at({{0, 0}, {800, 600}}));
        // The threshold itself still draws nothing; the scrim needs a progress above it.
        paint_sheet_backdrop(sheet, dark_theme(), 0.002f);
    });
    // Painting nothing may leave no layer at all or a layer without shapes, and both count.
    EXPECT_TRUE(frame.shapes.empty() || frame.shapes[0].shapes.empty());
}

TEST(SheetCornerSlot, RunsTheContentInTheTopRightSquare) {
    toolkit::testing::Harness harness;
    harness.run([](toolkit::Context& ctx) {
        toolkit::Ui card(ctx, toolkit::UiOptions::at(kCard));
        // The slot is a square of 30, set in 10 from the card's top and right: x from 460 to 490,
        // y from 90 to 120. The content's own result is handed back, which is how the test gets to
        // see the region.
        const Rect slot = sheet_corner_slot(card, kCard, [](toolkit::Ui& ui) { return ui.max_rect(); });
        EXPECT_EQ(slot, (Rect{{460, 90}, {490, 120}}));
    });
}

}  // namespace
}  // namespace veltrane::ui_kit
