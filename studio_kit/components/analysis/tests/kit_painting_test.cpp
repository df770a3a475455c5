/*
 * Checks the small drawing helpers of the analysis kit: colour mixing, gradient meshes, inset
 * panels, hardware bezels, curve points, word splitting and text fitting. Pure functions are
 * compared with values worked out by hand. Painting functions run against a recording painter, and
 * the tests then unpack the captured shapes by position, so the order in which shapes are emitted
 * is part of what is fixed here: reordering paint calls breaks these tests even if the picture
 * looks the same. The text tests measure a label first and size their boxes from that width, which
 * keeps them independent of the font's exact metrics.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "studio_kit/components/analysis/curve_points.h"
#include "studio_kit/components/analysis/kit_colour.h"
#include "base/test_support/non_finite.h"
#include "studio_kit/components/analysis/option_words.h"
#include "studio_kit/components/analysis/shared_panels.h"
#include "studio_kit/components/analysis/text_in_rect.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::ClippedShape;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;
using ui_kit::testing::only;


using veltrane::test_support::kNaN;

Color32 kit_w(uint32_t word) { return Color32::from_word(word); }

TEST(KitColour, ArithmeticTable) {
    struct Case {
        const char* what;
        Color32 got;
        uint32_t expected;
    };
    // Four different bytes, so a swapped or badly rounded channel shows up. Mixing a colour toward
    // itself has to return it unchanged for amounts outside 0 … 1 too.
    const Color32 c = kit_w(0x80406020u);
    // mix_toward lets the amount run past 1 and limits the channels: black toward white at 1.5
    // reaches 382.5 and is held at 255. mix_colours limits the amount itself, which gives the same
    // word in this case.
    const Case cases[] = {
        {"byte scaling rounds alpha 127.5 up", scale_colour(kit_w(0xff000000u), 0.5f), 0x80000000u},
        {"mix past white clamps", mix_toward(kit_w(0xff000000u), kit_w(0xffffffffu), 1.5f), 0xffffffffu},
        {"mix toward itself at 0.3", mix_toward(c, c, 0.3f), 0x80406020u},
        {"mix toward itself at 1.7", mix_toward(c, c, 1.7f), 0x80406020u},
        {"mix toward itself at -2", mix_toward(c, c, -2.0f), 0x80406020u},
        {"mix halfway to white", mix_toward(kit_w(0xff000000u), kOpaqueWhite, 0.5f), 0xff808080u},
        {"clamped mix stops at the far colour", mix_colours(kit_w(0xff000000u), kOpaqueWhite, 1.5f), 0xffffffffu},
    };
    for (const Case& k : cases) EXPECT_EQ(k.got.word(), k.expected) << k.what;
}

TEST(GradientRect, StopsBecomeVertexPairsAndTrianglesInOrder) {
    const Rect r{{10, 20}, {110, 220}};
    // The positions are deliberately out of order. Each stop adds two vertices, and neighbouring
    // stops are joined by two triangles in the order given: 0.9 falls at y = 20 + 0.9 · 200 = 200
    // and the following 0.25 back at y = 70.
    const GradientStop stops[] = {{0.0f, kit_w(0xff0000ffu)}, {0.9f, kit_w(0xff00ff00u)}, {0.25f, kit_w(0xffff0000u)}};
    const toolkit::Mesh vertical = gradient_rect_mesh(r, false, stops);
    ASSERT_EQ(vertical.vertices.size(), 6u);
    EXPECT_EQ(vertical.indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}));
    EXPECT_EQ(vertical.vertices[2].pos, (Vec2{10, 200}));  // unsorted positions used as given
    EXPECT_EQ(vertical.vertices[5].pos, (Vec2{110, 70}));
    EXPECT_EQ(vertical.vertices[3].color, kit_w(0xff00ff00u));
    EXPECT_EQ(vertical.vertices[0].uv, toolkit::kWhiteUv);

    // Horizontally the stops run along x and each pair spans top to bottom: 0.9 gives x = 10 + 0.9
    // · 100 = 100 with y 20 and 220.
    const toolkit::Mesh horizontal = gradient_rect_mesh(r, true, stops);
    EXPECT_EQ(horizontal.vertices[2].pos, (Vec2{100, 20}));
    EXPECT_EQ(horizontal.vertices[3].pos, (Vec2{100, 220}));

    // A single stop has no neighbour to join, so its vertex pair stays without triangles.
    const GradientStop one[] = {{0.5f, kit_w(0xff000000u)}};
    const toolkit::Mesh single = gradient_rect_mesh(r, false, one);
    EXPECT_EQ(single.vertices.size(), 2u);
    EXPECT_TRUE(single.indices.empty());
}

TEST(InsetPanel, FillTextureGradientAndBevelsInOrder) {
    const Rect r{{10, 10}, {310, 210}};
    const Color32 base = Color32::from_rgb(60, 70, 80);
    const auto shapes = ui_kit::testing::painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& p) {
        paint_inset_panel(ctx, p, r, base, 1);
    });
    ASSERT_EQ(shapes.size(), 8u);
    for (const ClippedShape& s : shapes) EXPECT_EQ(s.clip_rect, r);
    const auto& fill = std::get<toolkit::RectShape>(shapes[0].shape);
    EXPECT_EQ(fill.rect, r);
    EXPECT_EQ(fill.fill, base);
    EXPECT_TRUE(fill.radius.all_zero());
    const auto& texture = std::get<toolkit::MeshShape>(shapes[1].shape).mesh;
    // The texture needs its own id; under the font atlas's id its coordinates would pick up
    // glyphs.
    EXPECT_NE(texture.texture_id, toolkit::kFontTexture);
    // 300 / 256 rounds up to 2 columns and 200 / 96 to 3 rows, with four vertices for each tile.
    EXPECT_EQ(texture.vertices.size(), 4u * 2u * 3u);  // 256 × 96 tiles: 2 columns, 3 rows
    const auto& shade = std::get<toolkit::MeshShape>(shapes[2].shape).mesh;
    // Four stops give eight vertices and three bands of six indices. Vertices 0, 2 and 6 open the
    // first, second and last stop; the second sits 18 % down, at y = 46.
    ASSERT_EQ(shade.vertices.size(), 8u);
    EXPECT_EQ(shade.indices.size(), 18u);
    EXPECT_EQ(shade.vertices[0].color, scale_colour(mix_toward(base, kOpaqueWhite, 0.115f), 0.65f));
    EXPECT_EQ(shade.vertices[2].color, scale_colour(base, 0.55f));
    EXPECT_EQ(shade.vertices[2].pos.y, 10.0f + 0.18f * 200.0f);
    EXPECT_EQ(shade.vertices[6].color, scale_colour(mix_toward(base, kOpaqueBlack, 0.3f), 0.53f));
    struct Bevel {
        Vec2 a, b;
        uint32_t word;
    };
    // The half-point offsets centre a 1-wide line on a pixel row, so y = 10.5 covers 10 to 11.
    // Words with four equal bytes are premultiplied white, those with alpha alone are black: light
    // along the top and left, shadow along the bottom and right, with two rows at the bottom.
    const Bevel bevels[] = {
        {{10, 10.5f}, {310, 10.5f}, 0x39393939u},  {{10, 208.5f}, {310, 208.5f}, 0x41000000u},
        {{10, 209.5f}, {310, 209.5f}, 0xc5000000u}, {{10.5f, 10}, {10.5f, 210}, 0x16161616u},
        {{309.5f, 10}, {309.5f, 210}, 0x50000000u},
    };
    // The first three shapes are the fill, the texture and the shade, so the bevel lines start at
    // index 3.
    for (size_t i = 0; i < 5; ++i) {
        const auto& line = std::get<toolkit::SegmentShape>(shapes[3 + i].shape);
        EXPECT_EQ(line.a, bevels[i].a) << i;
        EXPECT_EQ(line.b, bevels[i].b) << i;
        EXPECT_EQ(line.stroke.color.word(), bevels[i].word) << i;
        EXPECT_EQ(line.stroke.width, 1.0f);
    }
}

TEST(InsetPanel, NaNOrEmptyRectDrawsNothing) {
    // A NaN corner, zero width and negative height. NaN needs its own case because it compares
    // false with everything, so a guard that tests for width <= 0 would let it through.
    for (const Rect r : {Rect{{kNaN, 0}, {100, 100}}, Rect{{10, 10}, {10, 100}}, Rect{{10, 10}, {100, 5}}}) {
        EXPECT_TRUE(ui_kit::testing::painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& p) {
                        paint_inset_panel(ctx, p, r, Color32::from_rgb(1, 2, 3), 0);
                    }).empty());
    }
}

TEST(HardwareBezel, RaisedAndSunkFaces) {
    const Rect r{{20, 20}, {60, 40}};
    const Color32 c = Color32::from_rgb(120, 90, 60);
    const auto raised = ui_kit::testing::painted([&](const toolkit::Painter& p) { paint_hardware_bezel(p, r, c, true); });
    ASSERT_EQ(raised.size(), 5u);
    EXPECT_EQ(std::get<toolkit::RectShape>(raised[0].shape).fill.word(), 0xff141210u);
    EXPECT_EQ(std::get<toolkit::RectShape>(raised[0].shape).rect, (Rect{{19, 19}, {61, 41}}));
    // The rings are filled rectangles painted from the largest to the smallest, so each smaller
    // one leaves just a rim of the one before it visible. Painted the other way round, the outer
    // one would cover the rest.
    const float grow[] = {4, 2, 1};
    const float factor[] = {0.07f, 0.17f, 0.32f};
    for (int i = 0; i < 3; ++i) {
        const auto& ring = std::get<toolkit::RectShape>(raised[1 + i].shape);
        EXPECT_EQ(ring.rect, grown(r, grow[i]));
        EXPECT_EQ(ring.fill, linear_scale_colour(c, factor[i]));
    }
    // The raised face runs from 67 % toward white down to the plain colour. Taking the first and
    // last vertex checks both ends without fixing how many stops lie between.
    const auto& lit = std::get<toolkit::MeshShape>(raised[4].shape).mesh;
    EXPECT_EQ(lit.vertices.front().color, mix_toward(c, kOpaqueWhite, 0.67f));
    EXPECT_EQ(lit.vertices.back().color, c);

    const auto sunk = ui_kit::testing::painted([&](const toolkit::Painter& p) { paint_hardware_bezel(p, r, c, false); });
    // The sunk variant has no rings: a single shape precedes the face gradient, which ends 79 %
    // toward black.
    ASSERT_EQ(sunk.size(), 2u);
    const auto& dark = std::get<toolkit::MeshShape>(sunk[1].shape).mesh;
    EXPECT_EQ(dark.vertices.front().color.word(), 0xff2a2826u);
    EXPECT_EQ(dark.vertices.back().color, mix_toward(c, kOpaqueBlack, 0.79f));
}

TEST(CurvePoints, ArcsOverTheirRanges) {
    std::vector<Vec2> same;
    // The index range includes both ends, so {0, 48} yields 49 points even when the two values are
    // equal and the points coincide. The radius lies 0.1 inside the middle of 10 and 20, hence
    // 14.9.
    knob_value_arc_points(same, 0.3f, 0.3f, {50, 50}, 10, 20, {0, 48});
    ASSERT_EQ(same.size(), 49u);
    for (const Vec2 p : same) EXPECT_EQ(p, same[0]);
    EXPECT_NEAR(std::hypot(same[0].x - 50, same[0].y - 50), 14.9f, 1e-4);

    std::vector<Vec2> knob;
    // Step 24 of 48 between 0 and 1 is value 0.5. Since y grows downward, straight up is a
    // negative y.
    knob_value_arc_points(knob, 0.0f, 1.0f, {0, 0}, 0, 10, {24, 24});
    ASSERT_EQ(knob.size(), 1u);
    EXPECT_NEAR(knob[0].x, 0.0f, 1e-5);  // value 0.5 straight up
    EXPECT_NEAR(knob[0].y, -4.9f, 1e-5);

    std::vector<Vec2> arc;
    // Half a turn in 4 steps, of which steps 1 to 3 are taken: 45°, 90° and 135°. The middle one
    // is directly below the centre, at y = 10 + 2.
    arc_points(arc, 0.0f, std::numbers::pi_v<float>, 4, {10, 10}, 2, {1, 3});
    ASSERT_EQ(arc.size(), 3u);
    EXPECT_NEAR(arc[1].x, 10.0f, 1e-5);
    EXPECT_NEAR(arc[1].y, 12.0f, 1e-5);

    std::vector<Vec2> gauge;
    gauge_arc_points(gauge, {100, 100}, 50, {0, 40});
    ASSERT_EQ(gauge.size(), 41u);
    // Point i has to mirror point 40 - i about x = 100, and step 20, paired with itself, is the
    // top of the arc. Its radius is 0.86 of the 50 passed in, which is 43.
    for (size_t i = 0; i <= 40; ++i) {
        EXPECT_NEAR(gauge[i].x - 100, 100 - gauge[40 - i].x, 1e-3) << i;
        EXPECT_NEAR(gauge[i].y, gauge[40 - i].y, 1e-3) << i;
        EXPECT_LT(gauge[i].y, 100.0f);
    }
    EXPECT_NEAR(gauge[20].y, 100 - 43.0f, 1e-3);
}

TEST(CurvePoints, MiniWaveClampsAndSurvivesShortTotals) {
    const float values[] = {kNaN, 3.0f, -0.5f};
    const Rect r{{0, 0}, {100, 40}};
    std::vector<Vec2> points;
    // The values are entries 1 to 3 of a wave of 5, so x = i / 4 · 100 gives 25, 50 and 75. Full
    // swing is 0.49 of the height: -0.5 lands at 20 + 9.8.
    mini_wave_points(points, values, 1, 5, r, 20);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], (Vec2{25, 20}));          // NaN on the centre line
    EXPECT_FLOAT_EQ(points[1].y, 20 - 0.49f * 40);  // 3 drawn at +1
    EXPECT_FLOAT_EQ(points[2].x, 75);
    EXPECT_FLOAT_EQ(points[2].y, 20 + 0.49f * 40 * 0.5f);

    // Spacing by total - 1 would wrap around for 0 and divide by zero for 1; points for such
    // totals have to stay on the left edge.
    for (const size_t total : {0u, 1u}) {
        std::vector<Vec2> flat;
        mini_wave_points(flat, values, 0, total, r, 20);
        for (const Vec2 p : flat) EXPECT_EQ(p.x, 0.0f);
    }
}

TEST(OptionWords, LongestWordCountsCharactersAndLastWins) {
    struct Case {
        const char* text;
        LongestWord start;
        LongestWord expected;
    };
    // Lengths count characters, not bytes: in UTF-8 the ï takes two bytes and each Japanese
    // character three. On a tie the later word wins, as cc does over bb, and text made up of
    // blanks hands back the start value.
    const Case cases[] = {
        {"a bb cc", {}, {2, "cc"}},
        {"naïve café", {}, {5, "naïve"}},
        {"   \t ", {1, "x"}, {1, "x"}},
        {"ab\u3000abc\u00a0de", {}, {3, "abc"}},   // ideographic space and no-break space split words
        {"one\u2003two\u2028three", {}, {5, "three"}},
        {"短い 言葉です", {}, {4, "言葉です"}},
    };
    // Passing the start value in lets a caller carry the longest word so far from one text to the
    // next.
    for (const Case& c : cases) EXPECT_EQ(longest_word(c.text, c.start), c.expected) << c.text;
}

TEST(OptionWords, SelectOptionsFromNamesKeepOrderWithNoIcon) {
    const std::string names[] = {"Warm", "Bright"};
    const auto options = select_options_from_names(names);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[1].label, "Bright");
    EXPECT_FALSE(options[0].detail.has_value());
    // The icon is compared by its number, so a change of that numeric value fails here.
    EXPECT_EQ(static_cast<uint8_t>(options[0].icon), 230);
    EXPECT_TRUE(options[0].enabled);
}


// Keeps just the text shapes that were painted; an empty result means that the text was not drawn.
std::vector<toolkit::TextShape> text_in(const Rect& rect, const std::string& text, float size) {
    return only<toolkit::TextShape>(ui_kit::testing::painted_with_context([&](toolkit::Context&, const toolkit::Painter& p) {
        paint_text_in_rect(p, rect, text, toolkit::FontId{size, toolkit::FontFamily{}}, Color32::from_rgb(9, 9, 9));
    }));
}

// Measures through the same painting path in a box far too wide to cause shrinking. The at(0)
// throws if nothing was painted, instead of reading past the end.
float natural_width(const std::string& text, float size) {
    return text_in(Rect{{0, 0}, {4000, 400}}, text, size).at(0).galley->size().x;
}

TEST(TextInRect, ShrinksInHalfPointStepsAndWrapsLongTextsInTallBoxes) {
    // The size is floor(2 · size · ratio) / 2, with 6 as the lower limit. Rounding down keeps the
    // text within the box: 14 · 0.54 = 7.56 becomes 7.5, while 14 · 0.1 = 1.4 is raised to 6.
    EXPECT_EQ(reduced_text_size(14.0f, 0.5f), 7.0f);
    EXPECT_EQ(reduced_text_size(14.0f, 0.52f), 7.0f);   // floor(14.56) / 2
    EXPECT_EQ(reduced_text_size(14.0f, 0.54f), 7.5f);
    EXPECT_EQ(reduced_text_size(14.0f, 0.1f), 6.0f);    // never below 6

    const std::string label = "Output ceiling!";  // 15 characters
    const float width = natural_width(label, 14.0f);
    const auto one_line = text_in(Rect{{0, 0}, {width / 2.0f, 20}}, label, 14.0f);  // under 21 high: no wrapping
    ASSERT_EQ(one_line.size(), 1u);
    EXPECT_EQ(one_line[0].galley->rows.size(), 1u);
    EXPECT_LE(one_line[0].galley->size().x, width / 2.0f + 0.01f);

    // 22 high and reduced under 9.5: two lines at 22 / 2.42 points fit the box's width and height.
    const auto wrapped = text_in(Rect{{0, 0}, {width * 0.55f, 22}}, label, 14.0f);
    // On one line the label would shrink to floor(2 · 14 · 0.55) / 2 = 7.5 points. Two lines at 22
    // / 2.42, about 9.1 points, are larger, so wrapping is chosen.
    ASSERT_EQ(wrapped.size(), 1u);
    EXPECT_EQ(wrapped[0].galley->rows.size(), 2u);
    EXPECT_LE(wrapped[0].galley->size().y, 22.0f);

    const auto fits = text_in(Rect{{0, 0}, {4000, 100}}, label, 14.0f);
    EXPECT_EQ(fits[0].pos.x, (4000 - width) / 2);  // centred at its own size
    // A box that is too narrow, one that is too low and an empty text each paint no text shape at
    // all, not one with an empty galley.
    EXPECT_TRUE(text_in(Rect{{0, 0}, {1.9f, 40}}, label, 14.0f).empty());
    EXPECT_TRUE(text_in(Rect{{0, 0}, {100, 2.9f}}, label, 14.0f).empty());
    EXPECT_TRUE(text_in(Rect{{0, 0}, {100, 40}}, "", 14.0f).empty());
}

}  // namespace
}  // namespace veltrane::studio_kit
