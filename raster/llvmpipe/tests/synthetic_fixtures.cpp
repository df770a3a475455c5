/*
 * Builds small frames that each put one part of rasterising under strain: edge rules, feathering,
 * thin strokes, colour interpolation, blending or texture sampling. Some go through the
 * tessellator as shapes; others are meshes made by hand, where vertex positions must be exact to
 * the fraction of a pixel. The handmade ones start from an empty shape list to get a frame with
 * its initial texture delta, then append primitives and, where needed, a texture. Primitives
 * overlap on purpose, so their order matters. Colours with partial alpha are premultiplied.
 */
#include "raster/llvmpipe/tests/synthetic_fixtures.h"

#include <cmath>
#include <numbers>
#include <string>

#include "toolkit/paint/tessellator.h"
#include "toolkit/textures/texture_manager.h"

namespace veltrane::raster::llvmpipe {
namespace {

using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

// Big enough for all the shapes below, whose coordinates are written for this size.
constexpr std::uint32_t kWidth = 240;
constexpr std::uint32_t kHeight = 180;
constexpr Rect kScreen{{0, 0}, {kWidth, kHeight}};
// The id under which the textured frames upload their own texture; the mesh and the delta entry
// must agree on it.
constexpr toolkit::TextureId kImage{toolkit::TextureKind::User, 7};

// One pixel per point, so shape coordinates are pixel coordinates. The delta comes from a fresh
// texture manager, which makes each frame independent of those drawn before it.
ComparisonFrame shapes_frame(std::string name, const std::vector<toolkit::ClippedShape>& shapes) {
    return {std::move(name), kWidth, kHeight, toolkit::tessellate_shapes(shapes, 1.0f),
            toolkit::TextureManager().take_delta()};
}

// A quad from the four corners with per-corner colours and texture coordinates.
toolkit::Mesh quad(Rect box, const Color32 (&colours)[4], Rect uv, toolkit::TextureId texture) {
    toolkit::Mesh mesh;
    mesh.texture_id = texture;
    mesh.add_vertex(box.min, colours[0], uv.min);
    mesh.add_vertex({box.max.x, box.min.y}, colours[1], {uv.max.x, uv.min.y});
    mesh.add_vertex(box.max, colours[2], uv.max);
    mesh.add_vertex({box.min.x, box.max.y}, colours[3], {uv.min.x, uv.max.y});
    // Corners run from top left by way of top right, and both triangles share the diagonal from
    // corner 0 to corner 2. Pixels on it must be drawn once: with a translucent colour, a gap or a
    // double hit would show.
    mesh.add_triangle(0, 1, 2);
    mesh.add_triangle(0, 2, 3);
    return mesh;
}

// All four corners have the same texture coordinate, so the texture contributes one constant value
// and no pattern.
toolkit::Mesh solid_quad(Rect box, Color32 colour) {
    return quad(box, {colour, colour, colour, colour}, {{0, 0}, {0, 0}}, toolkit::kFontTexture);
}

ComparisonFrame rectangles() {
    ComparisonFrame frame = shapes_frame("rectangles", {});
    const Rect whole{{0, 0}, {1e6f, 1e6f}};
    // Columns 10 to 90 are covered, as centres 10.5 to 90.5 lie between the edges. The top edge at
    // 12.5 runs through the centres of row 12, so a tie decides that row.
    frame.primitives.push_back({whole, solid_quad({{10.25f, 12.5f}, {90.75f, 70.125f}}, {200, 40, 40, 255})});
    // All four edges run through pixel centres, the case calibration settles: columns 41 to 140
    // and rows 31 to 100. Half transparent, it also blends over the first rectangle.
    frame.primitives.push_back({whole, solid_quad({{40.5f, 30.5f}, {140.5f, 100.5f}}, {20, 60, 100, 128})});
    frame.primitives.push_back({whole, solid_quad({{0, 0}, {3, 180}}, {255, 255, 255, 255})});
    // The quad sticks out of its clip rectangle on all four sides, so the clip alone sets the
    // outline: columns 100 to 199, rows 80 to 149.
    frame.primitives.push_back({{{100, 80}, {200, 150}}, solid_quad({{80.3f, 60.7f}, {230.1f, 170.9f}}, {0, 90, 0, 90})});
    // Left and top edges lie about 1/256 of a pixel off a whole coordinate, which strains
    // coordinate rounding. The result is a single column, 150, from row 11 to row 59.
    frame.primitives.push_back({whole, solid_quad({{150.0039f, 10.9961f}, {151.0f, 60.0f}}, {250, 250, 0, 255})});
    return frame;
}

ComparisonFrame rounded_rectangles() {
    using toolkit::CornerRadius;
    using toolkit::RectShape;
    using toolkit::StrokeKind;
    // Covers four unequal radii at a fractional position, a translucent fill under a stroke, a
    // stroke without fill, a clip that cuts into rounded corners, a stroked circle and a soft
    // shadow.
    std::vector<toolkit::ClippedShape> shapes = {
        {kScreen, RectShape{{{10.5f, 10.25f}, {110.5f, 80.75f}}, CornerRadius{0, 8, 20, 40}, {79, 93, 240, 255}, {}}},
        {kScreen, RectShape{{{120, 12}, {230, 82}}, CornerRadius::same(12), {60, 20, 20, 160}, {3, {250, 120, 108, 255}},
                            StrokeKind::Middle}},
        {kScreen, RectShape{{{20.3f, 95.6f}, {100.7f, 170.2f}}, CornerRadius::same(6), {}, {1, {230, 232, 240, 255}},
                            StrokeKind::Outside}},
        {{{130, 100}, {200, 160}}, RectShape{{{120, 95}, {230, 175}}, CornerRadius::same(30), {30, 120, 90, 200}, {}}},
        {kScreen, toolkit::CircleShape{{180.5f, 140.25f}, 17.3f, {200, 200, 200, 255}, {1.5f, {10, 10, 10, 255}}}},
        {kScreen, toolkit::ShadowShape{{{40, 110}, {90, 150}}, CornerRadius::same(6), 10, {0, 0, 0, 80}}},
    };
    return shapes_frame("rounded_rectangles", shapes);
}

ComparisonFrame thin_lines() {
    std::vector<toolkit::ClippedShape> shapes;
    for (int i = 0; i < 12; ++i) {
        // Steps of 15 degrees. Half a turn is enough, because each line extends both ways from its
        // centre: 0 is horizontal, 6 vertical.
        const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 12.0f;
        const Vec2 centre{70.5f, 90.5f};
        const Vec2 reach{std::cos(angle) * 60.0f, std::sin(angle) * 60.0f};
        // Widths cycle through 0.5, 0.75, 1 and 1.25, so strokes below, at and above one pixel are
        // all drawn.
        const float width = 0.5f + 0.25f * static_cast<float>(i % 4);
        toolkit::ClippedShape& line = shapes.emplace_back();
        line.clip_rect = kScreen;
        line.shape = toolkit::SegmentShape{centre - reach, centre + reach, toolkit::Stroke{width, {240, 240, 240, 255}}};
    }
    toolkit::PathShape zigzag;
    // Eleven points from x 140 to x 230, alternating between y 150 and y 30: steep one-pixel
    // strokes joined by sharp corners.
    for (int p = 0; p <= 10; ++p) zigzag.points.push_back({140.0f + p * 9.0f, p % 2 ? 30.0f : 150.0f});
    zigzag.stroke = {1.0f, {250, 200, 60, 255}, {}};
    shapes.push_back({kScreen, zigzag});
    return shapes_frame("thin_lines", shapes);
}

ComparisonFrame gradients() {
    ComparisonFrame frame = shapes_frame("gradients", {});
    const Rect whole{{0, 0}, {1e6f, 1e6f}};
    frame.primitives.push_back({whole, quad({{5, 5}, {120, 90}},
                                            {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
                                            {{0, 0}, {0, 0}}, toolkit::kFontTexture)});
    // Alpha varies from corner to corner, starting at fully transparent, so colour and alpha are
    // interpolated together and then blended over the first quad.
    frame.primitives.push_back({whole, quad({{60.5f, 40.25f}, {230.75f, 170.5f}},
                                            {{0, 0, 0, 0}, {128, 0, 128, 128}, {0, 100, 100, 255}, {20, 20, 20, 40}},
                                            {{0, 0}, {0, 0}}, toolkit::kFontTexture)});
    toolkit::Mesh fan;
    const Vec2 centre{60, 140};
    fan.add_vertex(centre, {255, 255, 255, 255});
    // Seventeen rim vertices for sixteen triangles: the last lies where the first does, at a full
    // turn, but has shade 240 instead of 0. Sharing one vertex would lose that hard colour seam.
    for (int i = 0; i <= 16; ++i) {
        const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 8.0f;
        const auto shade = static_cast<std::uint8_t>(i * 15);
        fan.add_vertex(centre + Vec2{std::cos(angle) * 35.0f, std::sin(angle) * 35.0f}, {shade, 0, static_cast<std::uint8_t>(255 - shade), 255});
        // Rim vertex i has index i + 1, as the centre holds index 0. At i = 1 the triangle is 0,
        // 1, 2; i = 0 has no predecessor to join.
        if (i > 0) fan.add_triangle(0, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1));
    }
    frame.primitives.push_back({whole, fan});
    return frame;
}

// A 32 × 16 atlas of four made-up glyphs: white coverage, premultiplied.
toolkit::ColorImage glyph_atlas() {
    toolkit::ColorImage atlas{32, 16, {}};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int glyph = x / 8;
            const int dx = x % 8;
            // Two full-height columns and one row, placed differently in each 8-texel cell: glyph
            // 2 has columns 3 and 6 and row 8. A wrong cell is therefore visible.
            const bool stem = dx == 1 + glyph || dx == 6 - glyph % 2;
            const bool bar = y == 4 + glyph * 2;
            // Full coverage on the strokes, a sparse pattern of 90 elsewhere and 0 for the rest,
            // so partial coverage is sampled too.
            const auto a = static_cast<std::uint8_t>(stem || bar ? 255 : (dx + y) % 5 == 0 ? 90 : 0);
            atlas.pixels.push_back({a, a, a, a});
        }
    }
    return atlas;
}

