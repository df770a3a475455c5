/*
 * Paints rack materials, knob caps, knobs and tick scales into a test harness and checks the
 * shapes recorded, so no pixels are rasterised except where a texture image is built directly.
 * Shapes come back in paint order, and many checks index into that list, which makes the order of
 * paint calls part of what is tested. paint_frame also returns the texture uploads of the frame,
 * for tests that follow a texture from image to mesh; the rest use painted_with_context and look
 * at shapes alone. Expected colours and positions are recomputed here from the same constants as
 * the painting code, so a change of look means a change in both places.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "studio_kit/components/analysis/kit_colour.h"
#include "studio_kit/components/instrument/knob.h"
#include "base/test_support/non_finite.h"
#include "studio_kit/components/instrument/knob_cap.h"
#include "studio_kit/components/instrument/knob_cap_texture.h"
#include "studio_kit/components/instrument/rack_material.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane::studio_kit {
namespace {

using toolkit::CircleShape;
using toolkit::ClippedShape;
using toolkit::Color32;
using toolkit::MeshShape;
using toolkit::PathShape;
using toolkit::Rect;
using toolkit::SegmentShape;
using toolkit::Vec2;
using ui_kit::testing::only;

using veltrane::test_support::kNaN;
// Tick and accent colours differ, so a colour check also shows which of the two was used.
const HardwareSkin kSkin{Color32::from_rgb(200, 190, 170), Color32::from_rgb(240, 120, 40), 0};

// Shapes and texture uploads of one frame, kept together so that a mesh's texture id can be
// matched to the upload that created it.
struct Painted {
    std::vector<ClippedShape> shapes;
    toolkit::TexturesDelta textures;
};

// The harness belongs to the caller: painting twice with the same one shows what survives from
// frame to frame, while a fresh one starts with no textures uploaded.
template <typename F>
Painted paint_frame(ui_kit::testing::WarmHarness& harness, F&& body) {
    auto frame = harness.run([&](toolkit::Context& ctx) { body(ctx, ctx.layer_painter({})); });
    // Braced initialisers run left to right, so the shapes are read from the frame before its
    // texture delta is moved out.
    return {ui_kit::testing::frame_shapes(frame), std::move(frame.textures_delta)};
}

using ui_kit::testing::painted_with_context;

TEST(RackMaterial, TilesAreCutNotStretched) {
    // 600 / 256 needs three columns and 100 / 96 needs two rows, the last of each only partly
    // filled. Every tile has its own four vertices, since neighbours need different texture
    // coordinates at a shared edge.
    const toolkit::Mesh mesh = rack_tile_mesh(Rect{{0, 0}, {600, 100}}, 256, 96, toolkit::TextureId{});
    ASSERT_EQ(mesh.vertices.size(), 3u * 2u * 4u);
    ASSERT_EQ(mesh.indices.size(), 3u * 2u * 6u);
    // Tiles are stored row by row with four vertices each, so this one starts at vertex 20. Corner
    // 0 is the tile's minimum and corner 3 its maximum.
    const toolkit::Vertex* corner = &mesh.vertices[(1 * 3 + 2) * 4];  // second row, third column
    EXPECT_EQ(corner[0].pos, (Vec2{512, 96}));
    EXPECT_EQ(corner[3].pos, (Vec2{600, 100}));
    // The last tile spans 512 to 600, which is 88 of 256 texels, and 96 to 100, which is 4 of 96.
    // Ending the coordinates there cuts the texture at full scale; 1.0 would squeeze a whole tile
    // into the remainder.
    EXPECT_FLOAT_EQ(corner[3].uv.x, 88.0f / 256.0f);
    EXPECT_FLOAT_EQ(corner[3].uv.y, 4.0f / 96.0f);
    // Two triangles that share the edge between corners 1 and 2.
    EXPECT_EQ(std::vector<uint32_t>(mesh.indices.begin(), mesh.indices.begin() + 6), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    // Zero width, a maximum below the minimum, a NaN edge and an infinite edge. None gives a
    // usable tile count, so the mesh must come back empty.
    for (const Rect empty : {Rect{{10, 10}, {10, 50}}, Rect{{10, 10}, {0, 0}}, Rect{{kNaN, 0}, {50, 50}},
                             Rect{{0, 0}, {std::numeric_limits<float>::infinity(), 50}}}) {
        EXPECT_TRUE(rack_tile_mesh(empty, 256, 96, toolkit::TextureId{}).vertices.empty());
    }
}

TEST(RackMaterial, GrillePixelsAndSizes) {
    const toolkit::ColorImage grille = rack_material_image(5);
    ASSERT_EQ(grille.width, 96u);
    // Pixels are indexed row * width + column, and the word holds alpha in its top byte. This is
    // column 2, row 2; the rim below is read three rows further down in the same column.
    EXPECT_EQ(grille.pixels[2 * 96 + 2].word(), 0xff0a0908u);   // a hole
    EXPECT_EQ(grille.pixels[5 * 96 + 2].word(), 0x18181818u);   // its lit lower rim
    EXPECT_EQ(grille.pixels[0].word(), 0x2d000000u);            // the plate
    // One width per material class, indexed by the loop below. A new class needs an entry here, or
    // the loop reads past the end of the array.
    const uint64_t widths[] = {256, 256, 96, 96, 256, 96, 256};
    for (uint8_t c = 0; c < kRackMaterialCount; ++c) {
        const toolkit::ColorImage image = rack_material_image(c);
        EXPECT_EQ(image.width, widths[c]);
        EXPECT_EQ(image.height, 96u);
        if (c == 5) continue;  // the grille's holes are opaque near-black
        // Colours are premultiplied, so no channel may exceed alpha. Equal channels keep the
        // material a neutral grey: it lightens or darkens the panel under it without tinting it.
        for (const Color32 p : image.pixels) ASSERT_TRUE(p.r <= p.a && p.r == p.g && p.g == p.b) << int(c);
    }
    // The first index past the last class must throw, not wrap round or fall back to another
    // material.
    EXPECT_THROW(rack_material_image(7), std::exception);
}

TEST(RackMaterial, EachClassIsTheSameInEveryContextAndUploadsOnce) {
    ui_kit::testing::WarmHarness first;
    ui_kit::testing::WarmHarness second;
    for (uint8_t c = 0; c < kRackMaterialCount; ++c) {
        // Two separate contexts must produce equal full-size images, so a material cannot depend
        // on state held by the context that asked for it.
        EXPECT_EQ(rack_material_print(first.context(), c).level(0), rack_material_print(second.context(), c).level(0));
    }
    // The same class is painted into two rects of different size within one frame, so both calls
    // have to share a texture.
    const auto draw = [](toolkit::Context& ctx, const toolkit::Painter& p) {
        rack_material_texture(ctx, p, 3, Rect{{0, 0}, {300, 200}});
        rack_material_texture(ctx, p, 3, Rect{{0, 300}, {50, 400}});
    };
    ui_kit::testing::WarmHarness harness;
    const Painted once = paint_frame(harness, draw);
    ASSERT_EQ(once.textures.set.size(), 1u);
    EXPECT_EQ(once.textures.set[0].image.width, 96u);
    const auto meshes = only<MeshShape>(once.shapes);
    // One mesh per call, however many tiles it holds: the 300 × 200 rect alone takes four columns
    // and three rows of 96 × 96 tiles.
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0].mesh.texture_id, once.textures.set[0].id);
    // A second frame on the same harness uploads nothing, because the texture of the first frame
    // is still in use.
    EXPECT_TRUE(paint_frame(harness, draw).textures.set.empty());
}

TEST(KnobCap, TextureSamplesPerStyleFamily) {
    // Half the texture side of 136. Dividing a pixel centre by it and subtracting 1 maps the image
    // to -1..1, with the cap's edge near radius 1.
    constexpr float kHalf = 68.0f;
    struct Sample {
        uint8_t style;
        int i, j;  // pixel column and row
        const char* band;
    };
    // Row 68 lies just below the middle, so the column alone picks the band: column 133 gives r ≈
    // 0.96, 130 gives 0.92, 125 gives 0.85 and 68 gives 0.01.
    const Sample samples[] = {
        {0, 133, 68, "rim"}, {0, 125, 68, "skirt"}, {0, 68, 68, "face"},   // metal, plain face
        {3, 133, 68, "rim"}, {3, 68, 68, "face"},                          // painted with rings
        {9, 130, 68, "groove"}, {2, 68, 68, "face"},                       // groove, scalloped
    };
    for (const Sample& s : samples) {
        const toolkit::ColorImage image = knob_cap_image(s.style);
        ASSERT_EQ(image.width, kCapTextureSide);
        EXPECT_TRUE(image.pixels[0].is_transparent()) << int(s.style);            // the corner lies outside the rim
        EXPECT_TRUE(image.pixels[1 * 136 + 20].is_transparent()) << int(s.style);  // r = 1.2, past every edge
        const float x = (static_cast<float>(s.i) + 0.5f) / kHalf - 1.0f;
        const float y = (static_cast<float>(s.j) + 0.5f) / kHalf - 1.0f;
        const float r = std::hypot(x, y);
        const float theta = std::atan2(y, x);
        // Shading follows a light from above and slightly left. With y pointing down, both factors
        // are negative so that the upper left comes out positive.
        const float light = -0.42f * x - 0.9f * y;
        const CapStyle& style = cap_style(s.style);
        // Copied into a string so that == compares the text and not two pointers.
        const std::string band = s.band;
        // Rim, groove and skirt are all shaded from the skirt colour; only the face branch
        // replaces it.
        Color32 colour = cap_skirt_colour(s.style);
        // Signed shade: above zero mixes toward white, below zero toward black, and the size is
        // the share mixed in. For the rim sample at column 133, light ≈ -0.41, so q = 0.48 * -0.41
        // - 0.2 ≈ -0.40, a 40 % darkening.
        float q = 0.0f;
        if (band == "rim") {
            q = 0.48f * light - 0.2f;
        } else if (band == "groove") {
            q = -0.7f;
        } else if (band == "skirt") {
            // The cos(29θ) term makes 29 ridges around the skirt. The 12th power narrows the
            // highlight and, being even, gives two opposite lobes; a fractional exponent would
            // yield NaN wherever the cosine is negative.
            q = 0.44f * light + 0.19f * std::cos(29.0f * theta) + 0.11f * std::pow(std::cos(theta + 0.7f), 12.0f) - 0.2f;
        } else {
            colour = style.face;
            if (style.rings) {
                const float u = std::pow(std::cos(theta + 0.7f), 12.0f);
                // cos(95r) draws the concentric rings, about 0.066 of the radius apart or 4.5
                // texels at full size. The two cosine powers lay bright sweeps across them.
                q = 0.037f * std::cos(95.0f * r) + 0.19f * std::pow(std::cos(theta - 0.9f), 6.0f) + 0.49f * u - 0.19f +
                    0.13f * light;
            } else {
                // A plain face is lightest in the middle and fades toward its edge, with an offset
                // set by each style.
                q = 0.11f * (1.0f - r) + 0.15f * light + style.offset;
            }
        }
        // The share is capped at 1, so a strong shade stops at pure white or black.
        const Color32 expected = mix_toward(colour, q >= 0 ? kOpaqueWhite : kOpaqueBlack, std::fmin(std::fabs(q), 1.0f));
        EXPECT_EQ(image.pixels[static_cast<size_t>(s.j) * 136 + static_cast<size_t>(s.i)], expected)
            << int(s.style) << " " << s.band;
    }
    // Three sources of skirt colour: a fixed light metal for style 9, the style's own face colour
    // for 13 and a near-black for 2.
    EXPECT_EQ(cap_skirt_colour(9), Color32::from_rgb(0xAD, 0xB3, 0xB6));
    EXPECT_EQ(cap_skirt_colour(13), cap_style(13).face);
    EXPECT_EQ(cap_skirt_colour(2), Color32::from_rgb(0x20, 0x21, 0x23));
    EXPECT_THROW(cap_style(16), std::exception);
}

TEST(KnobCap, DrawOrderShadowsDiscImageThenPointer) {
    const float radius = 34.0f;  // 136 texels over 68 points: ratio 2
    for (const float ppp : {1.0f, 2.0f}) {
        ui_kit::testing::WarmHarness harness;
        // Set before the frame runs, because the size of the uploaded image depends on it.
        harness.base_input().viewport.native_pixels_per_point = ppp;
        const Painted frame = paint_frame(harness, [&](toolkit::Context& ctx, const toolkit::Painter& p) {
            paint_knob_cap(ctx, p, {100, 100}, radius, 0, knob_direction(0.5f), kSkin.accent);
        });
        // Four shadow discs, the base disc, the textured image and the pointer. The indices below
        // rely on this order.
        ASSERT_EQ(frame.shapes.size(), 7u);
        // Shadow offsets and radii are in units of the cap radius. The first lies 0.24 * 34 = 8.16
        // below the centre with radius 40.12; the later ones shrink, move closer and darken, which
        // builds a soft edge out of flat discs.
        const float dy[] = {0.24f, 0.2f, 0.15f, 0.1f};
        const float k[] = {1.18f, 1.11f, 1.045f, 1.0f};
        const uint8_t alpha[] = {25, 36, 70, 165};
        for (int i = 0; i < 4; ++i) {
            const auto& disc = std::get<CircleShape>(frame.shapes[i].shape);
            EXPECT_FLOAT_EQ(disc.center.y, 100 + dy[i] * radius);
            EXPECT_FLOAT_EQ(disc.radius, k[i] * radius);
            EXPECT_EQ(disc.fill, (Color32{0, 0, 0, alpha[i]}));
        }
        EXPECT_EQ(std::get<CircleShape>(frame.shapes[4].shape).fill, Color32::from_rgb(0x12, 0x11, 0x11));
        const auto& image = std::get<MeshShape>(frame.shapes[5].shape).mesh;
        // The image is centred on the cap: 100 - 34 = 66 on both axes.
        EXPECT_EQ(image.vertices[0].pos, (Vec2{66, 66}));
        ASSERT_EQ(frame.textures.set.size(), 1u);
        EXPECT_EQ(image.texture_id, frame.textures.set[0].id);
        // The cap covers 68 points. At 2 pixels per point that is 136 pixels, the full image; at 1
        // it is 68, so the half-size level is uploaded and no texel is skipped.
        EXPECT_EQ(frame.textures.set[0].image.width, ppp == 1.0f ? 68u : 136u);  // level 1 at 1 pixel per point
        const auto& pointer = std::get<SegmentShape>(frame.shapes[6].shape);
        EXPECT_NEAR(pointer.a.x, 100.0f, 1e-4);
        EXPECT_NEAR(pointer.a.y, 100 - 0.28f * radius, 1e-4);  // value 0.5 points straight up
        EXPECT_FLOAT_EQ(pointer.stroke.width, 3.6f);
        EXPECT_EQ(pointer.stroke.color, Color32::from_rgb(0xFF, 0xF5, 0xDB));
    }
}

TEST(KnobCap, PointerShapesPerStyle) {
    struct Case {
        uint8_t style;
        size_t segments, circles, paths;
    };
    // Counts cover the pointer alone. Style 9 has none, so its row is all zeros.
    const Case cases[] = {
        {0, 1, 0, 0}, {3, 1, 0, 0}, {7, 2, 0, 0}, {2, 1, 0, 1}, {6, 0, 2, 0},
        {9, 0, 0, 0}, {10, 2, 0, 1}, {11, 1, 1, 0}, {14, 1, 1, 0}, {13, 1, 1, 0},
    };
    for (const Case& c : cases) {
        const auto shapes = painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& p) {
            paint_knob_cap(ctx, p, {50, 50}, 20, c.style, knob_direction(0.2f), kSkin.accent);
        });
        // The first six shapes are shadows, disc and image for every style listed, so whatever
        // follows belongs to the pointer.
        const std::vector<ClippedShape> pointer(shapes.begin() + 6, shapes.end());
        EXPECT_EQ(only<SegmentShape>(pointer).size(), c.segments) << int(c.style);
        EXPECT_EQ(only<CircleShape>(pointer).size(), c.circles) << int(c.style);
        EXPECT_EQ(only<PathShape>(pointer).size(), c.paths) << int(c.style);
    }
    const auto style6 = painted_with_context([](toolkit::Context& ctx, const toolkit::Painter& p) {
        paint_knob_cap(ctx, p, {50, 50}, 20, 6, knob_direction(0.2f), kSkin.accent);
    });
    EXPECT_EQ(std::get<CircleShape>(style6.back().shape).fill, kSkin.accent);
    // A zero direction gives the pointer nowhere to point, so it is left out, though style 0
    // otherwise draws one line.
    const auto still = painted_with_context([](toolkit::Context& ctx, const toolkit::Painter& p) {
        paint_knob_cap(ctx, p, {50, 50}, 20, 0, {0, 0}, kSkin.accent);
    });
    EXPECT_EQ(still.size(), 6u);
}

TEST(Knob, DirectionsOfTheSweep) {
    // The sweep covers 270° over the top, from lower left to lower right. Both ends lie on a
    // diagonal, where each component is √½ ≈ 0.707; y points down, so the lower ends have positive
    // y.
    const float s = std::sqrt(0.5f);
    const struct {
        float value;
        Vec2 direction;
    } cases[] = {{0.0f, {-s, s}}, {0.5f, {0, -1}}, {1.0f, {s, s}}};
    for (const auto& c : cases) {
        EXPECT_NEAR(knob_direction(c.value).x, c.direction.x, 1e-6) << c.value;
        EXPECT_NEAR(knob_direction(c.value).y, c.direction.y, 1e-6) << c.value;
    }
}

TEST(Knob, SizeGuardDotScaleAndCap) {
    const auto dial = [](float side, float value) {
        return painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& p) {
            paint_knob(ctx, p, {.rect = Rect{{0, 0}, {side, 40}}, .value = value}, 0, kSkin, false, 0);
        });
    };
    // A width just under 16 paints nothing at all, and so does a NaN value at a good size; 16
    // itself is accepted.
    EXPECT_TRUE(dial(15.9f, 0.5f).empty());
    EXPECT_TRUE(dial(40.0f, kNaN).empty());
    const auto shapes = dial(16.0f, 0.5f);
    ASSERT_FALSE(shapes.empty());
    const auto circles = only<CircleShape>(shapes);
    ASSERT_EQ(circles.size(), 11u + 5u);  // eleven dots, then the cap's shadows and disc
    // Worked for the 16-wide rect with centre (8, 20): the cap radius is 0.61 * 6 = 3.66, and the
    // dots sit 65 % of the way from there to 6, at 5.18.
    const float t = 6.0f;
    const float cap = 0.61f * t;
    const float scale = cap + 0.65f * (t - cap);
    EXPECT_NEAR(std::hypot(circles[0].center.x - 8, circles[0].center.y - 20), scale, 1e-4);
    // The first and the middle of the eleven dots are larger than the minor ones between them.
    EXPECT_FLOAT_EQ(circles[0].radius, 1.35f);
    EXPECT_FLOAT_EQ(circles[1].radius, 0.84f);
    EXPECT_FLOAT_EQ(circles[5].radius, 1.35f);
    EXPECT_EQ(circles[0].fill, scale_colour(kSkin.tick, 0.82f));
    // Circles 11 to 14 are the shadows and 15 is the base disc.
    EXPECT_FLOAT_EQ(circles[14].radius, 1.0f * cap);  // the last shadow disc has the cap's radius
}

TEST(Knob, WideScaleMarkerAndArc) {
    struct Case {
        float side;
        bool wide;
        uint32_t marker;
        float value;
        uint8_t arc;
        size_t ticks;  // radial segments before the cap
        size_t arcs;
    };
    // The wide scale changes density between 57 and 58 points. Both ends of a scale carry a tick,
    // so 12 intervals make 13 ticks and 30 make 31; the extra 1 is the marker, painted after them.
    const Case cases[] = {
        {57.0f, true, 0, 0.5f, 0, 13 + 1, 0},     // 12 intervals and the wide-scale marker
        {58.0f, true, 0, 0.5f, 0, 31 + 1, 0},     // 30 intervals
        {80.0f, false, 1, 0.5f, 1, 1, 2},         // dots, the reading's marker, an arc drawn twice
        {80.0f, false, 0, 0.0005f, 1, 0, 0},      // no marker and too small a value: no arc
        {80.0f, false, 0, 0.5f, 1, 0, 2},
    };
    for (const Case& c : cases) {
        const auto shapes = painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& p) {
            const KnobReading reading{.marker = c.marker, .marker_value = 0.25f, .rect = Rect{{0, 0}, {c.side, c.side}},
                                      .value = c.value, .value_arc = c.arc};
            paint_knob(ctx, p, reading, 4, kSkin, c.wide, 0.75f);
        });
        const auto segments = only<SegmentShape>(shapes);
        // Stops here if shapes are missing: the subtraction below is unsigned and would wrap on an
        // empty list, and the marker lookup would read out of range.
        ASSERT_GE(segments.size(), c.ticks + 1) << c.side;  // the pointer comes last
        EXPECT_EQ(segments.size() - 1, c.ticks) << c.side;
        EXPECT_EQ(only<PathShape>(shapes).size(), c.arcs) << c.side;
        if (c.marker != 0 || c.wide) {
            // The marker is the last segment before the cap, hence index ticks - 1: 13 in the
            // first case, after ticks 0 to 12.
            const SegmentShape& marker = segments[c.ticks - 1];
            EXPECT_FLOAT_EQ(marker.stroke.width, 1.85f);
            EXPECT_EQ(marker.stroke.color, kSkin.accent);
        }
        if (c.wide) {
            // The first tick is a heavy one and its neighbour a light one.
            EXPECT_FLOAT_EQ(segments[0].stroke.width, 1.45f);
            EXPECT_FLOAT_EQ(segments[1].stroke.width, 0.84f);
        }
    }
    const auto arc = painted_with_context([](toolkit::Context& ctx, const toolkit::Painter& p) {
        paint_knob(ctx, p, {.rect = Rect{{0, 0}, {80, 80}}, .value = 0.5f, .value_arc = 1}, 0, kSkin, false, 0);
    });
    const auto paths = only<PathShape>(arc);
    ASSERT_EQ(paths.size(), 2u);
    // 49 points make 48 chords, here over the 135° from the start of the sweep to the top for a
    // value of 0.5.
    ASSERT_EQ(paths[0].points.size(), 49u);
    EXPECT_FLOAT_EQ(paths[0].stroke.width, 3.6f);
    // A dimmed accent goes down first as a glow, and the full accent is drawn over it; swapped,
    // the glow would dull the line.
    EXPECT_EQ(paths[0].stroke.color, scale_colour(kSkin.accent, 0.22f));
    EXPECT_EQ(paths[1].stroke.color, kSkin.accent);
    EXPECT_LT(paths[0].points.front().x, 40.0f);  // from the lower-left start
    EXPECT_GT(paths[0].points.front().y, 40.0f);
    EXPECT_NEAR(paths[0].points.back().x, 40.0f, 1e-4);  // to the top
}

TEST(KnobTicks, CountsAndScales) {
    // For style 0 the size decides, with 34 already on the denser side. Styles 3 and 6 give 21 at
    // the sizes tried, one below and one above that limit.
    EXPECT_EQ(knob_tick_count(33.9f, 0), 9);
    EXPECT_EQ(knob_tick_count(34.0f, 0), 11);
    EXPECT_EQ(knob_tick_count(20.0f, 3), 21);
    EXPECT_EQ(knob_tick_count(60.0f, 6), 21);
    const auto ticks = [](uint8_t style, bool lit) {
        return painted_with_context([&](toolkit::Context& ctx, const toolkit::Painter& p) {
            paint_knob_ticks(ctx, p, Rect{{0, 0}, {60, 60}}, 34, 0.5f, style, kSkin, lit);
        });
    };
    const auto dots = only<CircleShape>(ticks(5, false));
    // Eleven tick dots, then the five circles of the cap's shadows and disc, since this call
    // paints the cap too.
    ASSERT_EQ(dots.size(), 11u + 5u);
    EXPECT_FLOAT_EQ(dots[0].radius, 1.55f);
    EXPECT_FLOAT_EQ(dots[1].radius, 0.92f);
    EXPECT_FLOAT_EQ(dots[5].radius, 1.55f);
    EXPECT_EQ(dots[0].fill, linear_scale_colour(kSkin.tick, 0.96f));

    const auto lines = only<SegmentShape>(ticks(0, false));
    // Style 0 uses lines for its ticks, and the one after them is the cap's pointer.
    ASSERT_EQ(lines.size(), 11u + 1u);
    EXPECT_FLOAT_EQ(lines[0].stroke.width, 1.55f);
    EXPECT_FLOAT_EQ(lines[1].stroke.width, 0.9f);

    const auto lit = only<SegmentShape>(ticks(6, true));
    ASSERT_EQ(lit.size(), 21u);  // style 6 points with discs, not a line
    // 21 ticks span 20 intervals, so value 0.5 falls on index 0.5 * 20 = 10. The next tick, past
    // the value, keeps the dim tick colour.
    EXPECT_EQ(lit[10].stroke.color, kSkin.accent);  // value 0.5 lights the middle tick
    EXPECT_EQ(lit[11].stroke.color, linear_scale_colour(kSkin.tick, 0.35f));
    EXPECT_EQ(only<SegmentShape>(ticks(6, false))[0].stroke.color, linear_scale_colour(kSkin.tick, 0.35f));
}

}  // namespace
}  // namespace veltrane::studio_kit
