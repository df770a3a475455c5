/*
 * Checks text painted through a Painter, from the call to the finished frame. A harness runs a
 * frame around a callback; painting records text shapes that hold a galley and a position, and
 * their glyph quads are read from the frame's result. Several tests rebuild the same mesh directly
 * from the context's fonts after the frame and expect equal vertices. That comparison has to come
 * after the frame, when the atlas has its final size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/tests/expect_check_failure.h"
#include "toolkit/testing/harness.h"

namespace veltrane::toolkit {
namespace {

constexpr Color32 kShapeWhite = Color32::from_premultiplied(255, 255, 255, 255);
// Premultiplied, so the red of 200 with an alpha of 200 is full red at partial opacity.
constexpr Color32 kShapeRed = Color32::from_premultiplied(200, 0, 0, 200);
const FontId kShapeBody{14.0f, proportional_family()};

// Collects the text shapes in layer and paint order. The pointers lead into the frame's own
// shapes, so the frame has to outlive the list.
std::vector<const TextShape*> text_shapes(const testing::FrameResult& frame) {
    std::vector<const TextShape*> found;
    for (const LayerShapes& layer : frame.shapes) {
        for (const ClippedShape& clipped : layer.shapes) {
            if (const auto* text = std::get_if<TextShape>(&clipped.shape)) found.push_back(text);
        }
    }
    return found;
}

// Counts vertices in the tessellated output rather than in the shapes, which shows that the quads
// really reach what is drawn.
size_t font_texture_vertices(const testing::FrameResult& frame) {
    size_t count = 0;
    for (const ClippedPrimitive& primitive : frame.primitives) {
        if (primitive.mesh.texture_id == kFontTexture) count += primitive.mesh.vertices.size();
    }
    return count;
}

TEST(TextShape, PaintedTextBecomesGlyphQuadsAtTheEndOfTheFrame) {
    testing::Harness harness;
    std::shared_ptr<const Galley> galley;
    Rect placed;
    const auto frame = harness.run([&](Context& ctx) {
        const Painter painter = ctx.layer_painter({});
        placed = painter.text({40.0f, 20.0f}, Align2::left_top(), "Level", kShapeBody, kShapeRed);
        // Laying out the same text, font and colour again in the frame must give the galley that
        // the painted shape holds.
        galley = painter.layout_no_wrap("Level", kShapeBody, kShapeRed);
    });
    const auto shapes = text_shapes(frame);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->galley, galley);  // the laid-out text is shared, not copied
    EXPECT_EQ(placed.min, (Vec2{40.0f, 20.0f}));
    EXPECT_EQ(placed.size(), galley->size());
    // Five characters with ink, at four vertices each.
    EXPECT_EQ(shapes[0]->glyphs.vertices.size(), 4u * 5u);
    EXPECT_EQ(font_texture_vertices(frame), 4u * 5u);
    for (const Vertex& v : shapes[0]->glyphs.vertices) EXPECT_EQ(v.color, kShapeRed);

    // The same quads as the fonts make for the galley directly, once the atlas holds its glyphs.
    Mesh direct;
    harness.context().fonts().add_text_mesh(*galley, placed.min, direct);
    EXPECT_EQ(direct.vertices, shapes[0]->glyphs.vertices);
    // The first frame has no earlier texture to patch, so the atlas goes out as one whole update.
    EXPECT_TRUE(frame.textures_delta.set.size() == 1u && !frame.textures_delta.set[0].position);
}

// The placed corner is the position less a fraction of the text's size. For a text 80 wide centred
// on x = 300, the left edge is at 300 - 0.5 * 80 = 260.
TEST(TextShape, TheNineAnchorsPlaceTheTextsSizeAtThePosition) {
    struct Case {
        Align2 anchor;
        float fx;  // fraction of the size left of the position
        float fy;  // and above it
    };
    const Case cases[] = {
        {Align2::left_top(), 0.0f, 0.0f},      {Align2::center_top(), 0.5f, 0.0f},    {Align2::right_top(), 1.0f, 0.0f},
        {Align2::left_center(), 0.0f, 0.5f},   {Align2::center_center(), 0.5f, 0.5f}, {Align2::right_center(), 1.0f, 0.5f},
        {Align2::left_bottom(), 0.0f, 1.0f},   {Align2::center_bottom(), 0.5f, 1.0f}, {Align2::right_bottom(), 1.0f, 1.0f},
    };
    testing::Harness harness;
    const Vec2 pos{300.0f, 200.0f};
    for (const Case& c : cases) {
        Rect placed;
        Vec2 size;
        const auto frame = harness.run([&](Context& ctx) {
            const Painter painter = ctx.layer_painter({});
            placed = painter.text(pos, c.anchor, "Gain 3 dB", kShapeBody, kShapeWhite);
            size = painter.layout_no_wrap("Gain 3 dB", kShapeBody, kShapeWhite)->size();
        });
        EXPECT_FLOAT_EQ(placed.min.x, pos.x - c.fx * size.x);
        EXPECT_FLOAT_EQ(placed.min.y, pos.y - c.fy * size.y);
        EXPECT_EQ(placed.size(), size);
        const auto shapes = text_shapes(frame);
        ASSERT_EQ(shapes.size(), 1u);
        // The recorded shape must sit at the same corner that the painter returned, so callers can
        // rely on the returned rectangle.
        EXPECT_EQ(shapes[0]->pos, placed.min);
    }
}

TEST(TextShape, EmptyTextPaintsNothingAndReturnsItsPlacedRect) {
    testing::Harness harness;
    Rect placed;
    const auto frame = harness.run([&](Context& ctx) {
        placed = ctx.layer_painter({}).text({50.0f, 60.0f}, Align2::center_center(), "", kShapeBody, kShapeWhite);
    });
    EXPECT_TRUE(text_shapes(frame).empty());
    EXPECT_FLOAT_EQ(placed.width(), 0.0f);
    EXPECT_GT(placed.height(), 0.0f);  // one empty row of the font's height
    // The anchor still applies to text without width: the middle of its empty row is on the given
    // y.
    EXPECT_FLOAT_EQ(placed.min.y + placed.height() / 2.0f, 60.0f);
}

TEST(TextShape, OverrideColourAndPainterOpacityApplyToEveryGlyph) {
    testing::Harness harness;
    const auto frame = harness.run([&](Context& ctx) {
        const Painter painter = ctx.layer_painter({}).with_opacity(0.5f);
        // The galley is laid out in white and painted with an override, so any white left in the
        // vertices would show that the override missed a glyph.
        painter.galley({10.0f, 10.0f}, painter.layout_no_wrap("Mix", kShapeBody, kShapeWhite), kShapeRed);
    });
    const auto shapes = text_shapes(frame);
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_FALSE(shapes[0]->glyphs.vertices.empty());
    // The opacity is applied to the override colour, not to the galley's own.
    for (const Vertex& v : shapes[0]->glyphs.vertices) EXPECT_EQ(v.color, scale_colour(kShapeRed, 0.5f));
}

// Glyphs of later text can grow the atlas, which moves every texel's texture coordinate: the quads of text
// painted earlier in the frame must follow.
TEST(TextShape, QuadsMadeBeforeTheAtlasGrewFollowItsNewSize) {
    testing::Harness harness;
    // A first frame gets the initial whole upload out of the way; after it, a whole update means
    // that the atlas changed size or was rebuilt.
    harness.run([](Context& ctx) { ctx.layer_painter({}).text({}, Align2::left_top(), "x", kShapeBody, kShapeWhite); });
    std::shared_ptr<const Galley> first;
    const auto frame = harness.run([&](Context& ctx) {
        const Painter painter = ctx.layer_painter({});
        first = painter.layout_no_wrap("Early", kShapeBody, kShapeWhite);
        // Painted first, so its shape is at index 0 and its quads are the ones that precede the
        // growth.
        painter.galley({0.0f, 0.0f}, first);
        // Eleven sizes from 20 to 90 of 26 letters ask for up to 286 further glyphs, most of them
        // large, to force the atlas to grow.
        for (int size = 20; size <= 90; size += 7) {
            painter.text({0.0f, 100.0f}, Align2::left_top(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", {float(size), proportional_family()},
                         kShapeWhite);
        }
    });
    bool whole_update = false;
    for (const auto& update : frame.textures_delta.set) whole_update |= !update.position.has_value();
    ASSERT_TRUE(whole_update) << "the atlas did not grow; the test needs more glyphs";
    // Built after the frame against the atlas as it ended up, so equal vertices mean that the
    // earlier quads carry the final texture coordinates.
    Mesh direct;
    harness.context().fonts().add_text_mesh(*first, {0.0f, 0.0f}, direct);
    EXPECT_EQ(direct.vertices, text_shapes(frame)[0]->glyphs.vertices);
}

// The kit replaces the toolkit's fonts with a larger set; a galley kept from before names fonts by index
// into the old set and must not be read against the new one.
TEST(TextShape, AGalleyKeptFromBeforeTheFontsWereReplacedDrawsNothing) {
    testing::Harness harness;
    std::shared_ptr<const Galley> kept;
    // Laid out in one frame and held by the test, so the galley outlives the fonts it was made
    // with.
    harness.run([&](Context& ctx) { kept = ctx.layer_painter({}).layout_no_wrap("Kept ⏵", kShapeBody, kShapeWhite); });
    const auto frame = harness.run([&](Context& ctx) {
        FontDefinitions fewer;
        fewer.set_font("mono", *default_font_definitions().font("DejaVuSansMono"));
        fewer.insert_into_family(proportional_family(), "mono", FontPriority::Highest);
        // The fonts are replaced before anything is painted in this frame, and the new set has a
        // single font where the old one had more.
        ctx.set_fonts(std::move(fewer));
        const Painter painter = ctx.layer_painter({});
        painter.galley({0.0f, 0.0f}, kept);
        painter.text({0.0f, 40.0f}, Align2::left_top(), "New", kShapeBody, kShapeWhite);
    });
    const auto shapes = text_shapes(frame);
    // The stale galley still leaves a shape in the list, but one without vertices; the text laid
    // out with the new fonts draws its three glyphs as usual.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_TRUE(shapes[0]->glyphs.vertices.empty());
    EXPECT_EQ(shapes[1]->glyphs.vertices.size(), 4u * 3u);
}

TEST(TextShape, APainterWithoutFontsCannotLayTextOut) {
    GraphicsLayers layers;
    // Built straight from layers, without a context to supply fonts. Such a painter must stop with
    // a check failure when asked to lay text out, not return an empty galley.
    const Painter painter(layers, {}, {{0, 0}, {10, 10}}, 1.0f);
    EXPECT_CHECK_FAILURE(painter.layout_no_wrap("a", kShapeBody, kShapeWhite), "no fonts");
}

}  // namespace
}  // namespace veltrane::toolkit
