/*
 * Checks one-line text measuring and painting against the painter's own layout, which serves as
 * the reference for widths and sizes. Painting is judged twice: by the rectangle returned to the
 * caller and by the glyph vertices that reached the frame, so a right rectangle with misplaced
 * glyphs still fails.
 */
#include "ui_kit/text_painting.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit;

constexpr Color32 kText = Color32::from_premultiplied(230, 230, 230, 255);
const FontId kLabel{13.0f, proportional_family()};

// Gathers vertices from every layer, so an empty result means that no text glyphs were painted
// anywhere in the frame.
std::vector<Vertex> glyph_vertices(const toolkit::testing::FrameResult& frame) {
    std::vector<Vertex> vertices;
    for (const LayerShapes& layer : frame.shapes) {
        for (const ClippedShape& clipped : layer.shapes) {
            if (const auto* text = std::get_if<TextShape>(&clipped.shape)) {
                vertices.insert(vertices.end(), text->glyphs.vertices.begin(), text->glyphs.vertices.end());
            }
        }
    }
    return vertices;
}

TEST(MeasureText, IsTheWidthOfTheOneLineLayout) {
    toolkit::testing::Harness harness;
    harness.run([](Context& ctx) {
        const Painter painter = ctx.layer_painter({});
        const float width = measure_text(painter, "Output level", kLabel);
        EXPECT_GT(width, 50.0f);
        // The colour differs from the one used for measuring, which shows that it has no influence
        // on the width.
        EXPECT_FLOAT_EQ(width, painter.layout_no_wrap("Output level", kLabel, kText)->rect.width());
        EXPECT_FLOAT_EQ(measure_text(painter, "", kLabel), 0.0f);
    });
}

// Every anchor places the text's size at the position, and the glyphs land inside the placed rect.
TEST(PaintText, GlyphsLieInsideTheRectPlacedByEachOfTheNineAnchors) {
    toolkit::testing::Harness harness;
    const Vec2 pos{200.0f, 150.0f};
    for (Align x : {Align::Min, Align::Center, Align::Max}) {
        for (Align y : {Align::Min, Align::Center, Align::Max}) {
            Rect placed;
            Vec2 size;
            const auto frame = harness.run([&](Context& ctx) {
                const Painter painter = ctx.layer_painter({});
                placed = paint_text(painter, pos, {x, y}, "Ceiling −1.0 dBTP", kLabel, kText);
                size = painter.layout_no_wrap("Ceiling −1.0 dBTP", kLabel, kText)->size();
            });
            // Share of the size lying left of or above the position: a text 120 wide, centred at x
            // 200, starts at 200 − 0.5 × 120 = 140.
            const float fx = x == Align::Min ? 0.0f : x == Align::Center ? 0.5f : 1.0f;
            const float fy = y == Align::Min ? 0.0f : y == Align::Center ? 0.5f : 1.0f;
            EXPECT_NEAR(placed.min.x, pos.x - fx * size.x, 1e-4f);
            EXPECT_NEAR(placed.min.y, pos.y - fy * size.y, 1e-4f);
            const auto vertices = glyph_vertices(frame);
            // Without this the loop below would pass on a text that painted nothing.
            ASSERT_FALSE(vertices.empty());
            for (const Vertex& v : vertices) {
                EXPECT_EQ(v.color, kText);
                EXPECT_GE(v.pos.x, placed.min.x - 2.0f);  // glyph bitmaps may overhang their advance a little
                EXPECT_LE(v.pos.x, placed.max.x + 2.0f);
                EXPECT_GE(v.pos.y, placed.min.y - 1.0f);
                EXPECT_LE(v.pos.y, placed.max.y + 1.0f);
            }
        }
    }
}

TEST(PaintText, TextWithoutGlyphsPaintsNothingAndReturnsItsPlacedRect) {
    toolkit::testing::Harness harness;
    // One text has no characters, the other has only blanks. Anchoring at the right bottom makes
    // the expected corner the position itself, whatever width the blanks take.
    for (const char* text : {"", "   "}) {
        Rect placed;
        const auto frame = harness.run([&](Context& ctx) {
            placed = paint_text(ctx.layer_painter({}), {100.0f, 100.0f}, Align2::right_bottom(), text, kLabel, kText);
        });
        EXPECT_FLOAT_EQ(placed.max.x, 100.0f) << '"' << text << '"';
        EXPECT_FLOAT_EQ(placed.max.y, 100.0f);
        EXPECT_TRUE(glyph_vertices(frame).empty());
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