ComparisonFrame glyph_quads() {
    ComparisonFrame frame = shapes_frame("glyph_quads", {});
    frame.delta.set.push_back({kImage, glyph_atlas(), toolkit::TextureOptions::linear(), {}});
    toolkit::Mesh run;
    run.texture_id = kImage;
    const Color32 ink{230, 230, 240, 255};
    for (int line = 0; line < 6; ++line) {
        for (int g = 0; g < 20; ++g) {
            const int glyph = (g + line) % 4;
            // Every other line starts a quarter pixel into its first column and row.
            const float shift = line % 2 ? 0.25f : 0.0f;
            // Each quad is 8 × 16 pixels for 8 × 16 texels. Unshifted lines sample at texel
            // centres. Shifted ones start at 6.25, so the centre at 6.5 falls on texel position
            // 0.25 and takes a quarter of its weight from the texel to the left, beyond the
            // glyph's own cell.
            const float x = 6.0f + 11.0f * static_cast<float>(g) + shift;
            const float y = 8.0f + 20.0f * static_cast<float>(line) + shift;
            const float u = static_cast<float>(glyph) / 4.0f;
            const Color32 colour = line % 2 ? ink : Color32{128, 40, 40, 128};
            run.append(quad({{x, y}, {x + 8, y + 16}}, {colour, colour, colour, colour}, {{u, 0}, {u + 0.25f, 1}}, kImage));
        }
    }
    frame.primitives.push_back({kScreen, run});
    return frame;
}

toolkit::ColorImage picture() {
    toolkit::ColorImage image{16, 12, {}};
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool check = ((x / 2) + (y / 2)) % 2 == 0;
            const auto a = static_cast<std::uint8_t>(check ? 255 : 140);
            // Red grows with x and green with y, so shifted or mirrored sampling changes the
            // colour. Scaling by alpha premultiplies: at x = 15 with alpha 140, red is 240 × 140 /
            // 255 = 131. The constant blue of 30 already lies below 140.
            image.pixels.push_back({static_cast<std::uint8_t>(x * 16 * a / 255), static_cast<std::uint8_t>(y * 20 * a / 255),
                                    static_cast<std::uint8_t>(check ? 200 * a / 255 : 30), a});
        }
    }
    return image;
}

ComparisonFrame image(toolkit::TextureWrap wrap, toolkit::TextureFilter filter) {
    static const char* const wraps[] = {"clamp", "repeat", "mirrored"};
    // The table is indexed by the enumerator's value, so its order must follow the enum. Each
    // combination gets its own name, such as image_repeat_linear, which keeps the frames'
    // difference maps apart.
    const std::string name = std::string("image_") + wraps[static_cast<int>(wrap)] +
                             (filter == toolkit::TextureFilter::Linear ? "_linear" : "_nearest");
    ComparisonFrame frame = shapes_frame(name, {});
    frame.delta.set.push_back({kImage, picture(), {filter, filter, wrap, toolkit::MipmapMode::None}, {}});
    const Color32 white{255, 255, 255, 255};
    const Color32 tint{200, 120, 60, 200};
    const Rect whole{{0, 0}, {1e6f, 1e6f}};
    // 1:1; scaled up past the texture's edges (3 pixels a texel across, 4 down); stretched unevenly with a
    // tint; scaled down (0.8 pixels a texel). Top and left edges lie inside the first half of a pixel, so
    // the first covered pixel starts left of or above the edge and must still be sampled at its own centre.
    // Texel edges stay off pixel centres, where nearest sampling would hang on the last bit of the
    // interpolated coordinate.
    frame.primitives.push_back({whole, quad({{4.25f, 4.375f}, {20.25f, 16.375f}}, {white, white, white, white},
                                            {{0, 0}, {1, 1}}, kImage)});
    // Horizontally 120 pixels span 2.5 × 16 = 40 texels, vertically 96 span 2 × 12 = 24.
    // Coordinates run past the texture on every side, so the wrap mode decides what appears there.
    frame.primitives.push_back({whole, quad({{30.25f, 6.375f}, {150.25f, 102.375f}}, {white, white, white, white},
                                            {{-0.75f, -0.5f}, {1.75f, 1.5f}}, kImage)});
    // 64 pixels across 32 texels and 120 down 24 give 2 and 5 pixels a texel. Tinted and white
    // corners alternate, so the tint is interpolated while the texture repeats.
    frame.primitives.push_back({whole, quad({{160.125f, 20.25f}, {224.125f, 140.25f}}, {tint, white, tint, white},
                                            {{0.25f, 0.5f}, {2.25f, 2.5f}}, kImage)});
    // 12.8 pixels for 16 texels and 9.6 for 12, so some texels are skipped by nearest sampling.
    frame.primitives.push_back({whole, quad({{10.25f, 130.375f}, {23.05f, 139.975f}}, {white, white, white, white},
                                            {{0, 0}, {1, 1}}, kImage)});
    return frame;
}

}  // namespace

std::vector<ComparisonFrame> synthetic_fixtures() {
    std::vector<ComparisonFrame> fixtures = {rectangles(), rounded_rectangles(), thin_lines(), gradients(),
                                             glyph_quads()};
    // Three wrap modes by two filters add six image frames to the five above.
    for (auto wrap : {toolkit::TextureWrap::ClampToEdge, toolkit::TextureWrap::Repeat,
                      toolkit::TextureWrap::MirroredRepeat}) {
        for (auto filter : {toolkit::TextureFilter::Nearest, toolkit::TextureFilter::Linear}) {
            fixtures.push_back(image(wrap, filter));
        }
    }
    return fixtures;
}

}  // namespace veltrane::raster::llvmpipe
